// The document reader/writer: loads a file in any supported code into the
// document text (UTF-8, lines joined with CR LF), saves it in a chosen code and
// line end, and reads the program's own text files line by line.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/codec.h"
#include "core/document/kanjicode.h"

namespace lumora {

// A file that cannot be opened, read or written. what() is the Japanese text
// to show the user.
class TFileError : public std::runtime_error {
 public:
  TFileError(const std::string& message, int error) : std::runtime_error(message), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

// The Japanese reason for a system error number.
std::string SystemErrorText(int error);

enum class TMessageKind { None, Information, Warning, Error };

struct TUserMessage {
  TMessageKind kind = TMessageKind::None;
  std::string text;
};

inline constexpr const char* kBinaryFileMessage =
    "テキストファイルではないか，不明なファイルタイプです。\r\nデータ損失の危険を避けるため，開きません。"
    "適切なアプリケーションか，バイナリエディタをご利用ください。";
inline constexpr const char* kUnknownCodeMessage = "漢字変換コード不明";

enum class TSaveResult { Saved, Unencodable, Failed };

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
  // What the last refused operation has to tell the user.
  TUserMessage Message;

  // Detects code and line end from the file's first bytes and sets the four
  // fields. Throws TFileError when the file cannot be read.
  TCodeKind DetectFileCode(const std::string& path);

  // Loads the file into text (UTF-8, every line end made CR LF). False, with
  // Message set and text untouched, when the file is refused as binary.
  bool LoadFile(const std::string& path, std::string& text);
  // Loads the file as the given code.
  bool LoadFileAs(const std::string& path, TCodeKind kind, std::string& text);

  // Which characters of text the code cannot hold (and, when the code differs
  // from the one the text came from, the bytes that did not decode).
  TEncodeReport CheckEncodable(std::string_view text, TCodeKind code) const;

  // Writes text (lines joined with CR LF) with the line end and code. When some
  // characters cannot be encoded and lossy is false, nothing is written and the
  // result is Unencodable with report filled. Failed: Message holds the reason.
  TSaveResult SaveFile(const std::string& path, std::string_view text, TLineEndKind lineEnd, TCodeKind code,
                       bool lossy = false, TEncodeReport* report = nullptr);

  // The line reader. Lines come without their break, decoded to UTF-8.
  void OpenLineReader(const std::string& path);  // throws TFileError
  std::string ReadLine();
  bool AtEndOfFile() const;
  void CloseLineReader();

 private:
  void SetCode(TCodeKind kind);
  void SetLineEndFromText(std::string_view text);
  TRawBytes RawPolicyFor(TCodeKind code) const;
  std::string LoadByLines(const std::string& path, TCodeKind kind);

  std::string readerText_;
  std::size_t readerPos_ = 0;
  bool readerOpen_ = false;
  bool readerTrim_ = false;
  char readerTerminator_ = '\n';
};

// Reads a whole file. Throws TFileError.
std::string ReadWholeFile(const std::string& path);
// Reads at most n bytes from the start of a file and tells the file's size.
std::string ReadFileHead(const std::string& path, std::size_t n, std::uint64_t& fileSize);
// Writes prefix and bytes to path through a temporary file beside it, so that a
// failure halfway leaves the old file as it was. Throws TFileError.
void WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view prefix = {});

// As WriteWholeFile, with the content handed to sink piece by piece by
// produce. When produce returns false the file is left as it was and the
// result is false.
using TChunkSink = std::function<void(std::string_view)>;
bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce);

}  // namespace lumora
