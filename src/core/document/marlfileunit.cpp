#include "core/document/marlfileunit.h"

#include "core/document/detect.h"
#include "core/document/fileio.h"
#include "core/text/bytewriter.h"
#include "core/text/parallel.h"
#include "core/text/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace lumora {

namespace {

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw TFileError(path + "\r" + "を開けませんでした。" + SystemErrorText(error), error);
}

using fileio::TFd;
using fileio::ReadAll;

// Opens an ordinary file. Anything else is refused before a byte is read: a
// FIFO or a terminal would make the reader wait for ever, a device never end.
int OpenForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) ThrowOpenError(path, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(st.st_mode)) ThrowOpenError(path, EISDIR);
  if (!S_ISREG(st.st_mode)) throw TFileError(path + "\r" + "を開けませんでした。" + kNotRegularFileText, EINVAL);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd.release();
}

// Runs a loading step; running out of memory is told like any other failure
// to open the file, in Japanese.
template <class F>
auto ReportingMemory(const std::string& path, F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    ThrowOpenError(path, ENOMEM);
  } catch (const std::length_error&) {
    ThrowOpenError(path, ENOMEM);
  }
}

std::string_view SkipPrefix(std::string_view bytes, std::string_view bom) {
  if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
  return bytes;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Bom = "\xFF\xFE";

int Family(TCodeKind k) {
  switch (k) {
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return 2;
    case TCodeKind::Euc: return 4;
    case TCodeKind::Unicode: return 7;
    case TCodeKind::Utf: return 8;
    default: return 5;
  }
}

bool IsLoadableKind(TCodeKind k) {
  switch (k) {
    case TCodeKind::Ascii:
    case TCodeKind::Binary:
    case TCodeKind::Jis83:
    case TCodeKind::Jis78:
    case TCodeKind::Euc:
    case TCodeKind::Sjis:
    case TCodeKind::Unicode:
    case TCodeKind::Utf: return true;
    default: return false;
  }
}

}  // namespace

namespace {

// A file that tells no size (the system's own files under /proc tell 0) is
// read up to this much.
constexpr std::size_t kUnsizedLimit = 16u << 20;

// How much of a file is read: the size it has when reading begins.
std::size_t ReadLimit(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : kUnsizedLimit;
}

// Whether the file holds more now than the size it had when reading began.
bool GrewSince(int fd, std::size_t size) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > size;
}

// The file as it was when reading began: a file that another program is still
// writing is read up to the size it had then (grew tells whether it had more
// by the end), so a log that grows without end cannot keep the reader going.
std::string ReadWhole(const std::string& path, bool* grew = nullptr) {
  TFd fd(OpenForReading(path));
  const std::size_t size = ReadLimit(fd.get());
  // Room for the CR that a file with LF line ends gains per line once loaded.
  std::string out = BigBuffer(size == kUnsizedLimit ? 4096 : size + size / 8 + 16);
  out.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t r = ::read(fd.get(), out.data() + got, size - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      ThrowOpenError(path, errno);
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(got);
  if (grew) *grew = GrewSince(fd.get(), size);
  return out;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  return ReportingMemory(path, [&] { return ReadWhole(path); });
}

std::string ReadFileHead(const std::string& path, std::size_t n, std::uint64_t& fileSize) {
  TFd fd(OpenForReading(path));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  std::string out;
  if (!ReadAll(fd.get(), out, n)) ThrowOpenError(path, errno);
  fileSize = std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), out.size());
  return out;
}

void TMarlFileUnit::SetCode(TCodeKind kind) {
  CodeKind = kind;
  CodeName = CodeNameOf(kind);
}

void TMarlFileUnit::SetLineEndFromText(std::string_view text) {
  const TLineEndKind k = DetectLineEnd(text);
  LineEndKind = k == TLineEndKind::None ? TLineEndKind::CrLf : k;
  LineEndName = LineEndNameOf(LineEndKind);
}

TRawBytes TMarlFileUnit::RawPolicyFor(TCodeKind code) const {
  return Family(code) == Family(TextCode) ? TRawBytes::Keep : TRawBytes::Report;
}

namespace {

// The detection sample, and in the default mode the whole-file UTF-8 check,
// read a piece at a time so that no copy of a large file is held for it. The
// check stops at the first byte that is not UTF-8, so a legacy file costs
// little more than its sample.
std::string ReadHeadAndCheck(const std::string& path, TDetectMode mode, std::uint64_t& fileSize, bool& utf8Text) {
  TFd fd(OpenForReading(path));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  std::string head;
  if (!ReadAll(fd.get(), head, kSampleSize)) ThrowOpenError(path, errno);
  std::uint64_t seen = head.size();
  utf8Text = false;
  const bool bom = head.rfind("\xFF\xFE", 0) == 0 || head.rfind("\xEF\xBB\xBF", 0) == 0;
  if (mode == TDetectMode::Utf8First && !bom) {
    TUtf8Check check;
    check.Feed(head);
    bool end = head.size() < kSampleSize;
    constexpr std::size_t kPiece = 256u << 10;  // stays in the cache between the read and the check
    std::string piece(kPiece, '\0');
    while (!end && check.Valid()) {
      std::size_t got = 0;
      while (got < kPiece) {
        const ssize_t r = ::read(fd.get(), piece.data() + got, kPiece - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ThrowOpenError(path, errno);
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
      }
      seen += got;
      end = got < kPiece;
      check.Feed(std::string_view(piece).substr(0, got));
    }
    check.Finish(end);
    utf8Text = check.LooksLikeText();
  }
  fileSize = std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), seen);
  return head;
}

}  // namespace

TCodeKind TMarlFileUnit::DetectFileCode(const std::string& path) {
  std::uint64_t size = 0;
  bool utf8Text = false;
  const TDetectMode mode = DetectModeSetting();
  const std::string head = ReadHeadAndCheck(path, mode, size, utf8Text);
  const TDetection d = DetectBytesChecked(head, size, mode, utf8Text);
  CodeKind = d.code;
  CodeName = d.codeName;
  LineEndKind = d.lineEnd;
  LineEndName = d.lineEndName;
  return d.code;
}

void TMarlFileUnit::NoteRecovered(const std::vector<TRecoveredSave>& found) {
  for (const TRecoveredSave& r : found) recovered_.push_back(r.message);
}

bool TMarlFileUnit::LoadFile(const std::string& path, std::string& text) {
  Message = {};
  // A save of this file that a crash cut off is undone before it is read.
  NoteRecovered(RecoverInterruptedSave(path));
  switch (DetectFileCode(path)) {
    case TCodeKind::Binary:
      SetCode(TCodeKind::Binary);
      Message = {TMessageKind::Warning, kBinaryFileMessage};
      return false;
    case TCodeKind::Ascii: return LoadFileAs(path, TCodeKind::Ascii, text);
    case TCodeKind::Jis83:
    case TCodeKind::Jis78: return LoadFileAs(path, TCodeKind::Jis83, text);
    case TCodeKind::Euc: return LoadFileAs(path, TCodeKind::Euc, text);
    case TCodeKind::Unicode: return LoadFileAs(path, TCodeKind::Unicode, text);
    case TCodeKind::Utf: return LoadFileAs(path, TCodeKind::Utf, text);
    default: return LoadFileAs(path, TCodeKind::Sjis, text);
  }
}

namespace {

// Whether well-formed UTF-8 may hold a character of the raw-byte range, whose
// four bytes all start with F4 (the byte of the top plane).
bool MayHoldRawRange(std::string_view utf8) { return utf8.find('\xF4') != std::string_view::npos; }

}  // namespace

bool TMarlFileUnit::LoadReadBytes(std::string_view bytes, std::uint64_t fileSize, std::string& text,
                                  bool keepLineEnds) {
  return LoadBytesHeld(bytes, nullptr, fileSize, text, keepLineEnds);
}

bool TMarlFileUnit::LoadReadBytes(std::string&& bytes, std::uint64_t fileSize, std::string& text, bool keepLineEnds) {
  return LoadBytesHeld(bytes, &bytes, fileSize, text, keepLineEnds);
}

bool TMarlFileUnit::LoadBytesHeld(std::string_view bytes, std::string* owned, std::uint64_t fileSize,
                                  std::string& text, bool keepLineEnds) {
  Message = {};
  // The detection of DetectFileCode, on the bytes at hand.
  const TDetectMode mode = DetectModeSetting();
  const std::string_view head = bytes.substr(0, kSampleSize);
  const bool bom = head.starts_with(kUtf16Bom) || head.starts_with(kUtf8Bom);
  const bool utf8Text = mode == TDetectMode::Utf8First && !bom && IsUtf8Text(bytes, true);
  const TDetection d =
      DetectBytesChecked(head, std::max<std::uint64_t>(fileSize, bytes.size()), mode, utf8Text);
  CodeKind = d.code;
  CodeName = d.codeName;
  LineEndKind = d.lineEnd;
  LineEndName = d.lineEndName;
  if (d.code == TCodeKind::Binary) {
    SetCode(TCodeKind::Binary);
    Message = {TMessageKind::Warning, kBinaryFileMessage};
    return false;
  }
  // The decoding of LoadFileAs with the code LoadFile picks.
  TCodeKind kind = d.code;
  if (kind == TCodeKind::Jis78) kind = TCodeKind::Jis83;
  if (kind != TCodeKind::Ascii && kind != TCodeKind::Jis83 && kind != TCodeKind::Euc && kind != TCodeKind::Unicode &&
      kind != TCodeKind::Utf) {
    kind = TCodeKind::Sjis;
  }
  {
    std::string_view body = bytes;
    FileHasBom = false;
    if (kind == TCodeKind::Unicode) {
      FileHasBom = body.starts_with(kUtf16Bom);
      body = SkipPrefix(body, kUtf16Bom);
    } else if (kind == TCodeKind::Utf) {
      FileHasBom = body.starts_with(kUtf8Bom);
      body = SkipPrefix(body, kUtf8Bom);
    }
    TJisEscapes escapes;
    std::string decoded;
    if (kind == TCodeKind::Unicode || kind == TCodeKind::Jis83) {
      decoded = DecodeBytes(body, kind, &escapes);
    } else if (kind == TCodeKind::Utf && utf8Text && !FileHasBom && !MayHoldRawRange(body)) {
      // Checked whole above: well-formed, and nothing in the raw-byte range.
      if (owned) {
        decoded = std::move(*owned);
      } else {
        decoded.assign(body);
      }
    } else if (DecodesUnchanged(body, kind)) {
      decoded.assign(body);
    } else {
      decoded = DecodeBytes(body, kind);
    }
    JisEscapes = kind == TCodeKind::Jis83 ? escapes : TJisEscapes{};
    SetCode(kind);
    TextCode = kind;
    SetLineEndFromText(decoded);
    if (!keepLineEnds) NormalizeLineEndsInPlace(decoded);
    Grew = false;
    text = std::move(decoded);
    return true;
  }
}

namespace {

// Where bytes of a code without a shift state can be cut into parts that
// decode as the whole does: after a line break, whose bytes are never part of
// a character, and never between the CR and LF of a pair. from is a nominal
// place; the cut is after the first break from there, or bytes.size().
std::size_t PartCut(std::string_view bytes, std::size_t from) {
  const char* b = bytes.data();
  const char* e = b + bytes.size();
  for (const char* p = FindEither(b + from, e, '\r', '\n'); p < e; p = FindEither(p + 1, e, '\r', '\n')) {
    if (*p == '\n') return static_cast<std::size_t>(p - b) + 1;
    if (p + 1 == e) break;  // a CR whose next byte is not here
    return static_cast<std::size_t>(p - b) + (p[1] == '\n' ? 2 : 1);
  }
  return bytes.size();
}

// The same for UTF-16LE from an even place: after a CR or LF unit, never
// between the two units of a CR LF (nor of a surrogate pair, which no line
// break unit is part of).
std::size_t Utf16PartCut(std::string_view bytes, std::size_t from) {
  const std::size_t n = bytes.size() & ~std::size_t{1};
  auto unit = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8; };
  for (std::size_t i = from & ~std::size_t{1}; i < n; i += 2) {
    const unsigned u = unit(i);
    if (u == '\n') return i + 2;
    if (u != '\r') continue;
    if (i + 2 >= n) break;  // a CR whose next unit is not here
    return unit(i + 2) == '\n' ? i + 4 : i + 2;
  }
  return bytes.size();
}

// Decodes bytes cut only after a line break in parts on several threads and
// appends the result, line ends made CR LF, to text; the line end of the
// first break is told through lineEnd when it is still None.
void AppendDecodedInParts(std::string& text, std::string_view bytes, TCodeKind kind, std::size_t parts,
                          TLineEndKind& lineEnd) {
  std::vector<std::size_t> cuts{0};
  const auto cutAt = kind == TCodeKind::Unicode ? Utf16PartCut : PartCut;
  for (std::size_t k = 1; k < parts; ++k) {
    const std::size_t at = cutAt(bytes, std::max(cuts.back(), bytes.size() / parts * k));
    if (at >= bytes.size()) break;
    if (at > cuts.back()) cuts.push_back(at);
  }
  cuts.push_back(bytes.size());
  const std::size_t n = cuts.size() - 1;
  struct TPart {
    std::string store;
    std::string_view decoded;
    std::size_t size = 0;  // with every line end as CR LF
    TLineEndKind lineEnd = TLineEndKind::None;
  };
  std::vector<TPart> part(n);
  ParallelSlices(n, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      TPart& p = part[k];
      const std::string_view raw = bytes.substr(cuts[k], cuts[k + 1] - cuts[k]);
      p.decoded = raw;
      if (!DecodesUnchanged(raw, kind)) {
        p.store = DecodeBytes(raw, kind);
        p.decoded = p.store;
      }
      p.lineEnd = DetectLineEnd(p.decoded);
      std::size_t size = p.decoded.size();
      const char* q = p.decoded.data();
      const char* e = q + p.decoded.size();
      for (q = FindEither(q, e, '\r', '\n'); q < e; q = FindEither(q, e, '\r', '\n')) {
        if (*q == '\r' && q + 1 < e && q[1] == '\n') {
          q += 2;
        } else {
          ++size;  // a lone CR or LF grows into CR LF
          ++q;
        }
      }
      p.size = size;
    }
  });
  std::vector<std::size_t> at(n + 1, text.size());
  for (std::size_t k = 0; k < n; ++k) {
    at[k + 1] = at[k] + part[k].size;
    if (lineEnd == TLineEndKind::None) lineEnd = part[k].lineEnd;
  }
  text.resize(at[n]);
  ParallelSlices(n, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      char* out = text.data() + at[k];
      const char* q = part[k].decoded.data();
      const char* e = q + part[k].decoded.size();
      while (q < e) {
        const char* br = FindEither(q, e, '\r', '\n');
        std::memcpy(out, q, static_cast<std::size_t>(br - q));
        out += br - q;
        if (br == e) break;
        *out++ = '\r';
        *out++ = '\n';
        q = (*br == '\r' && br + 1 < e && br[1] == '\n') ? br + 2 : br + 1;
      }
      std::string().swap(part[k].store);
    }
  });
}

}  // namespace

std::string TMarlFileUnit::LoadByLines(const std::string& path, TCodeKind kind) {
  TFd fd(OpenForReading(path));
  const std::size_t size = ReadLimit(fd.get());
  // UTF-8 of a two-byte code takes up to half as much again, and line ends may gain a CR.
  const std::size_t known = size == kUnsizedLimit ? 4096 : size;
  const std::size_t expect = (kind == TCodeKind::Utf ? known : known + known / 2) + known / 8 + 64;
  std::string text = BigBuffer(expect);
  std::string buffer;
  // A large file is read a stretch of a piece per thread at a time, and the
  // stretch decoded in parts on those threads.
  const unsigned threads = LoadThreads ? LoadThreads : UsableCores();
  const std::size_t pieceBytes = std::max<std::size_t>(1, LoadPieceBytes);
  const bool inParts = threads > 1 && size != kUnsizedLimit && size >= 4 * pieceBytes;
  const std::size_t kStretch = inParts ? pieceBytes * threads : (1u << 20);
  buffer.reserve(kStretch * 2);
  bool first = true, eof = false, lineEndKnown = false;
  std::size_t total = 0;  // read so far; never more than the size at the start
  Grew = false;
  // buffer[0, scanned) is known to hold no line break that can end a stretch,
  // so a long line is searched once, not again with every read.
  std::size_t scanned = 0;
  FileHasBom = false;
  LineEndKind = TLineEndKind::CrLf;
  while (!eof || !buffer.empty()) {
    if (!eof) {
      const std::size_t have = buffer.size();
      const std::size_t want = std::min(kStretch, size - total);
      buffer.resize(have + want);
      ssize_t got = 0;
      if (want > 0) {
        do {
          got = ::read(fd.get(), buffer.data() + have, want);
        } while (got < 0 && errno == EINTR);
      }
      if (got < 0) ThrowOpenError(path, errno);
      buffer.resize(have + static_cast<std::size_t>(got));
      total += static_cast<std::size_t>(got);
      if (got == 0 || total >= size) {
        eof = true;
        Grew = GrewSince(fd.get(), size);
      }
    }
    // A stretch ends after a line break: in these codes a CR or LF byte is
    // never part of a character, so no character is cut.
    std::size_t end = buffer.size();
    if (!eof) {
      const char* b = buffer.data();
      const void* lf = ::memrchr(b + scanned, '\n', buffer.size() - scanned);
      if (lf) {
        end = static_cast<std::size_t>(static_cast<const char*>(lf) - b) + 1;
      } else {
        // A CR counts only once the byte after it has been read (it may be a CR LF).
        const std::size_t upto = buffer.size() - 1;
        const void* cr = upto > scanned ? ::memrchr(b + scanned, '\r', upto - scanned) : nullptr;
        if (cr) {
          end = static_cast<std::size_t>(static_cast<const char*>(cr) - b) + 1;
        } else {
          // One long line: cut it between two characters rather than hold all of it.
          end = CharacterCut(buffer, scanned, kind);
          if (end == 0) {  // no place to cut yet: read on
            scanned = std::max(scanned, upto);
            continue;
          }
        }
      }
    }
    std::string_view piece(buffer.data(), end);
    if (first && kind == TCodeKind::Utf) {
      FileHasBom = piece.substr(0, kUtf8Bom.size()) == kUtf8Bom;
      piece = SkipPrefix(piece, kUtf8Bom);
    }
    first = false;
    if (inParts) {
      TLineEndKind seen = lineEndKnown ? LineEndKind : TLineEndKind::None;
      AppendDecodedInParts(text, piece, kind, threads, seen);
      if (!lineEndKnown && seen != TLineEndKind::None) {
        LineEndKind = seen;
        lineEndKnown = true;
      }
      buffer.erase(0, end);
      scanned = 0;
      continue;
    }
    // Clean UTF-8 goes straight into the text; anything else is decoded first.
    std::string decodedStore;
    std::string_view decoded = piece;
    if (!DecodesUnchanged(piece, kind)) {
      decodedStore = DecodeBytes(piece, kind);
      decoded = decodedStore;
    }
    if (!lineEndKnown && DetectLineEnd(decoded) != TLineEndKind::None) {
      SetLineEndFromText(decoded);
      lineEndKnown = true;
    }
    AppendNormalizedLineEnds(text, decoded);
    buffer.erase(0, end);
    scanned = 0;
  }
  LineEndName = LineEndNameOf(LineEndKind);
  return text;
}

bool TMarlFileUnit::LoadFileAs(const std::string& path, TCodeKind kind, std::string& text) {
  Message = {};
  NoteRecovered(RecoverInterruptedSave(path));
  if (!IsLoadableKind(kind)) {
    // Only a caller's mistake gets here; the document is left alone.
    Message = {TMessageKind::Error, kUnknownCodeMessage};
    return false;
  }
  return ReportingMemory(path, [&] { return LoadAs(path, kind, text); });
}

bool TMarlFileUnit::LoadAs(const std::string& path, TCodeKind kind, std::string& text) {
  const bool stateful = kind == TCodeKind::Unicode || kind == TCodeKind::Jis83 || kind == TCodeKind::Jis78;
  if (!stateful) {
    // Codes without a shift state are read a stretch of lines at a time and
    // decoded into the document text as they come, so that loading needs no
    // copy of the whole file beside the text.
    std::string decoded = LoadByLines(path, kind);
    JisEscapes = TJisEscapes{};
    SetCode(kind);
    TextCode = kind;
    text = std::move(decoded);
    return true;
  }
  std::string bytes = ReadWhole(path, &Grew);
  std::string_view body = bytes;
  FileHasBom = kind == TCodeKind::Unicode && body.substr(0, kUtf16Bom.size()) == kUtf16Bom;
  if (kind == TCodeKind::Unicode) body = SkipPrefix(body, kUtf16Bom);
  const unsigned threads = LoadThreads ? LoadThreads : UsableCores();
  const std::size_t pieceBytes = std::max<std::size_t>(1, LoadPieceBytes);
  if (kind == TCodeKind::Unicode && threads > 1 && body.size() >= 4 * pieceBytes) {
    // UTF-16 has no shift state either: decoded in parts a stretch at a
    // time, so that no second whole copy is held beside the text.
    std::string out = BigBuffer(body.size() + body.size() / 2 + 64);
    TLineEndKind seen = TLineEndKind::None;
    const std::size_t stretch = pieceBytes * threads;
    for (std::size_t at = 0; at < body.size();) {
      const std::size_t end =
          body.size() - at <= stretch ? body.size() : Utf16PartCut(body, at + stretch);
      AppendDecodedInParts(out, body.substr(at, end - at), kind, threads, seen);
      at = end;
    }
    std::string().swap(bytes);
    JisEscapes = TJisEscapes{};
    SetCode(kind);
    TextCode = kind;
    LineEndKind = seen == TLineEndKind::None ? TLineEndKind::CrLf : seen;
    LineEndName = LineEndNameOf(LineEndKind);
    text = std::move(out);
    return true;
  }
  TJisEscapes escapes;
  std::string decoded = DecodeBytes(body, kind, &escapes);
  JisEscapes = (kind == TCodeKind::Jis83 || kind == TCodeKind::Jis78) ? escapes : TJisEscapes{};
  SetCode(kind);
  TextCode = kind;
  SetLineEndFromText(decoded);
  NormalizeLineEndsInPlace(decoded);
  text = std::move(decoded);
  return true;
}

TEncodeReport TMarlFileUnit::CheckEncodable(std::string_view text, TCodeKind code) const {
  TEncodeReport report;
  EncodeText(text, code, JisEscapes, RawPolicyFor(code), &report);
  return report;
}

TSaveResult TMarlFileUnit::SaveFile(const std::string& path, std::string_view text, TLineEndKind lineEnd,
                                    TCodeKind code, bool lossy, TEncodeReport* report, TUtf8Bom utf8Bom) {
  Message = {};
  const TLineEndKind source = DetectLineEnd(text);
  const bool convert = source != TLineEndKind::None && source != lineEnd;
  const TJisEscapes escapes = Family(TextCode) == Family(TCodeKind::Jis83) ? JisEscapes : TJisEscapes{};
  const TRawBytes raw = RawPolicyFor(code);
  // A UTF-8 file that had no byte-order mark keeps having none: on Linux most
  // have none, and a mark would break a script's first line.
  const bool keepWithoutBom =
      code == TCodeKind::Utf && (utf8Bom == TUtf8Bom::Without ||
                                 (utf8Bom == TUtf8Bom::AsFile && CodeKind == TCodeKind::Utf && !FileHasBom));
  const std::string_view bom = code == TCodeKind::Unicode                 ? kUtf16Bom
                               : code == TCodeKind::Utf && !keepWithoutBom ? kUtf8Bom
                                                                          : std::string_view{};
  TEncodeReport found;
  bool refused = false;
  // Whole documents pass through here. Codes without a shift state are encoded
  // a slice of lines at a time straight into the file, so that saving needs no
  // second copy of the document; JIS, whose escapes carry over lines, at once.
  const bool sliced = code != TCodeKind::Jis83 && code != TCodeKind::Jis78 && code != TCodeKind::Unicode &&
                      (!convert || source == TLineEndKind::CrLf);
  auto produce = [&](const TChunkSink& sink) -> bool {
    sink(bom);
    if (!sliced) {
      const std::string converted = convert ? ConvertLineEnds(text, lineEnd) : std::string();
      const std::string_view from = convert ? std::string_view(converted) : text;
      const std::string bytes = EncodeText(from, code, escapes, raw, &found);
      if (!found.ok() && !lossy) {
        refused = true;
        return false;
      }
      sink(bytes);
      return true;
    }
    const std::size_t slice = std::max<std::size_t>(1, SaveSliceBytes);
    // Slice k is text[cuts[k], cuts[k + 1]); each ends after a line break, so
    // no character or CR LF is split.
    std::vector<std::size_t> cuts{0};
    while (cuts.back() < text.size()) {
      std::size_t end = std::min(text.size(), cuts.back() + slice);
      if (end < text.size()) {
        const std::size_t lf = text.find('\n', end);
        end = lf == std::string_view::npos ? text.size() : lf + 1;
      }
      cuts.push_back(end);
    }
    const std::size_t slices = cuts.size() - 1;
    // A slice per core is encoded at a time on every core, then written in
    // order: the reports are merged as one thread would have, and no more
    // than that batch is held beside the document. UTF-8 is mostly copied as
    // it stands, which more threads only make dearer.
    const std::size_t batch = SaveThreads           ? SaveThreads
                              : code == TCodeKind::Utf ? 1
                                                       : std::max(1u, UsableCores());
    std::vector<std::string> bytes(std::min(batch, slices));
    std::vector<TEncodeReport> parts(bytes.size());
    for (std::size_t first = 0; first < slices; first += batch) {
      const std::size_t count = std::min(batch, slices - first);
      const bool writing = found.ok() || lossy;
      ParallelSlices(count, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
          const std::size_t at = cuts[first + k];
          parts[k] = TEncodeReport{};
          bytes[k] = EncodeText(text.substr(at, cuts[first + k + 1] - at), code, escapes, raw, &parts[k]);
          if (convert && writing) ChangeCrLfInPlace(bytes[k], lineEnd);
        }
      });
      for (std::size_t k = 0; k < count; ++k) {
        found.Merge(parts[k], cuts[first + k]);
        // Once refused, go on counting but write nothing more: the file will
        // not be replaced.
        if (found.ok() || lossy) sink(bytes[k]);
        std::string().swap(bytes[k]);
      }
    }
    if (!found.ok() && !lossy) {
      refused = true;
      return false;
    }
    return true;
  };
  try {
    std::vector<TRecoveredSave> recovered;
    struct TNote {
      TMarlFileUnit& unit;
      std::vector<TRecoveredSave>& recovered;
      ~TNote() { unit.NoteRecovered(recovered); }  // also when the save fails
    } note{*this, recovered};
    WriteFileWith(path, produce, &recovered);
  } catch (const TFileError& e) {
    const std::string what = e.what();
    static constexpr std::string_view kFailed = "を保存できませんでした。";
    const std::size_t at = what.find(kFailed);
    Message = {TMessageKind::Error, what, at == std::string::npos ? std::string() : what.substr(at + kFailed.size())};
    return TSaveResult::Failed;
  }
  if (report) *report = found;
  if (refused) {
    // Offsets are into the text as the caller gave it.
    if (!sliced && convert && report) *report = CheckEncodable(text, code);
    return TSaveResult::Unencodable;
  }
  SetCode(IsLoadableKind(code) ? code : TCodeKind::Sjis);
  if (!IsLoadableKind(code)) CodeName = kUnknownCodeName;
  FileHasBom = !bom.empty();
  LineEndKind = source == TLineEndKind::None ? TLineEndKind::CrLf : lineEnd;
  LineEndName = LineEndNameOf(LineEndKind);
  return TSaveResult::Saved;
}

namespace {

// Whether well-formed UTF-8 holds a character of the raw-byte range (F4 8F
// B4 80 to F4 8F B7 BF), which decoding keeps as bytes.
bool HasRawRangeUtf8(std::string_view s) {
  const char* p = s.data();
  const char* const end = p + s.size();
  for (p = static_cast<const char*>(std::memchr(p, 0xF4, s.size())); p != nullptr && end - p >= 3;
       p = static_cast<const char*>(std::memchr(p + 1, 0xF4, static_cast<std::size_t>(end - p - 1)))) {
    if (static_cast<unsigned char>(p[1]) == 0x8F && (static_cast<unsigned char>(p[2]) & 0xFC) == 0xB4) return true;
  }
  return false;
}

// Reads size bytes of fd into out on several threads at once (copying out of
// the page cache and the first touch of the buffer cost as much as
// converting) and tells whether they are well-formed UTF-8, each thread
// checking its block while it is in the cache. False when the file ends
// sooner.
bool ReadInBlocks(int fd, char* out, std::size_t size, unsigned threads, std::size_t least, bool& wellFormed) {
  const std::size_t share = (size + threads - 1) / std::max(1u, threads);
  const std::size_t block = std::max({std::size_t{1}, least, share});
  const std::size_t blocks = (size + block - 1) / block;
  const auto lead = [&](std::size_t k) { return (static_cast<unsigned char>(out[k]) & 0xC0) != 0x80; };
  // Block b is checked from its first byte that is no continuation byte to
  // its last one (starts[b], ends[b]); the stretches between, where a
  // character may cross from one block into the next, once all are read.
  std::vector<std::size_t> starts(blocks), ends(blocks);
  std::vector<char> formed(blocks, 0);
  std::atomic<bool> shortRead{false};
  ParallelSlices(blocks, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t b = begin; b < end; ++b) {
      const std::size_t at = b * block;
      const std::size_t want = std::min(block, size - at);
      std::size_t got = 0;
      while (got < want) {
        const ssize_t r = ::pread(fd, out + at + got, want - got, static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
      }
      if (got < want) {
        shortRead = true;
        continue;
      }
      std::size_t first = at, last = at + want;
      while (first < at + want && !lead(first)) ++first;
      if (first < last) {
        --last;
        while (last > first && !lead(last)) --last;
      } else {
        last = first;
      }
      starts[b] = first;
      ends[b] = last;
      formed[b] = IsValidUtf8(std::string_view(out + first, last - first));
    }
  });
  if (shortRead) return false;
  wellFormed = std::all_of(formed.begin(), formed.end(), [](char f) { return f != 0; });
  for (std::size_t b = 0; wellFormed && b <= blocks; ++b) {
    const std::size_t from = b == 0 ? 0 : ends[b - 1];
    const std::size_t to = b == blocks ? size : starts[b];
    if (to > from) wellFormed = IsValidUtf8(std::string_view(out + from, to - from));
  }
  return true;
}

}  // namespace

bool TMarlFileUnit::ConvertFile(const std::string& from, const std::string& to, TLineEndKind lineEnd,
                                TCodeKind code, bool lossy) {
  if (code != TCodeKind::Sjis && code != TCodeKind::Euc && code != TCodeKind::Utf) return false;
  if (lineEnd != TLineEndKind::CrLf && lineEnd != TLineEndKind::Cr && lineEnd != TLineEndKind::Lf) return false;
  Message = {};
  try {
    NoteRecovered(RecoverInterruptedSave(from));
    TFd fd(OpenForReading(from));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_size <= 0) return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    const unsigned threads = SaveThreads ? SaveThreads : UsableCores();
    const std::unique_ptr<char[]> store(new (std::nothrow) char[size]);
    if (!store) return false;
    AdviseHugePages(store.get(), size);
    bool wellFormed = false;
    // A file cut short while it is read: the plain way reads what is there.
    if (!ReadInBlocks(fd.get(), store.get(), size, threads, LoadPieceBytes, wellFormed)) return false;
    const std::string_view bytes(store.get(), size);

    // The detection of DetectFileCode and the choice of LoadFile.
    const TDetectMode mode = DetectModeSetting();
    const std::string_view head = bytes.substr(0, kSampleSize);
    const bool bom = head.starts_with(kUtf16Bom) || head.starts_with(kUtf8Bom);
    const bool utf8Text = mode == TDetectMode::Utf8First && !bom && IsUtf8TextOfWellFormed(bytes, wellFormed);
    TCodeKind kind = DetectBytesChecked(head, size, mode, utf8Text).code;
    switch (kind) {
      case TCodeKind::Binary:
      case TCodeKind::Jis83:
      case TCodeKind::Jis78:
      case TCodeKind::Unicode: return false;
      case TCodeKind::Ascii:
      case TCodeKind::Euc:
      case TCodeKind::Utf: break;
      default: kind = TCodeKind::Sjis;
    }
    const bool fileHasBom = kind == TCodeKind::Utf && bytes.starts_with(kUtf8Bom);
    char* const body = store.get() + (fileHasBom ? kUtf8Bom.size() : 0);
    const std::size_t bodySize = size - (fileHasBom ? kUtf8Bom.size() : 0);
    const std::string_view bodyView(body, bodySize);

    // What SaveFile does with the text LoadFile would have made.
    const TRawBytes raw = Family(code) == Family(kind) ? TRawBytes::Keep : TRawBytes::Report;
    const bool keepWithoutBom = code == TCodeKind::Utf && kind == TCodeKind::Utf && !fileHasBom;
    const std::string_view bomOut = code == TCodeKind::Utf && !keepWithoutBom ? kUtf8Bom : std::string_view{};

    // Slices end between two characters and never inside a CR LF, so each
    // decodes as it would within the whole: a few a core, so that the first
    // ones are written while the others are converted, of at most
    // SaveSliceBytes.
    constexpr unsigned kSlicesPerCore = 4;
    const std::size_t most = std::max<std::size_t>(1, SaveSliceBytes);
    const std::size_t perBatch = std::size_t{kSlicesPerCore} * threads;
    const std::size_t slice = std::min(most, std::max<std::size_t>(64u << 10, (bodySize + perBatch - 1) / perBatch));
    const std::size_t nominalSlices = (bodySize + slice - 1) / slice;
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; cuts.back() < bodySize; ++k) {
      std::size_t cut = 0;
      for (std::size_t nominal = std::max(cuts.back() + 1, k < nominalSlices ? bodySize / nominalSlices * k : bodySize);
           nominal < bodySize; nominal += slice) {
        cut = CharacterCut(bodyView.substr(0, nominal), cuts.back(), kind);
        if (cut > cuts.back()) break;
        cut = 0;
      }
      cuts.push_back(cut ? cut : bodySize);
    }
    const std::size_t slices = cuts.size() - 1;

    struct TSlice {
      std::unique_ptr<char[]> decodedRoom, encodedRoom, endedRoom;
      std::string decoded, encoded;
      std::string_view out;
      bool anyBreak = false;
      bool refused = false;
      std::exception_ptr failure;
    };
    const TJisEscapes noEscapes;
    const auto convert = [&](TSlice& p, char* in, std::size_t length) {
      // text is always in memory of this slice's own, which the line ends
      // may be changed in.
      char* at = in;
      std::string_view text(in, length);
      const auto take = [&](char* room, std::size_t n) {
        at = room;
        text = std::string_view(room, n);
      };
      const auto takeString = [&](std::string& s) { take(s.data(), s.size()); };
      if (kind == TCodeKind::Sjis || kind == TCodeKind::Ascii) {
        p.decodedRoom.reset(new char[4 * length + 16]);
        take(p.decodedRoom.get(), SjisToUtf8Into(text, p.decodedRoom.get()));
      } else if (kind == TCodeKind::Utf ? (wellFormed ? HasRawRangeUtf8(text) : !DecodesUnchanged(text, kind)) : true) {
        p.decoded = DecodeBytes(text, kind);
        takeString(p.decoded);
      }
      TEncodeReport found;
      if (code == TCodeKind::Sjis) {
        p.encodedRoom.reset(new char[text.size() + 16]);
        take(p.encodedRoom.get(), Utf8ToSjisInto(text, p.encodedRoom.get(), &found, raw == TRawBytes::Keep));
      } else if (code != TCodeKind::Utf || std::memchr(text.data(), 0xF4, text.size()) != nullptr) {
        // UTF-8 without raw-byte characters (all of which start with F4)
        // is written as it stands.
        p.encoded = EncodeText(text, code, noEscapes, raw, &found);
        takeString(p.encoded);
      }
      p.refused = !found.ok() && !lossy;
      // Every line break, whatever its form, is written as lineEnd, as the
      // document text's CR LF would be.
      if (!LineEndsAre(text, lineEnd, p.anyBreak)) {
        if (lineEnd == TLineEndKind::CrLf) {
          p.endedRoom.reset(new char[2 * text.size() + 16]);
          take(p.endedRoom.get(), ChangeLineEndsInto(text, p.endedRoom.get(), lineEnd));
        } else {
          take(at, ChangeLineEndsInto(text, at, lineEnd));
        }
      }
      p.out = text;
    };

    bool refused = false, anyBreak = false;
    const std::size_t batch = std::max<std::size_t>(1, perBatch);
    auto produce = [&](const TChunkSink& sink) -> bool {
      sink(bomOut);
      const std::size_t room = std::min(batch, slices);
      std::vector<TSlice> part(room);
      const std::unique_ptr<std::atomic<bool>[]> ready(new std::atomic<bool>[room]);
      for (std::size_t first = 0; first < slices; first += batch) {
        const std::size_t count = std::min(batch, slices - first);
        for (std::size_t k = 0; k < count; ++k) ready[k].store(false);
        const auto done = [&](std::size_t k) {
          ready[k].store(true, std::memory_order_release);
          ready[k].notify_one();
        };
        const auto work = [&] {
          try {
            ParallelSlices(count, 1, [&](std::size_t, std::size_t begin, std::size_t end) {
              for (std::size_t k = begin; k < end; ++k) {
                try {
                  convert(part[k], body + cuts[first + k], cuts[first + k + 1] - cuts[first + k]);
                } catch (...) {
                  part[k].failure = std::current_exception();
                }
                done(k);
              }
            });
          } catch (...) {
            for (std::size_t k = 0; k < count; ++k) {
              if (ready[k].load()) continue;
              part[k].failure = std::current_exception();
              done(k);
            }
          }
        };
        // The slices are written in order while the later ones are still
        // being converted, so the disk starts on the file sooner.
        std::thread converter;
        try {
          converter = std::thread(work);
        } catch (const std::system_error&) {
          work();
        }
        std::exception_ptr failure;
        for (std::size_t k = 0; k < count; ++k) {
          ready[k].wait(false, std::memory_order_acquire);
          if (part[k].failure && !failure) failure = part[k].failure;
          refused = refused || part[k].refused;
          anyBreak = anyBreak || part[k].anyBreak;
          // Once refused, nothing more is written: the file will not be replaced.
          if (!refused && !failure) sink(part[k].out);
          part[k] = TSlice{};
        }
        if (converter.joinable()) converter.join();
        if (failure) std::rethrow_exception(failure);
        if (refused) return false;
      }
      return true;
    };
    std::vector<TRecoveredSave> recovered;
    bool written = false;
    try {
      written = WriteFileWith(to, produce, &recovered);
    } catch (...) {
      NoteRecovered(recovered);
      throw;
    }
    NoteRecovered(recovered);
    if (!written || refused) return false;

    JisEscapes = TJisEscapes{};
    TextCode = kind;
    SetCode(code);
    FileHasBom = !bomOut.empty();
    Grew = false;
    LineEndKind = anyBreak ? lineEnd : TLineEndKind::CrLf;
    LineEndName = LineEndNameOf(LineEndKind);
    return true;
  } catch (const TFileError&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

void TMarlFileUnit::OpenLineReader(const std::string& path) {
  CloseLineReader();
  ReportingMemory(path, [&] { OpenReader(path); });
}

void TMarlFileUnit::OpenReader(const std::string& path) {
  const TCodeKind kind = DetectFileCode(path);
  const std::string bytes = ReadWhole(path);
  std::string_view body = bytes;
  if (kind == TCodeKind::Unicode) {
    readerTrim_ = true;
    readerText_ = DecodeBytes(SkipPrefix(body, kUtf16Bom), kind);
  } else {
    readerTrim_ = false;
    if (kind == TCodeKind::Utf) body = SkipPrefix(body, kUtf8Bom);
    readerText_ = DecodeBytes(body, kind == TCodeKind::Binary ? TCodeKind::Sjis : kind);
  }
  readerPos_ = 0;
  readerOpen_ = true;
}

std::string TMarlFileUnit::ReadLine() {
  if (!readerOpen_ || readerPos_ >= readerText_.size()) return {};
  // A line ends at CR LF, LF or a lone CR alike: files from every system
  // give the same lines.
  const char* b = readerText_.data();
  const char* e = b + readerText_.size();
  const char* at = FindEither(b + readerPos_, e, '\r', '\n');
  const std::size_t end = static_cast<std::size_t>(at - b);
  std::size_t next = end;
  if (at != e) next += (*at == '\r' && at + 1 != e && at[1] == '\n') ? 2 : 1;
  std::string_view line(b + readerPos_, end - readerPos_);
  readerPos_ = next;
  if (readerTrim_) {
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 0x20) line.remove_prefix(1);
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20) line.remove_suffix(1);
  }
  return std::string(line);
}

bool TMarlFileUnit::AtEndOfFile() const { return !readerOpen_ || readerPos_ >= readerText_.size(); }

void TMarlFileUnit::CloseLineReader() {
  readerOpen_ = false;
  readerText_.clear();
  readerText_.shrink_to_fit();
  readerPos_ = 0;
}

}  // namespace lumora
