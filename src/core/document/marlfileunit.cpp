#include "core/document/marlfileunit.h"

#include "core/text/bytewriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace lumora {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "ファイルが見つかりません。";
    case EACCES:
    case EPERM: return "アクセスが拒否されました。";
    case EISDIR: return "フォルダーです。";
    case ENOSPC: return "ディスクの空き領域が足りません。";
    case EROFS: return "読み取り専用のファイルシステムです。";
    case ENAMETOOLONG: return "ファイル名が長すぎます。";
    case ENOTDIR: return "パスの途中がフォルダーではありません。";
    default: return "エラー " + std::to_string(error) + "（" + std::strerror(error) + "）";
  }
}

namespace {

[[noreturn]] void ThrowOpenError(const std::string& path, int error) {
  throw TFileError(path + "\r" + "を開けませんでした。" + SystemErrorText(error), error);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, std::string& out, std::size_t limit) {
  char buf[65536];
  while (out.size() < limit) {
    const std::size_t want = std::min(sizeof buf, limit - out.size());
    const ssize_t got = ::read(fd, buf, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    out.append(buf, static_cast<std::size_t>(got));
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowOpenError(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    ThrowOpenError(path, EISDIR);
  }
  return fd;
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

std::string ReadWholeFile(const std::string& path) {
  Fd fd(OpenForReading(path));
  struct stat st {};
  const std::size_t size = ::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // Room for the CR that a file with LF line ends gains per line once loaded.
  std::string out = BigBuffer(size + size / 8 + 16);
  // Read straight into the buffer; a file that grows meanwhile is read on to its end.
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
  if (got == size && !ReadAll(fd.get(), out, SIZE_MAX)) ThrowOpenError(path, errno);
  return out;
}

std::string ReadFileHead(const std::string& path, std::size_t n, std::uint64_t& fileSize) {
  Fd fd(OpenForReading(path));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) ThrowOpenError(path, errno);
  std::string out;
  if (!ReadAll(fd.get(), out, n)) ThrowOpenError(path, errno);
  fileSize = std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), out.size());
  return out;
}

bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce) {
  auto fail = [&](int error) {
    throw TFileError(path + "\r" + "を保存できませんでした。" + SystemErrorText(error), error);
  };
  // Write the target of a link, and keep the mode (and owner) of the file.
  std::string target = path;
  char resolved[PATH_MAX];
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode) && ::realpath(path.c_str(), resolved)) target = resolved;
  const bool targetExists = ::stat(target.c_str(), &st) == 0;
  if (targetExists && S_ISDIR(st.st_mode)) fail(EISDIR);

  // A file with several hard links is written in place, so the links stay one file.
  if (!targetExists || st.st_nlink <= 1) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = dir + "/." + base + ".lumora-XXXXXX";
    const int tfd = ::mkstemp(temp.data());
    if (tfd >= 0) {
      Fd guard(tfd);
      bool ok = true;
      int error = 0;
      const TChunkSink sink = [&](std::string_view chunk) {
        if (ok && !WriteAll(tfd, chunk)) {
          ok = false;
          error = errno;
        }
      };
      bool produced = false;
      try {
        produced = produce(sink);
      } catch (...) {
        ::close(guard.release());
        ::unlink(temp.c_str());
        throw;
      }
      if (!produced) {
        ::close(guard.release());
        ::unlink(temp.c_str());
        return false;
      }
      if (ok && ::fsync(tfd) != 0) {
        ok = false;
        error = errno;
      }
      if (ok) {
        if (targetExists) {
          ::fchmod(tfd, st.st_mode & 07777);
          if (::fchown(tfd, st.st_uid, st.st_gid) != 0) { /* not the owner: keep ours */ }
        } else {
          const mode_t mask = ::umask(0);
          ::umask(mask);
          ::fchmod(tfd, 0666 & ~mask);
        }
      }
      ::close(guard.release());
      if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return true;
      if (ok) error = errno;
      ::unlink(temp.c_str());
      fail(error);
    }
    if (errno != EACCES && errno != EPERM && errno != EROFS) fail(errno);
  }
  // The folder does not let us make a file beside it: write in place, but only
  // once everything is produced, so a refusal leaves the file as it was.
  std::string all;
  if (!produce([&](std::string_view chunk) { all.append(chunk); })) return false;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno);
  Fd guard(fd);
  if (!WriteAll(fd, all)) fail(errno);
  if (::close(guard.release()) != 0) fail(errno);
  return true;
}

void WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view prefix) {
  WriteFileWith(path, [&](const TChunkSink& sink) {
    sink(prefix);
    sink(bytes);
    return true;
  });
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

TCodeKind TMarlFileUnit::DetectFileCode(const std::string& path) {
  std::uint64_t size = 0;
  const std::string head = ReadFileHead(path, kSampleSize, size);
  const TDetection d = DetectBytes(head, size);
  CodeKind = d.code;
  CodeName = d.codeName;
  LineEndKind = d.lineEnd;
  LineEndName = d.lineEndName;
  return d.code;
}

bool TMarlFileUnit::LoadFile(const std::string& path, std::string& text) {
  Message = {};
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

std::string TMarlFileUnit::LoadByLines(const std::string& path, TCodeKind kind) {
  Fd fd(OpenForReading(path));
  struct stat st {};
  const std::size_t size = ::fstat(fd.get(), &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  // UTF-8 of a two-byte code takes up to half as much again, and line ends may gain a CR.
  const std::size_t expect = (kind == TCodeKind::Utf ? size : size + size / 2) + size / 8 + 64;
  std::string text = BigBuffer(expect);
  std::string buffer;
  constexpr std::size_t kStretch = 1u << 20;
  buffer.reserve(kStretch * 2);
  bool first = true, eof = false, lineEndKnown = false;
  LineEndKind = TLineEndKind::CrLf;
  while (!eof || !buffer.empty()) {
    if (!eof) {
      const std::size_t have = buffer.size();
      buffer.resize(have + kStretch);
      ssize_t got;
      do {
        got = ::read(fd.get(), buffer.data() + have, kStretch);
      } while (got < 0 && errno == EINTR);
      if (got < 0) ThrowOpenError(path, errno);
      buffer.resize(have + static_cast<std::size_t>(got));
      if (got == 0) eof = true;
    }
    // A stretch ends after a line break: in these codes a CR or LF byte is
    // never part of a character, so no character is cut.
    std::size_t end = buffer.size();
    if (!eof) {
      const std::size_t lf = buffer.rfind('\n');
      if (lf != std::string::npos) {
        end = lf + 1;
      } else {
        const std::size_t cr = buffer.size() >= 2 ? buffer.rfind('\r', buffer.size() - 2) : std::string::npos;
        if (cr == std::string::npos) continue;  // no break yet: read on
        end = cr + 1;
      }
    }
    std::string_view piece(buffer.data(), end);
    if (first && kind == TCodeKind::Utf) piece = SkipPrefix(piece, kUtf8Bom);
    first = false;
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
  }
  LineEndName = LineEndNameOf(LineEndKind);
  return text;
}

bool TMarlFileUnit::LoadFileAs(const std::string& path, TCodeKind kind, std::string& text) {
  Message = {};
  if (!IsLoadableKind(kind)) {
    // Only a caller's mistake gets here; the document is left alone.
    Message = {TMessageKind::Error, kUnknownCodeMessage};
    return false;
  }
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
  std::string bytes = ReadWholeFile(path);
  std::string_view body = bytes;
  if (kind == TCodeKind::Unicode) body = SkipPrefix(body, kUtf16Bom);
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
                                    TCodeKind code, bool lossy, TEncodeReport* report) {
  Message = {};
  const TLineEndKind source = DetectLineEnd(text);
  const bool convert = source != TLineEndKind::None && source != lineEnd;
  const TJisEscapes escapes = Family(TextCode) == Family(TCodeKind::Jis83) ? JisEscapes : TJisEscapes{};
  const TRawBytes raw = RawPolicyFor(code);
  const std::string_view bom =
      code == TCodeKind::Unicode ? kUtf16Bom : (code == TCodeKind::Utf ? kUtf8Bom : std::string_view{});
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
    constexpr std::size_t kSlice = 1u << 20;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = std::min(text.size(), at + kSlice);
      if (end < text.size()) {
        // End the slice after a line break, so no character or CR LF is split.
        const std::size_t lf = text.find('\n', end);
        end = lf == std::string_view::npos ? text.size() : lf + 1;
      }
      TEncodeReport part;
      std::string bytes = EncodeText(text.substr(at, end - at), code, escapes, raw, &part);
      if (!part.ok()) {
        if (found.ok()) {
          found.firstOffset = at + part.firstOffset;
          found.firstChar = part.firstChar;
        }
        found.count += part.count;
      }
      if (!found.ok() && !lossy) {
        // Go on counting, but write nothing more: the file will not be replaced.
        at = end;
        continue;
      }
      if (convert) ChangeCrLfInPlace(bytes, lineEnd);
      sink(bytes);
      at = end;
    }
    if (!found.ok() && !lossy) {
      refused = true;
      return false;
    }
    return true;
  };
  try {
    WriteFileWith(path, produce);
  } catch (const TFileError& e) {
    Message = {TMessageKind::Error, e.what()};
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
  LineEndKind = source == TLineEndKind::None ? TLineEndKind::CrLf : lineEnd;
  LineEndName = LineEndNameOf(LineEndKind);
  return TSaveResult::Saved;
}

void TMarlFileUnit::OpenLineReader(const std::string& path) {
  CloseLineReader();
  const TCodeKind kind = DetectFileCode(path);
  const std::string bytes = ReadWholeFile(path);
  std::string_view body = bytes;
  if (kind == TCodeKind::Unicode) {
    readerTerminator_ = LineEndKind == TLineEndKind::Cr ? '\r' : '\n';
    readerTrim_ = true;
    readerText_ = DecodeBytes(SkipPrefix(body, kUtf16Bom), kind);
  } else {
    readerTerminator_ = '\n';
    readerTrim_ = false;
    if (kind == TCodeKind::Utf) body = SkipPrefix(body, kUtf8Bom);
    readerText_ = DecodeBytes(body, kind == TCodeKind::Binary ? TCodeKind::Sjis : kind);
  }
  readerPos_ = 0;
  readerOpen_ = true;
}

std::string TMarlFileUnit::ReadLine() {
  if (!readerOpen_ || readerPos_ >= readerText_.size()) return {};
  std::size_t end = readerText_.find(readerTerminator_, readerPos_);
  const std::size_t next = end == std::string::npos ? readerText_.size() : end + 1;
  if (end == std::string::npos) end = readerText_.size();
  std::string_view line(readerText_.data() + readerPos_, end - readerPos_);
  readerPos_ = next;
  if (readerTrim_) {
    while (!line.empty() && static_cast<unsigned char>(line.front()) <= 0x20) line.remove_prefix(1);
    while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20) line.remove_suffix(1);
    return std::string(line);
  }
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

bool TMarlFileUnit::AtEndOfFile() const { return !readerOpen_ || readerPos_ >= readerText_.size(); }

void TMarlFileUnit::CloseLineReader() {
  readerOpen_ = false;
  readerText_.clear();
  readerText_.shrink_to_fit();
  readerPos_ = 0;
}

}  // namespace lumora
