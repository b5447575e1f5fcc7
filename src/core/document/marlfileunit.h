// The document reader/writer: loads a file in any supported code into the
// document text (UTF-8, lines joined with CR LF), saves it in a chosen code and
// line end, and reads the program's own text files line by line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"
#include "core/document/safewrite.h"

namespace lumora {

enum class TMessageKind { None, Information, Warning, Error };

struct TUserMessage {
  TMessageKind kind = TMessageKind::None;
  std::string text;
  // For a failed save: the system's reason alone (the text holds it too).
  std::string reason = {};
};

inline constexpr const char* kBinaryFileMessage =
    "テキストファイルではないか，不明なファイルタイプです。\r\nデータ損失の危険を避けるため，開きません。"
    "適切なアプリケーションか，バイナリエディタをご利用ください。";
inline constexpr const char* kUnknownCodeMessage = "漢字変換コード不明";

enum class TSaveResult { Saved, Unencodable, Failed };

// Whether saving as UTF-8 writes a byte-order mark: as the file had it (a
// UTF-8 file read without one stays without, text from any other code gets
// one), or as the user chose.
enum class TUtf8Bom { AsFile, With, Without };

class TMarlFileUnit {
 public:
  TCodeKind CodeKind = TCodeKind::Sjis;
  std::string CodeName = "SJIS";
  TLineEndKind LineEndKind = TLineEndKind::CrLf;
  std::string LineEndName = "CRLF";
  // The JIS escapes of the file last read; written again when saving as JIS.
  TJisEscapes JisEscapes;
  // The code the current text was decoded from: bytes that did not decode are
  // written back as they were only when saving in that same code.
  TCodeKind TextCode = TCodeKind::Sjis;
  // Whether the file last loaded or saved starts with a byte-order mark. A
  // UTF-8 file without one is saved without one as long as it stays UTF-8.
  bool FileHasBom = false;
  // The file last loaded held more by the end of reading than when reading
  // began (another program is writing it): only what it held then was read.
  bool Grew = false;
  // How loading shares the decoding of a large file among threads: at most
  // LoadThreads (0: every usable core), a piece of LoadPieceBytes each. The
  // text is the same with any figures.
  unsigned LoadThreads = 0;
  std::size_t LoadPieceBytes = std::size_t{2} << 20;
  // The same for saving in a code without a shift state: slices of about
  // SaveSliceBytes (ended after a line break) encoded SaveThreads at a time
  // (0: every usable core). The file is the same with any figures.
  unsigned SaveThreads = 0;
  std::size_t SaveSliceBytes = std::size_t{1} << 20;
  // What the last refused operation has to tell the user.
  TUserMessage Message;
  // Saves cut off by a crash that LoadFile, LoadFileAs and SaveFile found and
  // undid since the last call: the information to show, one text a file.
  std::vector<std::string> TakeRecovered() { return std::exchange(recovered_, {}); }

  // Detects code and line end from the file's first bytes and sets the four
  // fields. Throws TFileError when the file cannot be read.
  TCodeKind DetectFileCode(const std::string& path);

  // Loads the file into text (UTF-8, every line end made CR LF). False, with
  // Message set and text untouched, when the file is refused as binary.
  // Throws TFileError when the file cannot be read, is not an ordinary file
  // (a FIFO, a device) or does not fit in memory; text is then untouched too.
  bool LoadFile(const std::string& path, std::string& text);
  // LoadFile for the bytes of a whole file already read: the same code and
  // text, without reading the file again and without looking for a save cut
  // off by a crash (for readers that never write, like the cross-file
  // search). fileSize is the size the file told when it was read. With
  // keepLineEnds the text keeps the file's own line ends (for a reader that
  // takes CR LF, LF and a lone CR alike), sparing the pass that makes them CR LF.
  bool LoadReadBytes(std::string_view bytes, std::uint64_t fileSize, std::string& text, bool keepLineEnds = false);
  // The same, taking the bytes over: UTF-8 that decodes as it stands becomes
  // the text without a copy.
  bool LoadReadBytes(std::string&& bytes, std::uint64_t fileSize, std::string& text, bool keepLineEnds = false);
  // Loads the file as the given code.
  bool LoadFileAs(const std::string& path, TCodeKind kind, std::string& text);

  // Which characters of text the code cannot hold (and, when the code differs
  // from the one the text came from, the bytes that did not decode).
  TEncodeReport CheckEncodable(std::string_view text, TCodeKind code) const;

  // Writes text (lines joined with CR LF) with the line end and code, through
  // the safe writer. When some characters cannot be encoded and lossy is false,
  // nothing is written and the result is Unencodable with report filled.
  // Failed: the old file is as it was and Message holds the reason. UTF-8 gets
  // a byte-order mark unless the file was UTF-8 without one (FileHasBom).
  TSaveResult SaveFile(const std::string& path, std::string_view text, TLineEndKind lineEnd, TCodeKind code,
                       bool lossy = false, TEncodeReport* report = nullptr, TUtf8Bom utf8Bom = TUtf8Bom::AsFile);

  // LoadFile of from and then SaveFile of its text to to (with lossy, and
  // the byte-order mark as the file had it), in one pass over the bytes that
  // builds no document text: the file is read in blocks of at least
  // LoadPieceBytes on every core, told, and converted a few slices of at
  // most SaveSliceBytes (cut between characters, also inside a long line)
  // per core at a time. The file is the same with any figures.
  // False where it cannot give what those two calls would, having written
  // nothing and left the fields as they were: a code with a shift state or
  // UTF-16 on either side, a file refused as binary or without a size,
  // characters that cannot be written while lossy is false, any failure to
  // read or write. The caller then takes the two calls, which tell why.
  bool ConvertFile(const std::string& from, const std::string& to, TLineEndKind lineEnd, TCodeKind code,
                   bool lossy);

  // The line reader. Lines come without their break, decoded to UTF-8.
  void OpenLineReader(const std::string& path);  // throws TFileError
  std::string ReadLine();
  bool AtEndOfFile() const;
  void CloseLineReader();

 private:
  // LoadReadBytes; owned, when given, holds bytes and may be moved into text.
  bool LoadBytesHeld(std::string_view bytes, std::string* owned, std::uint64_t fileSize, std::string& text,
                     bool keepLineEnds);
  std::vector<std::string> recovered_;
  void NoteRecovered(const std::vector<TRecoveredSave>& found);
  void SetCode(TCodeKind kind);
  void SetLineEndFromText(std::string_view text);
  TRawBytes RawPolicyFor(TCodeKind code) const;
  bool LoadAs(const std::string& path, TCodeKind kind, std::string& text);
  void OpenReader(const std::string& path);
  std::string LoadByLines(const std::string& path, TCodeKind kind);

  std::string readerText_;
  std::size_t readerPos_ = 0;
  bool readerOpen_ = false;
  bool readerTrim_ = false;
};

// Reads a whole file. Throws TFileError, also for a node that is not an
// ordinary file and for a file that does not fit in memory.
std::string ReadWholeFile(const std::string& path);
// Reads at most n bytes from the start of a file and tells the file's size.
std::string ReadFileHead(const std::string& path, std::size_t n, std::uint64_t& fileSize);

}  // namespace lumora
