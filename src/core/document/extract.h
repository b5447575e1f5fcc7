// Text out of HTML pages, Word documents and rich-text files, for the import
// commands and the cross-file search.
//
// A window imports like this: ImportHtmlFile / ImportWordFile / ImportRtfFile
// give the text to append (CR LF between lines) or a message to show; they use
// a reader/writer of their own, so the open document's save code and line end
// stay as they were. The cross-file search takes the lines through the sinks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/marlfileunit.h"

namespace lumora {

enum class TDocumentKind { PlainText, RichText, Compound, Unreadable };

// By the first six bytes: "{\rtf1" is rich text, D0 CF 11 E0 A1 B1 a compound
// document, anything else (or fewer than six bytes) plain text.
TDocumentKind DocumentKindOfHead(std::string_view head);
// Opens the file for reading only. Unreadable (with message set to the path,
// "を開くことはできませんでした。", CR and "次のファイルを検索します。") when it cannot.
TDocumentKind DocumentKind(const std::string& path, std::string* message = nullptr);
std::string CannotOpenMessage(const std::string& path);

// Tags removed, and &nbsp; &lt; &gt; &quot; &amp; &copy; replaced (without regard
// to case). Line breaks inside a tag go with it. A "<" that no ">" or "<"
// follows keeps the rest of the text.
std::string HtmlToText(std::string_view text);
// The text a reader of the page sees: named and numeric character references
// decoded, comments and the bodies of <script> and <style> dropped, <br> and
// block elements (paragraphs, headings, list items, table rows…) on lines of
// their own (CR LF), table cells TAB-separated, and runs of layout whitespace
// one space (none across a line break between East Asian characters);
// <pre> keeps its lines and spaces.
// sourceLines, when given, gets for each line of the result the line of the
// page (1-based) its text starts on, so that a hit can be shown where it is;
// CR LF, LF and a lone CR each end a line of the page. The page is UTF-8 as
// the decoders give it.
std::string HtmlToReadableText(std::string_view text, std::vector<std::size_t>* sourceLines = nullptr);

// False only when the text HtmlToReadableText gives for the page cannot hold
// literal (a cheap look at the page, so that a search can pass it by); true
// when it may.
bool ReadableTextMayHold(std::string_view page, std::string_view literal);

// Receives one line (UTF-8, no line end); false stops the reading.
using TExtractSink = std::function<bool(std::string_view line)>;

// The bytes of a file read at offsets, clamped to the file; never more than
// the file holds.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to n bytes at offset into out (replacing it); fewer at the end.
  virtual void ReadAt(std::uint64_t offset, std::size_t n, std::string& out) const = 0;
};

class TMemoryBytes : public TByteSource {
 public:
  explicit TMemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void ReadAt(std::uint64_t offset, std::size_t n, std::string& out) const override;

 private:
  std::string_view bytes_;
};

// A regular file opened for reading (special files are refused).
class TFileBytes : public TByteSource {
 public:
  explicit TFileBytes(const std::string& path);  // throws TFileError
  ~TFileBytes() override;
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::size_t n, std::string& out) const override;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Which way a Word document was read.
enum class TWordReader { PieceTable, HeaderGuided, OldFormat };

// The text of a Word document, paragraph by paragraph. A Word 97–2003 file
// whose compound structure and piece table read cleanly is read through the
// piece table (the way files written by LibreOffice and recent Word keep their
// text); any other compound document by the two fixed-offset readers. Only
// complete paragraphs (ended by a paragraph mark) are handed over. Returns the
// reader used.
TWordReader ReadWordDocument(const TByteSource& file, const TExtractSink& sink);
TWordReader ReadWordDocument(const std::string& path, const TExtractSink& sink);  // throws TFileError
// The two fixed-offset readers alone, for measuring and tests.
TWordReader ReadWordFixedOffsets(const TByteSource& file, const TExtractSink& sink);

// Rich text to plain text: paragraphs as lines, \'hh bytes in the code page of
// \ansicpgN or of the current font's \fcharsetN, \uN with \ucN fallbacks,
// destinations and pictures skipped, nothing outside the file ever read.
// Group depth and \binN are limited. The last paragraph is handed over even
// without a closing \par, when it holds text.
void ReadRtf(std::string_view rtf, const TExtractSink& sink);
// The whole plain text, lines joined with CR LF.
std::string RtfToText(std::string_view rtf);

inline constexpr const char* kReadIncompleteMessage = "全てを読込めませんでした.";

// Imports: the text to append to the document (lines joined with CR LF), or
// false with message set.
// readable: HtmlToReadableText, else HtmlToText (the page's text exactly as
// the classic reading gives it).
bool ImportHtmlFile(const std::string& path, std::string& text, TUserMessage& message, bool readable = true);
// Whether the cross-file search reads a file as HTML: .htm and .html, any case.
bool IsHtmlFileName(std::string_view name);
bool ImportWordFile(const std::string& path, std::string& text, TUserMessage& message);
bool ImportRtfFile(const std::string& path, std::string& text, TUserMessage& message);

}  // namespace lumora
