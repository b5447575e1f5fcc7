// Document kinds, HTML to text, file access for the readers, and the imports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/document/extract.h"

namespace lumora {

namespace {

// Both signatures are six bytes long, the length DocumentKindOfHead cuts from the head; one of
// another length could not compare equal there.
constexpr std::string_view kRtfSignature = "{\\rtf1";
constexpr std::string_view kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1";

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// Replaces every occurrence of key (upper-case ASCII) without regard to case.
void ReplaceNoCase(std::string& text, std::string_view key, std::string_view by) {
  // Text between matches is copied in one piece starting at from, and out is reserved at the first
  // match, so a text without the key stays as it is after one scan.
  std::string out;
  std::size_t from = 0;
  bool changed = false;
  for (std::size_t i = 0; i + key.size() <= text.size();) {
    if (text[i] == '&') {
      // The '&' has been matched already, so comparing starts at 1 and the key must itself begin
      // with '&'. The loop's bound keeps i + k inside the text.
      std::size_t k = 1;
      while (k < key.size() && UpperAscii(text[i + k]) == key[k]) ++k;
      if (k == key.size()) {
        if (!changed) out.reserve(text.size());
        changed = true;
        out.append(text, from, i - from);
        out.append(by);
        i += key.size();
        from = i;
        continue;
      }
    }
    ++i;
  }
  if (!changed) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

TUserMessage Warning(std::string text) { return {TMessageKind::Warning, std::move(text)}; }

// Appends a line to an import's text, CR LF between lines.
void AppendLine(std::string& text, std::string_view line, bool& first) {
  // A flag is used rather than text.empty(), because the first line may itself be empty: the lines
  // "" and "a" must give CR LF and then "a".
  if (!first) text += "\r\n";
  first = false;
  text.append(line);
}

// A file that is not rich text or a Word document, as the document loader reads it.
bool ImportAsText(const std::string& path, std::string& text, TUserMessage& message) {
  TMarlFileUnit unit;  // not the document's own: its code and line end stay
  if (!unit.LoadFile(path, text)) {
    message = unit.Message;
    return false;
  }
  return true;
}

}  // namespace

std::string CannotOpenMessage(const std::string& path) {
  return path + "を開くことはできませんでした。" + "\r" + "次のファイルを検索します。";
}

TDocumentKind DocumentKindOfHead(std::string_view head) {
  if (head.size() < 6) return TDocumentKind::PlainText;
  if (head.substr(0, 6) == kRtfSignature) return TDocumentKind::RichText;
  if (head.substr(0, 6) == kCompoundSignature) return TDocumentKind::Compound;
  return TDocumentKind::PlainText;
}

TDocumentKind DocumentKind(const std::string& path, std::string* message) {
  try {
    TFileBytes file(path);
    std::string head;
    // A file shorter than six bytes gives a shorter head, which DocumentKindOfHead takes as plain
    // text. Unreadable comes from a failed open, and message is written on that path alone.
    file.ReadAt(0, 6, head);
    return DocumentKindOfHead(head);
  } catch (const TFileError&) {
    if (message) *message = CannotOpenMessage(path);
    return TDocumentKind::Unreadable;
  }
}

// Tags are cut out first and references replaced afterwards, so that a "<" made from "&lt;" is not
// taken for the start of a tag.
std::string HtmlToText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] != '<') {
      // Copy up to the next tag at once; "<" never occurs inside a UTF-8 character.
      const std::size_t lt = text.find('<', i);
      const std::size_t end = lt == std::string_view::npos ? n : lt;
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    const std::size_t stop = text.find_first_of("<>", i + 1);
    if (stop == std::string_view::npos) {
      out.append(text.substr(i));  // a tag left open: keep what follows
      break;
    }
    // A second "<" before any ">" drops the text from the first one and starts a new tag:
    // "a<b<i>c" gives "ac".
    i = text[stop] == '>' ? stop + 1 : stop;
  }
  // The form with the semicolon goes first; the shorter key would match it too and leave a stray
  // ";" behind. The same holds for "&COPY;" below.
  ReplaceNoCase(out, "&NBSP;", "");
  ReplaceNoCase(out, "&NBSP", "");
  ReplaceNoCase(out, "&LT;", "<");
  ReplaceNoCase(out, "&GT;", ">");
  ReplaceNoCase(out, "&QUOT;", "”");
  ReplaceNoCase(out, "&AMP;", "&");
  ReplaceNoCase(out, "&COPY;", "(C)");
  ReplaceNoCase(out, "&COPY", "(C)");
  return out;
}

void TMemoryBytes::ReadAt(std::uint64_t offset, std::size_t n, std::string& out) const {
  out.clear();
  // Tested before substr, which throws when the offset lies beyond the end. An n that reaches too
  // far is cut by substr itself.
  if (offset >= bytes_.size()) return;
  out.assign(bytes_.substr(static_cast<std::size_t>(offset), n));
}

TFileBytes::TFileBytes(const std::string& path) {
  // Non-blocking, so that a FIFO given by name cannot hold the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) throw TFileError(CannotOpenMessage(path), errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    // st starts zeroed, so a failed fstat gives EINVAL here and not the directory error.
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd_);
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // before the throw.
    fd_ = -1;
    throw TFileError(CannotOpenMessage(path), error);
  }
  // The size is taken once, at opening; ReadAt keeps to it, so bytes added to the file later are
  // not read.
  size_ = static_cast<std::uint64_t>(st.st_size);
}

TFileBytes::~TFileBytes() {
  if (fd_ >= 0) ::close(fd_);
}

// Reads by position with pread, so calls do not depend on one another's order. Past the end, out
// is empty; otherwise it holds what could be read, and a caller learns of a short read from
// out.size().
void TFileBytes::ReadAt(std::uint64_t offset, std::size_t n, std::string& out) const {
  out.clear();
  if (offset >= size_) return;
  // The minimum is taken in 64 bits before the cast, so a large remainder is not cut down on its
  // way to size_t.
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  out.resize(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    // End of file and a read error both stop the loop; the final resize then drops the part of the
    // buffer that was not filled.
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
}

bool IsHtmlFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The part after the last dot decides, so "a.txt.html" counts as HTML and "a.html.txt" does not.
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = UpperAscii(c);
  return ext == "HTM" || ext == "HTML";
}

bool ImportHtmlFile(const std::string& path, std::string& text, TUserMessage& message, bool readable) {
  std::string loaded;
  try {
    // Loading goes into a local string, so text keeps its old content when the import fails.
    if (!ImportAsText(path, loaded, message)) return false;
  } catch (const TFileError& e) {
    message = Warning(e.what());
    return false;
  }
  text = readable ? HtmlToReadableText(loaded) : HtmlToText(loaded);
  return true;
}

bool ImportWordFile(const std::string& path, std::string& text, TUserMessage& message) {
  std::string why;
  try {
    switch (DocumentKind(path, &why)) {
      case TDocumentKind::Unreadable: message = Warning(why); return false;
      case TDocumentKind::Compound: {
        text.clear();
        // Captured by reference, so it lasts over the calls for all lines and the separator is
        // left out before the first one only.
        bool first = true;
        ReadWordDocument(path, [&](std::string_view line) {
          AppendLine(text, line, first);
          return true;
        });
        return true;
      }
      case TDocumentKind::RichText: text = RtfToText(ReadWholeFile(path)); return true;
      case TDocumentKind::PlainText: return ImportAsText(path, text, message);
    }
  } catch (const TFileError& e) {
    message = Warning(e.what());
  }
  return false;
}

bool ImportRtfFile(const std::string& path, std::string& text, TUserMessage& message) {
  std::string why;
  try {
    switch (DocumentKind(path, &why)) {
      case TDocumentKind::Unreadable: message = Warning(why); return false;
      case TDocumentKind::RichText: text = RtfToText(ReadWholeFile(path)); return true;
      // Compound files come here as well as plain text: unlike ImportWordFile, this import does
      // not read them as Word documents.
      default: return ImportAsText(path, text, message);  // the way a rich-edit box shows plain text
    }
  } catch (const TFileError& e) {
    message = Warning(e.what());
  }
  return false;
}

}  // namespace lumora
