/*
 * Reads and rewrites a settings file made of "[section]" headers and "key=value" lines.
 * TProfileText parses a text once into offsets with sorted indexes for lookup, and Apply builds a
 * new text into which the untouched lines are copied. TProfileFile holds the parsed text under a
 * stamp of the file, and Current reads the file again when the stamp differs. The writing methods
 * end in Update, which takes the lock, gets the current text, applies the batch and writes the
 * file; that order keeps changes made by other copies.
 */
#include "core/shell/profilefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>

#include "core/document/marlfileunit.h"
#include "core/text/utf8.h"

namespace lumora {
namespace {

// Only ASCII letters are folded and the bytes are compared unsigned, so the order does not depend
// on the locale or on whether char is signed.
unsigned char Fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// <0, 0 or >0 as a sorts before, with or after b, ignoring ASCII case.
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]), y = Fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The result is a view into the same bytes, not a copy: TProfileText measures offsets from it,
// even when it is empty. A "\r" is cut only at the back, where a CR LF line end leaves it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A line the reader would split in two (or not read at all) never reaches the
// file: line breaks and NUL bytes become blanks, and the line is cut to the
// reader's limit.
std::string OneLine(std::string_view s, std::size_t limit) {
  if (s.size() > limit) {
    // The cut moves back over UTF-8 continuation bytes so that no character is split: with limit
    // 4, "abc" and a three-byte character give "abc".
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s = s.substr(0, cut);
  }
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

bool LastLineBlank(const std::string& text) {
  if (text.empty()) return true;
  std::size_t end = text.size();
  // The line feed that ends the last line is left out: "a=1\n" is judged by "a=1", and "a=1\n\n"
  // by the empty line after it.
  if (text[end - 1] == '\n') --end;
  const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  const std::size_t from = start == std::string::npos || end == 0 ? 0 : start + 1;
  return Trim(std::string_view(text).substr(from, end - from)).empty();
}

// The reason a settings file cannot be read, in Japanese (also for the errors
// that the document reader's table leaves to the system's English text).
std::string ReadProblem(const std::string& path, int error) {
  std::string reason;
  switch (error) {
    case EIO: reason = "読み込み中に入出力エラーが起きました。"; break;
    case EFBIG: reason = "設定ファイルとしては大きすぎます。"; break;
    case ENODEV: reason = "通常のファイルではありません。"; break;
    default: reason = SystemErrorText(error); break;
  }
  return "設定ファイルを読み込めません。\r" + path + "\r" + reason +
         "\r既定の設定で起動し，この設定ファイルには書き込みません。";
}

// An exclusive flock on a file beside the settings file, held while one copy
// reads, changes and replaces it. Without a lock file to open (a folder we may
// not write in) the write goes on unlocked and the safe writer decides.
class TLockFile {
 public:
  TLockFile(const std::string& lockPath, const std::string& iniPath) {
    // O_NONBLOCK keeps open from waiting should the path be a pipe, and O_CLOEXEC keeps the
    // descriptor, and with it the lock, out of programs started meanwhile.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    // flock needs no write access, so a lock file that may only be read still serves.
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    fd_ = fd;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TProfileFile::kLockWaitMs);
    for (;;) {
      // Asking without waiting, every 5 ms, lets the deadline end the wait; a blocking flock could
      // last without limit.
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return;  // no locks on this file system
      // The descriptor is closed by hand before the throw, because the destructor does not run for
      // an object whose constructor throws.
      if (std::chrono::steady_clock::now() > deadline) {
        ::close(fd_);
        fd_ = -1;
        throw TFileError(iniPath + "\r" + "に書き込めません。ほかのルモラが設定ファイルを使い続けています。", EWOULDBLOCK);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~TLockFile() {
    // The lock file itself stays: if it were removed, one copy could lock the old file while
    // another locks a new one of the same name.
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace

// ---------------------------------------------------------------------------

TProfileText::TProfileText(std::string text) : text_(std::move(text)) {
  // Offsets are 32 bits: far beyond any settings file the reader accepts.
  if (text_.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::length_error("settings text too long");
  // The part must be a view into text_. Offsets, unlike pointers, stay right when the object is
  // moved or copied.
  auto span = [&](std::string_view part) {
    return Span{static_cast<std::uint32_t>(part.data() - text_.data()), static_cast<std::uint32_t>(part.size())};
  };
  std::int64_t current = -1;  // the header the lines belong to
  std::size_t pos = 0;
  while (pos < text_.size()) {
    const std::size_t nl = text_.find('\n', pos);
    const std::size_t contentEnd = nl == std::string::npos ? text_.size() : nl;
    const std::size_t lineEnd = nl == std::string::npos ? text_.size() : nl + 1;
    const std::string_view line(text_.data() + pos, contentEnd - pos);
    const std::string_view t = Trim(line);
    const auto end = static_cast<std::uint32_t>(lineEnd);
    if (line.size() > kLineLimit) {
      // An overlong line is not read, but it still moves the section's end, so that new keys go
      // below it.
      if (current >= 0) sections_[static_cast<std::size_t>(current)].end = end;
    } else if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string_view::npos) {
      // The name ends at the first "]" and the rest of the line is ignored. The 0 is a placeholder
      // for canonical until the headers are merged below.
      sections_.push_back({span(Trim(t.substr(1, t.find(']') - 1))), 0, end});
      current = static_cast<std::int64_t>(sections_.size() - 1);
    } else if (current >= 0 && !t.empty()) {
      // Blank lines do not move the end, so a new key goes above the gap before the next header:
      // in "[A]\nx=1\n\n[B]" section A ends at 8, right after x=1.
      sections_[static_cast<std::size_t>(current)].end = end;
      // The first "=" parts the line: "a=b=c" is key "a" with value "b=c". Comments and lines
      // without "=" make no entry, but Apply copies them.
      const std::size_t eq = t.find('=');
      if (t.front() != ';' && eq != std::string_view::npos) {
        entries_.push_back({static_cast<std::uint32_t>(current), span(Trim(t.substr(0, eq))),
                            span(Trim(t.substr(eq + 1))), static_cast<std::uint32_t>(pos), end});
      }
    }
    pos = lineEnd;
  }

  // Headers of one name make one section, named by its first header; it ends
  // where its last header's lines end.
  std::vector<std::uint32_t> headers(sections_.size());
  for (std::uint32_t i = 0; i < headers.size(); ++i) headers[i] = i;
  // The stable sort keeps headers of one name in file order, so the first of each run is the first
  // in the file. For headers A, B, a the order is 0, 2, 1; header 2 takes canonical 0 and passes
  // its end on to A.
  std::stable_sort(headers.begin(), headers.end(), [&](std::uint32_t a, std::uint32_t b) {
    return CompareNoCase(View(sections_[a].name), View(sections_[b].name)) < 0;
  });
  for (std::size_t i = 0; i < headers.size(); ++i) {
    Section& s = sections_[headers[i]];
    if (i > 0 && CompareNoCase(View(s.name), View(sections_[headers[i - 1]].name)) == 0) {
      s.canonical = sections_[headers[i - 1]].canonical;
      Section& first = sections_[s.canonical];
      first.end = std::max(first.end, s.end);
    } else {
      s.canonical = headers[i];
      sectionOrder_.push_back(headers[i]);
    }
  }
  // This must come before the sort below, which orders by section: keys under a repeated header
  // then stand with those of the first.
  for (Entry& e : entries_) e.section = sections_[e.section].canonical;
  entryOrder_.resize(entries_.size());
  for (std::uint32_t i = 0; i < entryOrder_.size(); ++i) entryOrder_[i] = i;
  // Stable again, so of a key given twice the first in the file comes first, and that is the one
  // FindEntry finds.
  std::stable_sort(entryOrder_.begin(), entryOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (entries_[a].section != entries_[b].section) return entries_[a].section < entries_[b].section;
    return CompareNoCase(View(entries_[a].key), View(entries_[b].key)) < 0;
  });
}

std::optional<std::uint32_t> TProfileText::FindSection(std::string_view name) const {
  const auto it = std::lower_bound(sectionOrder_.begin(), sectionOrder_.end(), name, [&](std::uint32_t s, std::string_view n) {
    return CompareNoCase(View(sections_[s].name), n) < 0;
  });
  if (it == sectionOrder_.end() || CompareNoCase(View(sections_[*it].name), name) != 0) return std::nullopt;
  return *it;
}

// Returns null when the key is missing. Otherwise the pointer leads into entries_ and is good only
// while this object is not replaced.
const TProfileText::Entry* TProfileText::FindEntry(std::uint32_t section, std::string_view key) const {
  const auto it = std::lower_bound(entryOrder_.begin(), entryOrder_.end(), key, [&](std::uint32_t e, std::string_view k) {
    if (entries_[e].section != section) return entries_[e].section < section;
    return CompareNoCase(View(entries_[e].key), k) < 0;
  });
  if (it == entryOrder_.end() || entries_[*it].section != section || CompareNoCase(View(entries_[*it].key), key) != 0) {
    return nullptr;
  }
  return &entries_[*it];
}

std::optional<std::string> TProfileText::Read(std::string_view section, std::string_view key) const {
  const auto s = FindSection(section);
  if (!s) return std::nullopt;
  const Entry* e = FindEntry(*s, key);
  if (!e) return std::nullopt;
  std::string_view v = TakeCodePoints(View(e->value), kReadLimit);
  // One pair of quotes is taken off, and a lone quote is no pair. A key with nothing after "="
  // gives "", unlike a missing key, which gives no value.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

std::vector<std::string> TProfileText::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto s = FindSection(section);
  if (!s) return keys;
  for (const Entry& e : entries_) {
    if (e.section == *s) keys.emplace_back(View(e.key));
  }
  return keys;
}

std::string TProfileText::Apply(const std::vector<TProfileChange>& changes) const {
  // One pending change per key, the last change of it winning; the key keeps
  // the spelling it was last written with.
  struct Pending {
    std::string section, key;
    std::optional<std::string> value;
    std::optional<std::uint32_t> sectionIndex;
    const Entry* existing = nullptr;
  };
  std::vector<Pending> pending;
  for (const TProfileChange& c : changes) {
    const std::string section = OneLine(c.section, kLineLimit / 4);
    const std::string key = OneLine(c.key, kLineLimit / 4);
    auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
      return CompareNoCase(p.section, section) == 0 && CompareNoCase(p.key, key) == 0;
    });
    if (it == pending.end()) {
      Pending p{section, key, std::nullopt, FindSection(section), nullptr};
      if (p.sectionIndex) p.existing = FindEntry(*p.sectionIndex, key);
      pending.push_back(std::move(p));
      it = pending.end() - 1;
    }
    it->key = key;
    // Key, "=" and value together fit in kLineLimit, since a longer line would be skipped when the
    // file is read. The key takes at most a quarter of the limit, so the subtraction cannot go
    // below zero.
    it->value = c.value ? std::optional<std::string>(OneLine(*c.value, kLineLimit - key.size() - 1)) : std::nullopt;
  }

  struct Edit {
    std::uint32_t begin, end;
    std::size_t order;
    std::string lines;
  };
  std::vector<Edit> edits;
  std::vector<const Pending*> newSections;  // the first change of each section not in the text
  for (const Pending& p : pending) {
    // Three cases: replace the key's line, or drop it when there is no value; insert at the
    // section's end; start a new section. Deleting a key the text lacks matches none of them and
    // makes no edit.
    if (p.existing) {
      edits.push_back({p.existing->lineBegin, p.existing->lineEnd, edits.size(), p.value ? p.key + "=" + *p.value + "\n" : ""});
    } else if (p.value && p.sectionIndex) {
      const std::uint32_t at = sections_[*p.sectionIndex].end;
      edits.push_back({at, at, edits.size(), p.key + "=" + *p.value + "\n"});
    } else if (p.value) {
      const bool known = std::any_of(newSections.begin(), newSections.end(),
                                     [&](const Pending* q) { return CompareNoCase(q->section, p.section) == 0; });
      if (!known) newSections.push_back(&p);
    }
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    if (a.begin != b.begin) return a.begin < b.begin;
    if (a.end != b.end) return a.end < b.end;  // an insertion before the line that starts there
    // New keys of one section share one place; order keeps them as they were first changed.
    return a.order < b.order;
  });

  std::string out;
  out.reserve(text_.size() + 64 * (pending.size() + 1));
  auto startLine = [&] {
    // Without this, a last line lacking its line feed would run into the next: "[A]\nx=1" with y=2
    // added at 7 becomes "[A]\nx=1\ny=2\n".
    if (!out.empty() && out.back() != '\n') out += '\n';
  };
  std::size_t pos = 0;
  for (const Edit& e : edits) {
    // The edits are sorted and do not overlap, as a key's line is edited once and an insertion
    // covers no bytes, so e.begin is never below pos.
    out.append(text_, pos, e.begin - pos);
    pos = e.end;
    if (!e.lines.empty()) {
      startLine();
      out += e.lines;
    }
  }
  out.append(text_, pos, std::string::npos);
  for (const Pending* first : newSections) {
    startLine();
    if (!LastLineBlank(out)) out += '\n';
    out += "[" + first->section + "]\n";
    // newSections holds just the first change of a section; this pass gathers the rest under the
    // same header.
    for (const Pending& p : pending) {
      if (!p.existing && p.value && CompareNoCase(p.section, first->section) == 0) out += p.key + "=" + *p.value + "\n";
    }
  }
  startLine();
  return out;
}

// ---------------------------------------------------------------------------

std::optional<long long> ParseProfileInteger(const std::string& text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  long long v = 0;
  int base = 10;
  bool negative = false;
  // The sign and "0x" are taken off here because from_chars accepts neither "+" nor a prefix:
  // "-0x10" leaves "10", which is 16 in base 16, and the result is -16.
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole text has to be a number within range: "12px" gives nothing, and ReadInteger then
  // falls back to its default.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

void TProfileFile::setPath(std::string path) {
  path_ = std::move(path);
  stamp_.reset();
  parsed_ = TProfileText();
}

bool TProfileFile::Exists() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Device and inode reveal a file that was replaced, size and modification time one that was
// changed in place.
TProfileFile::Stamp TProfileFile::StampOf(const struct stat& st) {
  return Stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
               static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
               static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

TProfileFile::TState TProfileFile::State() const {
  Current();
  return state_;
}

const TProfileText& TProfileFile::Current() const {
  // Leaves an empty text and no stamp, so readers get their defaults and the next call tries the
  // file again.
  auto give = [&](TState state, int error) -> const TProfileText& {
    state_ = state;
    error_ = error;
    problem_ = state == TState::Unreadable ? ReadProblem(path_, error) : std::string();
    stamp_.reset();
    parsed_ = TProfileText();
    return parsed_;
  };
  auto missingOr = [&](int error) -> const TProfileText& {
    // These two errors mean there is no file, and Update may create it. Another, such as EACCES,
    // may hide a file with settings, and Update then refuses to write.
    return give(error == ENOENT || error == ENOTDIR ? TState::Missing : TState::Unreadable, error);
  };

  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return missingOr(errno);
  if (S_ISDIR(st.st_mode)) return give(TState::Unreadable, EISDIR);
  if (!S_ISREG(st.st_mode)) return give(TState::Unreadable, ENODEV);
  if (stamp_ && *stamp_ == StampOf(st)) return parsed_;
  if (static_cast<std::uint64_t>(st.st_size) > kSizeLimit) return give(TState::Unreadable, EFBIG);

  // The stamp is taken before reading: a change made while we read shows as a
  // new stamp next time.
  const Stamp stamp = StampOf(st);
  std::string text;
  try {
    std::uint64_t size = 0;
    // One byte over the limit is asked for, so a file that grew after stat is still caught by the
    // size check below.
    text = ReadFileHead(path_, kSizeLimit + 1, size);
  } catch (const TFileError& e) {
    return missingOr(e.error());
  }
  if (text.size() > kSizeLimit) return give(TState::Unreadable, EFBIG);
  // With the byte-order mark left in, a header in the first line would not start with "[" and its
  // section would be lost.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  parsed_ = TProfileText(std::move(text));
  stamp_ = stamp;
  state_ = TState::Readable;
  error_ = 0;
  problem_.clear();
  return parsed_;
}

std::optional<std::string> TProfileFile::Lookup(const std::string& text, const std::string& section,
                                                const std::string& key) {
  return TProfileText(text).Read(section, key);
}

std::optional<std::string> TProfileFile::Read(const std::string& section, const std::string& key) const {
  return Current().Read(section, key);
}

std::string TProfileFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
  auto v = Read(section, key);
  return v ? *v : def;
}

long long TProfileFile::ReadInteger(const std::string& section, const std::string& key, long long def) const {
  const auto v = Read(section, key);
  if (!v) return def;
  const auto n = ParseProfileInteger(*v);
  return n ? *n : def;
}

bool TProfileFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // A number other than 0 is true; a text such as "yes" is no number and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> TProfileFile::ReadKeys(const std::string& section) const { return Current().Keys(section); }

void TProfileFile::TBatch::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  changes_.push_back({section, key, value});
}
void TProfileFile::TBatch::WriteInteger(const std::string& section, const std::string& key, long long value) {
  changes_.push_back({section, key, std::to_string(value)});
}
void TProfileFile::TBatch::WriteBool(const std::string& section, const std::string& key, bool value) {
  changes_.push_back({section, key, std::string(value ? "1" : "0")});
}
void TProfileFile::TBatch::DeleteKey(const std::string& section, const std::string& key) {
  // No value means deletion in Apply, whereas an empty string would be written as "key=".
  changes_.push_back({section, key, std::nullopt});
}

void TProfileFile::Write(const TBatch& batch) {
  if (batch.changes_.empty()) return;
  Update([&](const TProfileText&) { return batch; });
}

void TProfileFile::Update(const std::function<TBatch(const TProfileText& current)>& change) {
  // The lock must be held before Current reads, or a change another copy makes in between would be
  // lost. The change function must not call Write or Update for this file: the second lock would
  // wait for the first and then throw.
  const TLockFile lock(path_ + ".lock", path_);
  const TProfileText& current = Current();
  // A file we could not read is never replaced by what little we know of it.
  if (state_ == TState::Unreadable) throw TFileError(problem_, error_);
  const TBatch batch = change(current);
  if (batch.changes_.empty()) return;
  std::string text = current.Apply(batch.changes_);
  // Current would refuse a file over this limit, so none is written.
  if (text.size() > kSizeLimit) {
    throw TFileError(path_ + "\r" + "を保存できませんでした。設定ファイルとしては大きすぎます。", EFBIG);
  }
  WriteWholeFile(path_, text);
  // What we wrote is what the file now holds: no need to read it back.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    stamp_ = StampOf(st);
    // Only now is parsed_ replaced; current refers to it and no longer shows the old text from
    // here on.
    parsed_ = TProfileText(std::move(text));
    state_ = TState::Readable;
  } else {
    stamp_.reset();
  }
}

void TProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Each such call locks, reads and writes the file by itself; several values belong in one
  // TBatch.
  TBatch b;
  b.WriteString(section, key, value);
  Write(b);
}
void TProfileFile::WriteInteger(const std::string& section, const std::string& key, long long value) {
  TBatch b;
  b.WriteInteger(section, key, value);
  Write(b);
}
void TProfileFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  TBatch b;
  b.WriteBool(section, key, value);
  Write(b);
}
void TProfileFile::DeleteKey(const std::string& section, const std::string& key) {
  TBatch b;
  b.DeleteKey(section, key);
  Write(b);
}

}  // namespace lumora
