/*
 * Turns a text dictionary into one binary index image and answers word lookups from it. Open first
 * tries a kept index file whose header must match the dictionary's size, time, inode and path;
 * failing that, BuildImage parses the text, sorts the keys and lays out the image, which is
 * written out for next time and served from memory. Lookups run a binary search over the sorted
 * keys, then fetch entry texts by offset. TEdictTopic puts a conversation on top of this: pokes
 * store the format and the word, and a later request does the search, so the pokes have to come
 * first.
 */
#include "core/langtools/edict.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/document/marlfileunit.h"
#include "core/text/trim.h"

namespace lumora {

namespace {

// Longer keys are dropped, both in GlossKey and in addKey. The limit also keeps a key's length
// well inside the 16-bit len of TKeyRec.
constexpr std::size_t kMaxKeyBytes = 120;

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece, so
// callers skip empties themselves. The pieces are views into s and live no longer than its text.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return out;
    start = p + 1;
  }
}

// "勉強(P)" → "勉強"; tells whether a (P) was among the marks.
std::string StripFormMarks(std::string_view form, bool& common) {
  // Marks come off from the right, one per pass: "勉強(ik)(P)" loses "(P)", which sets common, then
  // "(ik)". A form that is nothing but a parenthesis (open == 0) is kept whole. common is set but
  // not cleared here, so one flag can collect the marks of several forms.
  form = TrimBlanks(form);
  while (!form.empty() && form.back() == ')') {
    const std::size_t open = form.rfind('(');
    if (open == std::string_view::npos || open == 0) break;
    if (form.substr(open) == "(P)") common = true;
    form = TrimBlanks(form.substr(0, open));
  }
  return std::string(form);
}

// Accepts "EntL" followed by digits, with an X allowed as the last character, as in
// "EntL1234567X". Such a field is an identifier, and without this test it would be taken for a
// gloss.
bool IsEntryNumber(std::string_view g) {
  if (g.size() < 5 || g.substr(0, 4) != "EntL") return false;
  for (std::size_t i = 4; i < g.size(); ++i) {
    if (!(g[i] >= '0' && g[i] <= '9') && !(i + 1 == g.size() && g[i] == 'X')) return false;
  }
  return true;
}

// The English key of a gloss: without the leading (n,vs) (1) {comp} groups and
// a trailing "(...)" note. "" when nothing usable is left.
std::string_view GlossKey(std::string_view g) {
  // "(n,vs) (1) study (of a subject)" loses its two leading groups, then the trailing note, and
  // leaves "study". The trailing part needs a blank before the parenthesis, so "colour(s)" stays
  // as it is. A leading group that is not closed gives no key at all.
  g = TrimBlanks(g);
  while (!g.empty() && (g.front() == '(' || g.front() == '{')) {
    const std::size_t close = g.find(g.front() == '(' ? ')' : '}');
    if (close == std::string_view::npos) return {};
    g = TrimBlanks(g.substr(close + 1));
  }
  while (!g.empty() && g.back() == ')') {
    const std::size_t open = g.rfind(" (");
    if (open == std::string_view::npos) break;
    g = TrimBlanks(g.substr(0, open));
  }
  if (g.size() > kMaxKeyBytes) return {};
  return g;
}

// Writes the bytes of v as they lie in memory, in this machine's byte order; kEndian in the header
// is what tells a reader that the order differs.
template <typename T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Copies instead of casting the pointer, so p need not be aligned for T. The offsets come from a
// file and may be any number.
template <typename T>
T Get(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

constexpr char kMagic[8] = {'L', 'M', 'E', 'D', 'I', 'C', 'T', '1'};
// Stored in the machine's own order. On a machine of the other order it reads as 0x04030201,
// ReadHeader refuses the file and Open builds a new index.
constexpr std::uint32_t kEndian = 0x01020304;
// Raise this whenever the header, the records or the meaning of their fields change. Kept files of
// another version are then refused and rebuilt instead of being misread.
constexpr std::uint32_t kVersion = 2;

// Written to the file byte for byte, so the order and width of the fields are the file format. The
// Off fields count from the start of the image; entryCount and keyCount count records, while
// pathLen and blobLen count bytes. The src fields identify the dictionary the index was built
// from.
struct THeader {
  char magic[8];
  std::uint32_t endian, version;
  std::uint64_t srcSize;
  std::int64_t srcMtimeNs;
  std::uint64_t srcIno, srcDev;
  std::uint64_t pathOff, pathLen;
  std::uint64_t entriesOff, entryCount;
  std::uint64_t keysOff, keyCount;
  std::uint64_t blobOff, blobLen;
  std::uint32_t form, reserved;
};

// Offsets and lengths of the headword, translation and example texts. They count from the start of
// the blob, not of the image.
struct TEntryRec {
  std::uint32_t wOff, wLen, jOff, jLen, xOff, xLen;
};
// off and len give the key's text in the blob, entry is an index into the entry table, and rank
// orders entries that share a key, lower first.
struct TKeyRec {
  std::uint32_t off, entry;
  std::uint16_t len, rank;
};
// Records are written raw and found by i * sizeof, so padding or a changed field width would alter
// the file layout. A change here calls for a new kVersion.
static_assert(sizeof(TEntryRec) == 24 && sizeof(TKeyRec) == 12);

// What stands for the content of the dictionary file without reading it. The inode and device also
// reveal a file that was replaced by another of equal size and time.
struct TSourceId {
  std::uint64_t size = 0;
  std::int64_t mtimeNs = 0;
  std::uint64_t ino = 0, dev = 0;
  bool operator==(const TSourceId&) const = default;
};

// Follows symbolic links, so the identity is that of the target file. Anything other than a
// regular file is reported as EISDIR. error may be null when the caller has no use for the reason.
std::optional<TSourceId> SourceIdOf(const std::string& path, int* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (error) *error = errno;
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    if (error) *error = EISDIR;
    return std::nullopt;
  }
  return TSourceId{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_dev)};
}

std::uint64_t Fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  // Taken as unsigned char so that bytes from 0x80 up, common in Japanese paths, are not
  // sign-extended into the high bits of h.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

// "勉強 [べんきょう] /(n,vs) study/(P)/EntL1234567X/" gives the headword 勉強, the reading べんきょう, the gloss
// "(n,vs) study" and common set. Without a bracket the whole head is headwords and there are no
// readings. nullopt makes BuildImage count the line as unread.
std::optional<TEdictEntry> ParseEdictLine(std::string_view line) {
  const std::size_t slash = line.find(" /");
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view head = TrimBlanks(line.substr(0, slash));
  std::string_view body = line.substr(slash + 2);
  TEdictEntry e;
  std::string_view kanji = head, kana;
  if (const std::size_t open = head.find(" ["); open != std::string_view::npos) {
    const std::size_t close = head.find(']', open);
    if (close == std::string_view::npos) return std::nullopt;
    kanji = TrimBlanks(head.substr(0, open));
    kana = head.substr(open + 2, close - open - 2);
  }
  // The file's title line starts with an ideographic space ("　？？？").
  if (kanji.empty() || kanji.starts_with("\u3000")) return std::nullopt;
  for (std::string_view f : Split(kanji, ';')) {
    std::string form = StripFormMarks(f, e.common);
    if (!form.empty()) e.headwords.push_back(std::move(form));
  }
  if (!kana.empty()) {
    for (std::string_view f : Split(kana, ';')) {
      std::string form = StripFormMarks(f, e.common);
      if (!form.empty()) e.readings.push_back(std::move(form));
    }
  }
  // The slash that closes the line leaves an empty last piece, which is skipped here along with
  // the entry number. Glosses keep their leading groups for display; GlossKey removes them for the
  // key alone.
  for (std::string_view g : Split(body, '/')) {
    g = TrimBlanks(g);
    if (g.empty() || IsEntryNumber(g)) continue;
    if (g == "(P)") {
      e.common = true;
      continue;
    }
    e.glosses.emplace_back(g);
  }
  if (e.headwords.empty() || e.glosses.empty()) return std::nullopt;
  return e;
}

// The forms go in unaltered, which lets addKey point a headword key into this text instead of
// storing it a second time.
std::string EdictHeadwordText(const TEdictEntry& e) {
  std::string out;
  for (std::size_t i = 0; i < e.headwords.size(); ++i) {
    if (i) out += ';';
    out += e.headwords[i];
  }
  return out;
}

// Gives "[べんきょう] (n,vs) study; diligence". Readings and glosses appear unaltered, so addKey can
// find their keys inside this text as well.
std::string EdictTranslationText(const TEdictEntry& e) {
  std::string out;
  if (!e.readings.empty()) {
    out += '[';
    for (std::size_t i = 0; i < e.readings.size(); ++i) {
      if (i) out += ';';
      out += e.readings[i];
    }
    out += "] ";
  }
  for (std::size_t i = 0; i < e.glosses.size(); ++i) {
    if (i) out += "; ";
    out += e.glosses[i];
  }
  return out;
}

// Expands $w, $j, $x and $l, and the two characters \n into CR LF. Other $ or backslash sequences,
// and one at the very end, are copied as they stand. Inserted field text is not scanned again, so
// a "$w" inside a translation stays literal.
std::string ExpandDictFormat(std::string_view format, const TDictFields& f) {
  std::string out;
  out.reserve(format.size() + f.w.size() + f.j.size() + f.x.size() + f.l.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    if (c == '$' && (next == 'w' || next == 'j' || next == 'x' || next == 'l')) {
      out += next == 'w' ? f.w : next == 'j' ? f.j : next == 'x' ? f.x : f.l;
      ++i;
    } else if (c == '\\' && next == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The hash of the full path keeps dictionaries of the same name in different folders apart. When
// the path cannot be resolved the given one is hashed. Should two paths still share a name,
// Describes compares the stored path and turns the wrong index away.
std::string EdictIndexFileName(const std::string& dictPath) {
  std::error_code ec;
  const std::string canonical = std::filesystem::weakly_canonical(dictPath, ec).string();
  const std::string& key = ec ? dictPath : canonical;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  std::string base = std::filesystem::path(dictPath).filename().string();
  if (base.empty()) base = "dictionary";
  return base + "-" + hex + ".idx";
}

// The index: an image of header, path, entry table, sorted key table and the
// text they point into, either built in memory or mapped from the kept file.
// Every record read is checked against the image, so a damaged file gives
// empty answers, never a read outside it.
class TEdictIndex {
 public:
  ~TEdictIndex() {
    if (map_) ::munmap(const_cast<char*>(data_), size_);
  }

  static std::unique_ptr<TEdictIndex> FromImage(std::string image) {
    auto idx = std::unique_ptr<TEdictIndex>(new TEdictIndex);
    idx->own_ = std::move(image);
    // Taken after the move, since data_ has to point into the object's own buffer. own_ must not
    // be changed from here on.
    idx->data_ = idx->own_.data();
    idx->size_ = idx->own_.size();
    if (!idx->ReadHeader()) return nullptr;
    return idx;
  }

  static std::unique_ptr<TEdictIndex> MapFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // The size test comes before mmap: an empty file cannot be mapped, and ReadHeader needs a full
    // header. Each failure returns nullptr, which Open answers with a rebuild.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < static_cast<off_t>(sizeof(THeader))) {
      ::close(fd);
      return nullptr;
    }
    // The mapping stays valid after the descriptor is closed.
    void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return nullptr;
    auto idx = std::unique_ptr<TEdictIndex>(new TEdictIndex);
    idx->data_ = static_cast<const char*>(p);
    idx->size_ = static_cast<std::size_t>(st.st_size);
    // Set before ReadHeader, so that the destructor unmaps the file when the header is refused.
    idx->map_ = true;
    if (!idx->ReadHeader()) return nullptr;
    return idx;
  }

  // A difference in any of these means the index is out of date. Even a touch that changes nothing
  // but the time leads to a rebuild.
  bool Describes(const std::string& canonicalPath, const TSourceId& id) const {
    return h_.srcSize == id.size && h_.srcMtimeNs == id.mtimeNs && h_.srcIno == id.ino && h_.srcDev == id.dev &&
           std::string_view(data_ + h_.pathOff, h_.pathLen) == canonicalPath;
  }

  std::size_t EntryCount() const { return h_.entryCount; }
  // The numbers must match those BuildImage writes into h.form; an unknown number counts as EDICT.
  TDictForm Form() const {
    return h_.form == 1 ? TDictForm::Eijiro : h_.form == 2 ? TDictForm::PdicLine : TDictForm::Edict;
  }
  std::size_t KeyCount() const { return h_.keyCount; }

  std::string_view Blob(std::uint64_t off, std::uint64_t len) const {
    // Written as a subtraction because off + len could wrap around. With blobLen 100, off 90 and
    // len 20, 20 > 10 gives an empty view.
    if (off > h_.blobLen || len > h_.blobLen - off) return {};
    return std::string_view(data_ + h_.blobOff + off, len);
  }
  // No range check here: i must be below EntryCount(), which Headword, Translation and Example
  // test first. Key() likewise needs i below KeyCount().
  TEntryRec Entry(std::uint64_t i) const { return Get<TEntryRec>(data_ + h_.entriesOff + i * sizeof(TEntryRec)); }
  TKeyRec Key(std::uint64_t i) const { return Get<TKeyRec>(data_ + h_.keysOff + i * sizeof(TKeyRec)); }
  std::string_view KeyText(std::uint64_t i) const {
    const TKeyRec k = Key(i);
    return Blob(k.off, k.len);
  }

 private:
  TEdictIndex() = default;

  bool ReadHeader() {
    if (size_ < sizeof(THeader)) return false;
    h_ = Get<THeader>(data_);
    if (std::memcmp(h_.magic, kMagic, sizeof kMagic) != 0 || h_.endian != kEndian || h_.version != kVersion)
      return false;
    // Dividing avoids the overflow that count * unit could have. With size_ 1000, off 900 and
    // 24-byte records, at most 100 / 24 = 4 entries fit. Entry, Key and Describes rely on these
    // tests for staying inside the image.
    auto fits = [&](std::uint64_t off, std::uint64_t count, std::uint64_t unit) {
      return off <= size_ && count <= (size_ - off) / unit;
    };
    return fits(h_.pathOff, h_.pathLen, 1) && fits(h_.entriesOff, h_.entryCount, sizeof(TEntryRec)) &&
           fits(h_.keysOff, h_.keyCount, sizeof(TKeyRec)) && fits(h_.blobOff, h_.blobLen, 1) &&
           h_.blobLen <= UINT32_MAX;
  }

  std::string own_;
  // Points either into own_ or at the mapping; map_ tells which, and so whether the destructor has
  // to unmap.
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool map_ = false;
  THeader h_{};
};

namespace {

// How many of the first non-blank lines tell the form of a file.
constexpr std::size_t kFormSampleLines = 200;

// Reads the dictionary and lays out the index image.
std::optional<std::string> BuildImage(const std::string& dictPath, const std::string& canonicalPath,
                                      const TSourceId& id, const std::function<void(int)>& progress,
                                      const std::atomic<bool>* stop, std::string& error) {
  TMarlFileUnit unit;
  try {
    unit.OpenLineReader(dictPath);
  } catch (const TFileError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (unit.CodeKind == TCodeKind::Binary) {
    error = dictPath + "\r" + "は壊れているか，テキストの辞書ではありません（制御文字を含んでいます）。";
    return std::nullopt;
  }
  // The form is told by the first lines, which are then read again as entries.
  std::vector<std::string> head;
  // Blank lines are dropped from the sample, which loses nothing because take skips them anyway.
  while (!unit.AtEndOfFile() && head.size() < kFormSampleLines) {
    std::string line = unit.ReadLine();
    if (!TrimBlanks(line).empty()) head.push_back(std::move(line));
  }
  const auto form = DetectDictForm(std::vector<std::string_view>(head.begin(), head.end()));
  if (!form) {
    error = dictPath + "\r" + "は辞書ではありません（EDICT，英辞郎テキスト，PDIC 1行テキストのどの形式でもありません）。";
    return std::nullopt;
  }
  std::string blob;
  std::vector<TEntryRec> entries;
  struct TKeyBuild {
    std::uint32_t off, entry;
    std::uint16_t len, rank;
  };
  std::vector<TKeyBuild> keys;
  // Room enough for the text of the whole file once decoded.
  blob.reserve(static_cast<std::size_t>(id.size + id.size / 4));
  std::uint64_t consumed = 0;
  int lastPercent = -1;
  // Needs the entry's text to be in the blob already, hence rec. A key found there costs no extra
  // text: with "to study" at offset 100, the key "study" gets offset 103. Any occurrence will do,
  // since lookups compare bytes alone. Other keys are appended to the blob.
  auto addKey = [&](std::string_view key, std::uint32_t entry, unsigned rank, const TEntryRec& rec) {
    key = TrimBlanks(key);
    if (key.empty() || key.size() > kMaxKeyBytes) return;
    // Most keys are already in the entry's text; point there rather than copy.
    const std::string_view text(blob.data() + rec.wOff, rec.wLen + rec.jLen);
    std::size_t at = text.find(key);
    std::uint32_t off;
    if (at != std::string_view::npos) {
      off = rec.wOff + static_cast<std::uint32_t>(at);
    } else {
      off = static_cast<std::uint32_t>(blob.size());
      blob += key;
    }
    keys.push_back({off, entry, static_cast<std::uint16_t>(key.size()), static_cast<std::uint16_t>(rank)});
  };
  bool full = false;
  // w, j and x follow each other in the text; the caller adds the keys.
  auto addEntry = [&](std::string_view w, std::string_view j, std::string_view x) -> std::optional<TEntryRec> {
    // Offsets in the records are 32-bit. The extra 120 * 64 = 7680 bytes leave room for keys that
    // addKey appends after the entry. When the limit is reached, reading stops and the entries so
    // far make up the index.
    if (blob.size() + w.size() + j.size() + x.size() + kMaxKeyBytes * 64 > UINT32_MAX) {
      full = true;
      return std::nullopt;
    }
    TEntryRec rec{static_cast<std::uint32_t>(blob.size()), static_cast<std::uint32_t>(w.size()), 0,
                  static_cast<std::uint32_t>(j.size()), 0, static_cast<std::uint32_t>(x.size())};
    blob += w;
    rec.jOff = static_cast<std::uint32_t>(blob.size());
    blob += j;
    rec.xOff = static_cast<std::uint32_t>(blob.size());
    blob += x;
    entries.push_back(rec);
    return rec;
  };
  // EIJIRO gives a headword several lines in a row; they make one entry.
  struct TPending {
    std::string w, j, x;
    bool open = false;
  } pending;
  auto flush = [&] {
    if (!pending.open) return;
    pending.open = false;
    // Taken before addEntry, because it is the index the new record is about to get.
    const auto entry = static_cast<std::uint32_t>(entries.size());
    if (const auto rec = addEntry(pending.w, pending.j, pending.x)) addKey(pending.w, entry, 0, *rec);
  };
  // lines counts non-blank lines, so firstUnread and nulLine are positions among those, starting
  // at 1, with 0 meaning none. Exactly half the lines may be unreadable: 5 of 10 pass, 6 do not.
  std::uint64_t lines = 0, unread = 0, firstUnread = 0, nulLine = 0;
  auto take = [&](const std::string& line) {
    if (TrimBlanks(line).empty()) return;
    ++lines;
    // No text dictionary holds NUL: such a file was overwritten or is no text.
    if (line.find('\0') != std::string::npos) {
      if (!nulLine) nulLine = lines;
      return;
    }
    if (*form == TDictForm::Edict) {
      const auto parsed = ParseEdictLine(line);
      if (!parsed) {
        ++unread;
        if (!firstUnread) firstUnread = lines;
        return;
      }
      const std::string w = EdictHeadwordText(*parsed);
      const std::string j = EdictTranslationText(*parsed);
      const auto entry = static_cast<std::uint32_t>(entries.size());
      const auto rec = addEntry(w, j, {});
      if (!rec) return;
      // Ranks put headwords (0 or 500) before readings (1000 or 1500) and glosses (from 2000 or
      // 2500), with common words first within each kind. The third gloss of a common entry gets
      // 2002, that of another 2502. Capping g at 499 keeps common glosses at 2499 or below, so the
      // bands do not overlap.
      const unsigned common = parsed->common ? 0 : 500;
      for (const auto& hw : parsed->headwords) addKey(hw, entry, 0 + common, *rec);
      for (const auto& r : parsed->readings) addKey(r, entry, 1000 + common, *rec);
      for (std::size_t g = 0; g < parsed->glosses.size(); ++g) {
        const std::string_view key = GlossKey(parsed->glosses[g]);
        const unsigned rank = 2000 + common + static_cast<unsigned>(std::min<std::size_t>(g, 499));
        addKey(key, entry, rank, *rec);
        // Files "to study" under "study" too, at the same rank, so a verb is found without its
        // "to".
        if (key.size() > 3 && key.substr(0, 3) == "to ") addKey(key.substr(3), entry, rank, *rec);
      }
      return;
    }
    const auto parsed = *form == TDictForm::Eijiro ? ParseEijiroLine(line) : ParsePdicLine(line);
    if (!parsed) {
      ++unread;
      if (!firstUnread) firstUnread = lines;
      return;
    }
    // Lines join when they follow each other with the same headword; the same headword further
    // down starts another entry. The flush has to come before pending is overwritten, or the
    // previous entry would be lost.
    if (!pending.open || pending.w != parsed->headword) {
      flush();
      pending.w = parsed->headword;
      pending.j.clear();
      pending.x.clear();
      pending.open = true;
    }
    if (!parsed->translation.empty()) {
      if (!pending.j.empty()) pending.j += "\r\n";
      pending.j += parsed->translation;
    }
    for (const std::string& x : parsed->examples) {
      if (!pending.x.empty()) pending.x += "\r\n";
      pending.x += x;
    }
  };
  std::size_t headAt = 0;
  while ((headAt < head.size() || !unit.AtEndOfFile()) && !full) {
    // Checked once per line, so a stop takes effect while reading but not during the sort. Relaxed
    // order is enough because the flag guards no other data.
    if (stop && stop->load(std::memory_order_relaxed)) {
      error = "辞書の索引作りを中断しました。";
      return std::nullopt;
    }
    // The sampled lines were already taken from the reader, so they are used up first and the file
    // continues behind them.
    const std::string line = headAt < head.size() ? std::move(head[headAt++]) : unit.ReadLine();
    consumed += line.size() + 1;
    if (progress) {
      // Decoded text runs about a fifth longer than the bytes of a Japanese code.
      const int percent = static_cast<int>(std::min<std::uint64_t>(95, consumed * 100 / (id.size + id.size / 5 + 1)));
      if (percent != lastPercent) progress(lastPercent = percent);
    }
    take(line);
  }
  // The last headword has no following line to push it out, so it is stored here, before the
  // entries are counted and the keys sorted.
  flush();
  unit.CloseLineReader();
  if (nulLine) {
    error = dictPath + "\r" + "は壊れているか，テキストの辞書ではありません（制御文字を含んでいます）。" + "\r" + "NUL: " +
            std::to_string(nulLine);
    return std::nullopt;
  }
  // A file most of whose lines cannot be read is damaged or not a dictionary:
  // answering from the few lines that happen to parse would mislead.
  if (entries.empty() || unread * 2 > lines) {
    // The figures on a line of their own, so that the sentences above them
    // stay fixed texts.
    error = dictPath + "\r" + "は辞書として読めません。ファイルが壊れていないか確かめてください。" + "\r" + DictFormName(*form) +
            "として読めない行 " + std::to_string(unread) + "/" + std::to_string(lines) + "，最初の読めない行 " +
            std::to_string(firstUnread);
    return std::nullopt;
  }
  // Makes the view afresh from offsets. The blob no longer changes from here on, so offsets and
  // text stay in step through the sort and the copy.
  auto keyText = [&](const TKeyBuild& k) { return std::string_view(blob.data() + k.off, k.len); };
  // The text order must be the one Find uses in its binary search, or keys would be missed. Rank
  // and then entry number settle the order of answers under one key.
  std::sort(keys.begin(), keys.end(), [&](const TKeyBuild& a, const TKeyBuild& b) {
    const int c = keyText(a).compare(keyText(b));
    if (c != 0) return c < 0;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.entry < b.entry;
  });
  // The same entry under the same key twice (two glosses alike) is kept once.
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [&](const TKeyBuild& a, const TKeyBuild& b) {
                           return a.entry == b.entry && keyText(a) == keyText(b);
                         }),
             keys.end());
  if (progress) progress(97);

  THeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.endian = kEndian;
  h.version = kVersion;
  h.srcSize = id.size;
  h.srcMtimeNs = id.mtimeNs;
  h.srcIno = id.ino;
  h.srcDev = id.dev;
  // Rounds up to a multiple of 8: with the 120-byte header and a 30-byte path, the entry table
  // starts at 152 instead of 150.
  auto align8 = [](std::uint64_t v) { return (v + 7) & ~std::uint64_t{7}; };
  h.pathOff = sizeof(THeader);
  h.pathLen = canonicalPath.size();
  h.entriesOff = align8(h.pathOff + h.pathLen);
  h.entryCount = entries.size();
  h.keysOff = align8(h.entriesOff + entries.size() * sizeof(TEntryRec));
  h.keyCount = keys.size();
  h.blobOff = align8(h.keysOff + keys.size() * sizeof(TKeyRec));
  h.blobLen = blob.size();
  h.form = *form == TDictForm::Eijiro ? 1 : *form == TDictForm::PdicLine ? 2 : 0;
  std::string image;
  image.reserve(h.blobOff + blob.size());
  // The parts go in at the offsets computed above, in the same order; each resize pads with zero
  // bytes up to the next one. A part added or moved needs both places changed.
  Put(image, h);
  image += canonicalPath;
  image.resize(h.entriesOff, '\0');
  for (const auto& e : entries) Put(image, e);
  image.resize(h.keysOff, '\0');
  for (const auto& k : keys) Put(image, TKeyRec{k.off, k.entry, k.len, k.rank});
  image.resize(h.blobOff, '\0');
  image += blob;
  return image;
}

}  // namespace

TEdictDictionary::TEdictDictionary() = default;
TEdictDictionary::~TEdictDictionary() = default;

// On failure dictionary stays null and error holds the reason. The file's identity is taken before
// reading, so if the dictionary changes during the build, the kept index no longer matches and the
// next Open rebuilds it.
TEdictDictionary::TOpenResult TEdictDictionary::Open(const std::string& dictPath, const std::string& indexFolder,
                                                     const std::function<void(int)>& progress,
                                                     const std::atomic<bool>* stop) {
  TOpenResult result;
  int err = 0;
  const auto id = SourceIdOf(dictPath, &err);
  if (!id) {
    result.error = dictPath + "\r" + "を開けませんでした。" + SystemErrorText(err);
    return result;
  }
  if (id->size > kMaxDictionaryBytes) {
    result.error = dictPath + "\r" + "は辞書として大きすぎます。";
    return result;
  }
  std::error_code ec;
  std::string canonical = std::filesystem::weakly_canonical(dictPath, ec).string();
  // The same fallback as in EdictIndexFileName, and IndexIsCurrent repeats it. The three must
  // agree, or a kept index would not be recognised again.
  if (ec) canonical = dictPath;
  std::string indexPath;
  if (!indexFolder.empty()) {
    indexPath = indexFolder;
    if (indexPath.back() != '/') indexPath += '/';
    indexPath += EdictIndexFileName(dictPath);
  }
  auto dict = std::shared_ptr<TEdictDictionary>(new TEdictDictionary);
  // An empty indexFolder leaves indexPath empty: no index is then looked for or written, and the
  // image lives in memory.
  if (!indexPath.empty()) {
    auto kept = TEdictIndex::MapFile(indexPath);
    if (kept && kept->Describes(canonical, *id)) {
      dict->index_ = std::move(kept);
      result.dictionary = std::move(dict);
      result.indexPath = indexPath;
      return result;
    }
  }
  auto image = BuildImage(dictPath, canonical, *id, progress, stop, result.error);
  if (!image) return result;
  if (!indexPath.empty()) {
    // An index that cannot be kept still serves this run.
    try {
      std::filesystem::create_directories(indexFolder, ec);
      WriteWholeFile(indexPath, *image);
      // Reached once the write has succeeded, so an empty indexPath in the result tells that
      // nothing was kept.
      result.indexPath = indexPath;
    } catch (const TFileError&) {
    }
  }
  // Moves the image away, so this has to follow the write above.
  dict->index_ = TEdictIndex::FromImage(std::move(*image));
  if (progress) progress(100);
  result.rebuilt = true;
  result.dictionary = std::move(dict);
  return result;
}

// Makes the same checks as Open but builds nothing, which tells a caller beforehand whether Open
// would have to read the whole dictionary.
bool TEdictDictionary::IndexIsCurrent(const std::string& dictPath, const std::string& indexFolder) {
  if (indexFolder.empty()) return false;
  const auto id = SourceIdOf(dictPath, nullptr);
  if (!id) return false;
  std::error_code ec;
  std::string canonical = std::filesystem::weakly_canonical(dictPath, ec).string();
  if (ec) canonical = dictPath;
  std::string indexPath = indexFolder;
  if (indexPath.back() != '/') indexPath += '/';
  const auto kept = TEdictIndex::MapFile(indexPath + EdictIndexFileName(dictPath));
  return kept && kept->Describes(canonical, *id);
}

// Checks the header but not whether the image matches a dictionary file, since no source is named.
// Returns null when the header is refused.
std::shared_ptr<TEdictDictionary> TEdictDictionary::FromIndexImage(std::string image) {
  auto index = TEdictIndex::FromImage(std::move(image));
  if (!index) return nullptr;
  auto dict = std::shared_ptr<TEdictDictionary>(new TEdictDictionary);
  dict->index_ = std::move(index);
  return dict;
}

std::size_t TEdictDictionary::EntryCount() const { return index_->EntryCount(); }

std::vector<std::uint32_t> TEdictDictionary::Find(std::string_view key, bool forward) const {
  std::vector<std::uint32_t> found;
  // An empty key is a prefix of everything, so a forward search would otherwise return the first
  // entries of the dictionary.
  if (key.empty()) return found;
  const TEdictIndex& idx = *index_;
  std::size_t lo = 0, hi = idx.KeyCount();
  // Finds the first key not below the wanted one. Among "stud", "studio", "study", the key "study"
  // lands on the third; "stud" lands on the first, and a forward search goes on to collect all
  // three.
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (idx.KeyText(mid) < key) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  for (std::size_t i = lo; i < idx.KeyCount() && found.size() < kMaxEntriesPerAnswer; ++i) {
    const std::string_view k = idx.KeyText(i);
    // Matching keys lie side by side in the sorted table, so the first mismatch ends the search.
    if (forward ? !k.starts_with(key) : k != key) break;
    const std::uint32_t entry = idx.Key(i).entry;
    if (entry >= idx.EntryCount()) continue;
    // An entry can turn up again, under another key with the same prefix or under the same key at
    // another rank. The first place, which is the better one, is kept.
    if (std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
  }
  return found;
}

// Gives an empty text for an entry number out of range. The view points into the index, so it must
// not outlive this dictionary.
std::string_view TEdictDictionary::Headword(std::uint32_t entry) const {
  if (entry >= index_->EntryCount()) return {};
  const TEntryRec r = index_->Entry(entry);
  return index_->Blob(r.wOff, r.wLen);
}

std::string_view TEdictDictionary::Translation(std::uint32_t entry) const {
  if (entry >= index_->EntryCount()) return {};
  const TEntryRec r = index_->Entry(entry);
  return index_->Blob(r.jOff, r.jLen);
}

std::string_view TEdictDictionary::Example(std::uint32_t entry) const {
  if (entry >= index_->EntryCount()) return {};
  const TEntryRec r = index_->Entry(entry);
  return index_->Blob(r.xOff, r.xLen);
}

TDictForm TEdictDictionary::Form() const { return index_->Form(); }

// No hits give an empty string, which AnswerFromDictionaries takes as a sign to skip the
// dictionary. A line break goes between entries unless the format already ended with one. The l
// field is empty here, so $l expands to nothing.
std::string TEdictDictionary::Answer(std::string_view key, bool forward, std::string_view format) const {
  std::string out;
  for (const std::uint32_t e : Find(key, forward)) {
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
    out += ExpandDictFormat(format, {Headword(e), Translation(e), Example(e), {}});
  }
  return out;
}

// A poke changes state and does no search. Open and Close forget the word but leave the format in
// place. Unknown items return false.
bool TEdictTopic::Poke(std::string_view item, std::string_view data) {
  if (item == "Open" || item == "Close") {
    word_.clear();
    return true;
  }
  if (item == "Format") {
    format_ = data;
    return true;
  }
  if (item == "Config") return true;  // PDIC's display options; ours has none to set
  if (item == "Find" || item == "ForwardSearch") {
    word_ = data;
    forward_ = item == "ForwardSearch";
    return true;
  }
  return false;
}

// The item requested decides between whole-key and prefix search, whichever item the word was
// poked under. With no word poked the answer is an empty string, while nullopt is kept for unknown
// items.
std::optional<std::string> TEdictTopic::Request(std::string_view item) {
  if (item != "Find" && item != "ForwardSearch") return std::nullopt;
  return AnswerFromDictionaries(dicts_, word_, item == "ForwardSearch", format_, named_);
}

// Answers follow the order of the list, and null dictionaries are passed over. The name line is
// added after the empty check, so a dictionary without hits leaves no bare heading. The limit on
// entries applies to each dictionary separately.
std::string AnswerFromDictionaries(const std::vector<TNamedDictionary>& dictionaries, std::string_view key,
                                   bool forward, std::string_view format, bool named) {
  std::string out;
  for (const TNamedDictionary& d : dictionaries) {
    if (!d.dictionary) continue;
    std::string part = d.dictionary->Answer(key, forward, format);
    if (part.empty()) continue;
    if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
    if (named) out += "【" + d.name + "】\r\n";
    out += part;
  }
  return out;
}

}  // namespace lumora
