/*
 * Walks a folder tree and hands each regular file whose name and time fit to a callback. Execute
 * keeps a stack of frames, one for each folder it is in the middle of; ListFolder fills a frame
 * with sorted entries, and the loop takes up the topmost one at its `next`. An entry has its type
 * settled first, then passes Fits, TimeFits and OnFind in that order. A folder that cannot be
 * opened is noted in unreadable_ and the walk goes on. Execute resets the results at its start, so
 * read them before the next call.
 */
#include "core/search/findfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>

#include "core/text/cp932.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

// Characters of a name, upper-cased; bytes that are no UTF-8 stand alone.
std::u32string UpperChars(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {  // most names are ASCII: no library call for them
      out.push_back(b >= 'a' && b <= 'z' ? b - 0x20 : b);
      ++i;
      continue;
    }
    char32_t c;
    const std::size_t n = WellFormedUtf8At(s, i, c);
    if (n == 0) {
      out.push_back(RawByteChar(static_cast<unsigned char>(s[i])));
      ++i;
      continue;
    }
    // u_toupper maps one character to one character, so "ß" stays single and a "?" in the mask
    // still stands for exactly one character of the name.
    out.push_back(static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
    i += n;
  }
  return out;
}

bool PartFits(std::u32string_view mask, std::u32string_view name) {
  if (mask == U"*") return true;
  std::size_t i = 0;
  while (i < mask.size() && mask[i] != U'*') {
    if (i >= name.size()) return false;
    if (mask[i] != U'?' && mask[i] != name[i]) return false;
    ++i;
  }
  // Without a "*" the lengths must agree too: "a?c" fits "abc", but with "abcd" i stops at 3 of 4.
  if (i == mask.size()) return i == name.size();
  std::size_t j = mask.size();
  std::size_t k = name.size();
  // Needs no lower bound for j: the "*" found above ends the loop at the latest.
  while (mask[j - 1] != U'*') {
    if (k == 0) return false;
    if (mask[j - 1] != U'?' && mask[j - 1] != name[k - 1]) return false;
    --j;
    --k;
  }
  return true;
}

// A name without a dot and one that ends in a dot both give an empty extension; "a.tar.gz" gives
// "a.tar" and "gz".
void SplitAtLastDot(std::u32string_view s, std::u32string_view& base, std::u32string_view& ext) {
  const std::size_t dot = s.rfind(U'.');
  if (dot == std::u32string_view::npos) {
    base = s;
    ext = {};
  } else {
    base = s.substr(0, dot);
    ext = s.substr(dot + 1);
  }
}

std::int64_t Nanos(const struct statx_timestamp& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct TFrame {
  std::string path;  // with a trailing "/"
  std::vector<std::pair<std::string, unsigned char>> entries;  // name, d_type
  std::size_t next = 0;
};

// The entries of a folder in byte order of their names.
bool ListFolder(const std::string& path, TFrame& frame, int& error) {
  DIR* d = ::opendir(path.c_str());
  if (!d) {
    error = errno;
    return false;
  }
  frame.path = path;
  errno = 0;
  while (struct dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    frame.entries.emplace_back(std::string(name), e->d_type);
  }
  error = errno;
  ::closedir(d);
  // readdir promises no order. Names within a folder are unique, so the type never decides the
  // comparison.
  std::sort(frame.entries.begin(), frame.entries.end());
  return true;
}

}  // namespace

std::vector<std::string> SplitMaskList(std::string_view list) { return SplitCommaList(list, ';'); }

bool MaskFits(std::string_view mask, std::string_view fileName) {
  const std::u32string m = UpperChars(mask), n = UpperChars(fileName);
  std::u32string_view mBase, mExt, nBase, nExt;
  SplitAtLastDot(m, mBase, mExt);
  SplitAtLastDot(n, nBase, nExt);
  // Stands before the shortcut below, so ".profile" does not even fit "*".
  if (nBase.empty() || mBase.empty()) return false;
  // Split like other masks, "*" would have an empty extension and fit only names without one, such
  // as "readme".
  if (m == U"*" || m == U"*.*") return true;
  return PartFits(mBase, nBase) && PartFits(mExt, nExt);
}

TFindFile::TFindFile()
    : CheckedTime(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) {}

bool TFindFile::Fits(std::string_view name) const {
  // An empty list takes every name, also those with an empty base that MaskFits refuses.
  if (FileMask.empty()) return true;
  for (const auto& m : FileMask) {
    if (MaskFits(m, name)) return true;
  }
  return false;
}

bool TFindFile::TimeFits(const std::string& path) const {
  if (CheckTimeIs == TTimeFunc::tmNone) return true;
  struct statx sx {};
  const unsigned mask = CheckTimeKind == TTimeKind::tmCreate ? STATX_BTIME : STATX_BASIC_STATS;
  if (::statx(AT_FDCWD, path.c_str(), 0, mask, &sx) != 0) return false;
  std::int64_t t;
  switch (CheckTimeKind) {
    case TTimeKind::tmCreate:
      // File systems that keep no birth time give the time of the last status change.
      t = (sx.stx_mask & STATX_BTIME) ? Nanos(sx.stx_btime) : Nanos(sx.stx_ctime);
      break;
    case TTimeKind::tmLastAccess: t = Nanos(sx.stx_atime); break;
    default: t = Nanos(sx.stx_mtime); break;
  }
  // Both comparisons are strict: a file stamped exactly CheckedTime is neither older nor newer.
  return CheckTimeIs == TTimeFunc::tmOlder ? t < CheckedTime : t > CheckedTime;
}

long long TFindFile::Execute() {
  count_ = 0;
  cancel_ = false;
  unreadable_.clear();
  if (FolderName.empty()) return -1;
  std::string root = FolderName;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // Paths are built by plain appending, so the root must end in one "/": "docs//" becomes "docs/",
  // and "/" stays.
  if (root != "/") root += '/';

  std::set<std::pair<dev_t, ino_t>> visited;
  std::vector<TFrame> stack;
  auto enter = [&](const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      unreadable_.push_back({path, errno});
      return;
    }
    // Entered before the listing, so a folder that fails to open is not tried again by another
    // path.
    if (!visited.insert({st.st_dev, st.st_ino}).second) return;  // walked already
    TFrame frame;
    int error = 0;
    if (!ListFolder(path, frame, error)) {
      unreadable_.push_back({path, error});
      return;
    }
    stack.push_back(std::move(frame));
  };
  enter(root);
  while (!stack.empty()) {
    if (Stop && Stop->load(std::memory_order_relaxed)) {
      cancel_ = true;
      break;
    }
    TFrame& top = stack.back();
    if (top.next >= top.entries.size()) {
      stack.pop_back();
      continue;
    }
    // Copied, not referenced: enter() may push a frame and move the stack's storage, which leaves
    // `top` dangling. Advancing `next` here lets every `continue` below go on to the following
    // entry.
    const auto [name, type] = top.entries[top.next++];
    const std::string path = top.path + name;
    unsigned char kind = type;
    // Some file systems report no type in the listing; only these entries and links cost an lstat.
    if (kind == DT_UNKNOWN || kind == DT_LNK) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) {
        unreadable_.push_back({path, errno});
        continue;
      }
      if (S_ISLNK(st.st_mode)) {
        // Followed to a regular file only; a link to a folder is never walked.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        kind = DT_REG;
      } else {
        kind = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      }
    }
    if (kind == DT_DIR) {
      // The starting folder does not pass this test, so a FolderName of ".config" is walked.
      if (IsFindSub && name[0] != '.') {
        const std::string folder = path + "/";
        enter(folder);  // the new frame is walked before the rest of this folder
      }
      continue;
    }
    if (kind != DT_REG) continue;
    // The name is tested first because a time check costs a system call for each file.
    if (!Fits(name) || !TimeFits(path)) continue;
    // Counted before the callback, so the file at which OnFind ends the walk is included.
    ++count_;
    const std::size_t depth = stack.size();
    TFoundFile found{name, stack[depth - 1].path};
    if (OnFind && !OnFind(found)) {
      cancel_ = true;
      break;
    }
  }
  return count_;
}

}  // namespace lumora
