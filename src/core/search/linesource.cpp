#include "core/search/linesource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/document/codec.h"
#include "core/document/extract.h"
#include "core/document/marlfileunit.h"

namespace lumora {

namespace {

constexpr std::size_t kLongestCut = 64u << 20;  // a stretch without a line end is cut here
constexpr std::uint64_t kUnsizedLimit = 16u << 20;  // read of a file whose size shows 0

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

TLineStretchReader::TLineStretchReader(const std::string& path, std::size_t stretch)
    : path_(path), stretch_(stretch < 4096 ? 4096 : stretch) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) throw TFileError(CannotOpenMessage(path), errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw TFileError(CannotOpenMessage(path), EINVAL);
  }
  // Regular files never block; reads go on normally.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  fileSize_ = static_cast<std::uint64_t>(st.st_size);
  if (!Fill()) throw TFileError(CannotOpenMessage(path), errno);
  while (!eof_ && buffer_.size() < kSampleSize) {
    if (!Fill()) throw TFileError(CannotOpenMessage(path), errno);
  }
  Detect();
}

TLineStretchReader::TLineStretchReader(const std::string& path, std::string bytes, std::uint64_t fileSize,
                                       std::size_t stretch)
    : path_(path), stretch_(stretch < 4096 ? 4096 : stretch), buffer_(std::move(bytes)), fileSize_(fileSize) {
  readSoFar_ = buffer_.size();
  eof_ = true;
  Detect();
}

void TLineStretchReader::Detect() {
  detection_ = DetectBytes(buffer_, std::max<std::uint64_t>(fileSize_, buffer_.size()));
  if (detection_.code == TCodeKind::Jis83 || detection_.code == TCodeKind::Jis78) {
    stretch_ = SIZE_MAX;  // the shift state runs across lines: one stretch
  }
}

TLineStretchReader::~TLineStretchReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TLineStretchReader::Fill() {
  // The file as it was when it was opened: one that another program goes on
  // writing is not read without end (one that tells no size, as under /proc,
  // up to kUnsizedLimit).
  const std::uint64_t limit = fileSize_ > 0 ? fileSize_ : kUnsizedLimit;
  if (readSoFar_ >= limit) {
    eof_ = true;
    return true;
  }
  // No more room than the file has left (small files are the common case).
  const std::uint64_t left = limit - readSoFar_;
  const std::size_t want = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::min<std::uint64_t>(std::max<std::size_t>(std::min(stretch_, kLongestCut), 65536), left + 4096), left));
  const std::size_t have = buffer_.size();
  buffer_.resize(have + want);
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data() + have, want);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    buffer_.resize(have);
    return false;
  }
  buffer_.resize(have + static_cast<std::size_t>(got));
  readSoFar_ += static_cast<std::uint64_t>(got);
  if (got == 0) eof_ = true;
  return true;
}

bool TLineStretchReader::Next(std::string& lines) {
  lines.clear();
  const bool unicode = detection_.code == TCodeKind::Unicode;
  for (;;) {
    if (first_) {
      // The byte-order marks go, as the line reader skips them.
      std::string_view b = buffer_;
      if (unicode && b.substr(0, 2) == "\xFF\xFE") buffer_.erase(0, 2);
      if (detection_.code == TCodeKind::Utf && b.substr(0, 3) == "\xEF\xBB\xBF") buffer_.erase(0, 3);
      first_ = false;
    }
    while (!eof_ && buffer_.size() < std::min(stretch_, kLongestCut)) {
      if (!Fill()) throw TFileError(CannotOpenMessage(path_), errno);
    }
    if (buffer_.empty()) return false;
    std::size_t end = buffer_.size();
    if (!eof_) {
      // End after the last line end of the stretch.
      if (unicode) {
        // After the last LF unit, or a CR unit whose next unit is here too.
        const std::size_t whole = buffer_.size() & ~std::size_t{1};
        std::size_t i = whole;
        std::size_t found = std::string::npos;
        while (i >= 2) {
          i -= 2;
          if (buffer_[i + 1] != 0) continue;
          if (buffer_[i] == '\n' || (buffer_[i] == '\r' && i + 4 <= whole)) {
            found = i + 2;
            break;
          }
        }
        end = found != std::string::npos ? found : (buffer_.size() & ~std::size_t{1});
      } else {
        // After the last LF, or after a later CR whose next byte is here too
        // (so that a CR LF is never cut in two).
        const std::size_t lf = buffer_.rfind('\n');
        const std::size_t cr = buffer_.size() >= 2 ? buffer_.rfind('\r', buffer_.size() - 2) : std::string::npos;
        if (lf != std::string::npos || cr != std::string::npos) {
          end = (lf == std::string::npos ? cr : cr == std::string::npos ? lf : std::max(lf, cr)) + 1;
        }
      }
    }
    Convert(std::string_view(buffer_).substr(0, end), lines);
    buffer_.erase(0, end);
    if (!lines.empty()) return true;
    if (eof_ && buffer_.empty()) return false;
  }
}

void TLineStretchReader::Convert(std::string_view bytes, std::string& lines) const {
  const TCodeKind code = detection_.code == TCodeKind::Binary ? TCodeKind::Sjis : detection_.code;
  std::string decodedStore;
  std::string_view text = bytes;
  if (!DecodesUnchanged(bytes, code)) {
    decodedStore = DecodeBytes(bytes, code);
    text = decodedStore;
  }
  if (code == TCodeKind::Unicode) {
    lines.reserve(text.size() + 1);
    std::size_t p = 0;
    while (p < text.size()) {
      std::size_t e = text.find_first_of("\r\n", p);
      if (e == std::string_view::npos) e = text.size();
      const std::size_t next = e == text.size() ? e : e + (text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n' ? 2 : 1);
      std::string_view line = text.substr(p, e - p);
      while (!line.empty() && IsBlankOrControl(line.front())) line.remove_prefix(1);
      while (!line.empty() && IsBlankOrControl(line.back())) line.remove_suffix(1);
      lines.append(line);
      lines.push_back('\n');
      p = next;
    }
    return;
  }
  // Lines end at CR LF, LF or a lone CR alike.
  if (text.find('\r') == std::string_view::npos) {
    if (decodedStore.empty() || text.data() != decodedStore.data()) {
      lines.assign(text);
    } else {
      lines = std::move(decodedStore);
    }
  } else {
    lines.clear();
    lines.reserve(text.size() + 1);
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] != '\r') {
        lines.push_back(text[k]);
      } else if (k + 1 >= text.size() || text[k + 1] != '\n') {
        lines.push_back('\n');
      }
    }
  }
  if (!text.empty() && (lines.empty() || lines.back() != '\n')) lines.push_back('\n');
}

}  // namespace lumora
