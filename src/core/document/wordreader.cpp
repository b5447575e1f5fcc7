// Word documents: the piece table of Word 97–2003 files, and the two readers at
// fixed offsets for everything else. No length field of the file is trusted:
// every figure is checked against the file's size in 64-bit arithmetic, and
// nothing is allocated from a field, only from bytes actually read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/document/codec.h"
#include "core/document/extract.h"
#include "core/text/cp932.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

std::uint32_t U32(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) return 0;
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;  // little-endian machines only, as the rest of the program
}
std::uint16_t U16(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) return 0;
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

// Collects raw text, hands over every complete line decoded as a whole (a
// character split between two blocks stays one character).
class TLineCollector {
 public:
  TLineCollector(bool utf16, const TExtractSink& sink) : utf16_(utf16), sink_(sink) {}
  // False once the sink asked to stop.
  bool Add(std::string_view raw) {
    pending_.append(raw);
    std::size_t from = 0;
    for (;;) {
      const std::size_t cr = FindCr(from);
      if (cr == std::string::npos) break;
      if (!sink_(Decode(std::string_view(pending_).substr(from, cr - from)))) {
        stopped_ = true;
        return false;
      }
      from = cr + (utf16_ ? 2 : 1);
    }
    pending_.erase(0, from);
    return true;
  }
  bool stopped() const { return stopped_; }

 private:
  std::size_t FindCr(std::size_t from) const {
    if (!utf16_) return pending_.find('\r', from);
    for (std::size_t i = from; i + 1 < pending_.size(); i += 2) {
      if (pending_[i] == '\r' && pending_[i + 1] == 0) return i;
    }
    return std::string::npos;
  }
  std::string Decode(std::string_view raw) const {
    return DecodeBytes(raw, utf16_ ? TCodeKind::Unicode : TCodeKind::Sjis);
  }
  bool utf16_;
  const TExtractSink& sink_;
  std::string pending_;
  bool stopped_ = false;
};

// A fixed-offset read: all of it, or (as a failed read) nothing.
bool ReadExact(const TByteSource& file, std::uint64_t offset, std::size_t n, std::string& out) {
  file.ReadAt(offset, n, out);
  if (out.size() == n) return true;
  out.assign(n, '\0');
  return false;
}

std::string_view UpToZeroUnit(std::string_view b) {
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
    if (b[i] == 0 && b[i + 1] == 0) return b.substr(0, i);
  }
  return b.substr(0, b.size() & ~std::size_t{1});
}
std::string_view UpToZeroByte(std::string_view b) {
  const std::size_t z = b.find('\0');
  return z == std::string_view::npos ? b : b.substr(0, z);
}

void HeaderGuided(const TByteSource& file, const TExtractSink& sink) {
  std::string count;
  ReadExact(file, 588, 4, count);
  const std::uint64_t size = file.Size();
  const std::uint64_t start = 1536;
  std::uint64_t length = std::uint64_t{U32(count, 0)} * 2;
  length = std::min(length, size > start ? size - start : 0);

  std::string wide, narrow;
  ReadExact(file, start, 514, wide);
  ReadExact(file, start, 513, narrow);
  // Compared as Shift_JIS bytes, a character code page 932 lacks counting one ("?").
  const std::size_t wideLength =
      Utf8ToSjis(DecodeBytes(UpToZeroUnit(wide), TCodeKind::Unicode), nullptr, false).size();
  const bool utf16 = !(UpToZeroByte(narrow).size() > wideLength);

  TLineCollector lines(utf16, sink);
  std::string block;
  for (std::uint64_t at = 0; at < length; at += 512) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(512, length - at));
    file.ReadAt(start + at, n, block);
    if (block.empty()) break;
    if (!lines.Add(utf16 ? UpToZeroUnit(block) : UpToZeroByte(block))) return;
    if (block.size() < n) break;
  }
}

void OldFormat(const TByteSource& file, const TExtractSink& sink) {
  TLineCollector lines(false, sink);
  std::string block;
  for (std::uint64_t at = 1280;; at += 513) {
    file.ReadAt(at, 513, block);
    if (block.size() < 513) return;
    auto* b = reinterpret_cast<unsigned char*>(block.data());
    std::size_t i = 0;
    while (i < 511) {
      if (cp932::IsLeadByte(b[i + 1])) {
        std::swap(b[i], b[i + 1]);
        i += 2;
      } else {
        i += 1;
      }
      if (b[i] == 0) b[i] = 0x01;
    }
    std::string text(UpToZeroByte(block));
    text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
    if (!lines.Add(text)) return;
  }
}

// ---- The compound file and the piece table ----

class TCompoundFile {
 public:
  explicit TCompoundFile(const TByteSource& file) : file_(file) {}

  bool Open() {
    std::string h;
    if (!ReadExact(file_, 0, 512, h) || h.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0) return false;
    const unsigned shift = U16(h, 30), miniShift = U16(h, 32);
    if ((shift != 9 && shift != 12) || miniShift != 6) return false;
    sectorSize_ = std::size_t{1} << shift;
    sectorCount_ = file_.Size() / sectorSize_;  // an upper bound on every chain's length
    miniCutoff_ = U32(h, 56);
    // The FAT: sectors listed in the header and the DIFAT chain.
    std::vector<std::uint32_t> fatSectors;
    for (std::size_t k = 0; k < 109; ++k) {
      const std::uint32_t s = U32(h, 76 + 4 * k);
      if (s >= kMaxRegular) break;
      fatSectors.push_back(s);
    }
    std::uint32_t difat = U32(h, 68);
    std::string sec;
    for (std::uint64_t guard = 0; difat < kMaxRegular && guard <= sectorCount_; ++guard) {
      if (!ReadSector(difat, sec)) return false;
      for (std::size_t k = 0; k + 1 < sectorSize_ / 4; ++k) {
        const std::uint32_t s = U32(sec, 4 * k);
        if (s < kMaxRegular) fatSectors.push_back(s);
      }
      difat = U32(sec, sectorSize_ - 4);
    }
    if (fatSectors.size() > sectorCount_) return false;
    for (std::uint32_t s : fatSectors) {
      if (!ReadSector(s, sec)) return false;
      for (std::size_t k = 0; k < sectorSize_ / 4; ++k) fat_.push_back(U32(sec, 4 * k));
    }
    // The directory.
    std::string dir;
    if (!ReadChain(U32(h, 48), fat_, false, UINT64_MAX, dir)) return false;
    for (std::size_t at = 0; at + 128 <= dir.size(); at += 128) {
      TEntry e;
      const std::size_t nameBytes = std::min<std::size_t>(U16(dir, at + 64), 64);
      e.name = DecodeBytes(UpToZeroUnit(std::string_view(dir).substr(at, nameBytes)), TCodeKind::Unicode);
      e.type = static_cast<unsigned char>(dir[at + 66]);
      e.start = U32(dir, at + 116);
      e.size = U32(dir, at + 120) | (shift == 12 ? std::uint64_t{U32(dir, at + 124)} << 32 : 0);
      entries_.push_back(e);
    }
    if (entries_.empty() || entries_[0].type != 5) return false;
    std::string miniFatBytes;
    if (U32(h, 60) < kMaxRegular) ReadChain(U32(h, 60), fat_, false, UINT64_MAX, miniFatBytes);
    for (std::size_t k = 0; k + 4 <= miniFatBytes.size(); k += 4) miniFat_.push_back(U32(miniFatBytes, k));
    return true;
  }

  // The stream of that name in the root storage.
  bool Stream(std::string_view name, std::string& out) {
    for (const TEntry& e : entries_) {
      if (e.type != 2 || e.name != name) continue;
      if (e.size < miniCutoff_) {
        if (!miniStreamRead_) {
          miniStreamRead_ = true;
          ReadChain(entries_[0].start, fat_, false, entries_[0].size, miniStream_);
        }
        return ReadChain(e.start, miniFat_, true, e.size, out);
      }
      return ReadChain(e.start, fat_, false, e.size, out);
    }
    return false;
  }

 private:
  static constexpr std::uint32_t kMaxRegular = 0xFFFFFFFA;
  struct TEntry {
    std::string name;
    unsigned char type = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  bool ReadSector(std::uint32_t s, std::string& out) const {
    return ReadExact(file_, (std::uint64_t{s} + 1) * sectorSize_, sectorSize_, out);
  }

  // Follows a chain, at most as many steps as the file (or mini stream) has
  // sectors, and at most size bytes.
  bool ReadChain(std::uint32_t s, const std::vector<std::uint32_t>& table, bool mini, std::uint64_t size,
                 std::string& out) const {
    out.clear();
    const std::uint64_t limit = mini ? miniStream_.size() / 64 + 1 : sectorCount_ + 1;
    std::string sec;
    for (std::uint64_t steps = 0; s < kMaxRegular; ++steps) {
      if (steps > limit || s >= table.size()) return false;  // a loop, or a chain out of the table
      if (mini) {
        const std::uint64_t at = std::uint64_t{s} * 64;
        if (at + 64 > miniStream_.size()) return false;
        out.append(miniStream_, static_cast<std::size_t>(at), 64);
      } else {
        if (!ReadSector(s, sec)) return false;
        out.append(sec);
      }
      if (size != UINT64_MAX && out.size() >= size) break;
      s = table[s];
    }
    if (size == UINT64_MAX) return true;
    if (out.size() < size) return false;
    out.resize(static_cast<std::size_t>(size));
    return true;
  }

  const TByteSource& file_;
  std::size_t sectorSize_ = 512;
  std::uint64_t sectorCount_ = 0;
  std::uint32_t miniCutoff_ = 4096;
  std::vector<std::uint32_t> fat_, miniFat_;
  std::vector<TEntry> entries_;
  std::string miniStream_;
  bool miniStreamRead_ = false;
};

// The characters 0x80–0x9F of an 8-bit ("compressed") piece, as Word reads them.
constexpr char16_t kCompressedHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The main text of a Word 97–2003 document through its piece table, as UTF-16
// units; false when anything does not read cleanly.
bool PieceTableText(const TByteSource& file, std::u16string& text) {
  TCompoundFile cf(file);
  if (!cf.Open()) return false;
  std::string word, table;
  if (!cf.Stream("WordDocument", word) || word.size() < 0x1AA) return false;
  if (U16(word, 0) != 0xA5EC || U16(word, 2) < 0xC1) return false;  // Word 97 or later
  const bool table1 = (U16(word, 0x0A) & 0x0200) != 0;
  if (!cf.Stream(table1 ? "1Table" : "0Table", table)) return false;
  // Every character of the text is stored in the WordDocument stream, in one
  // byte at least, and honest pieces never share bytes: pieces that point at
  // the same bytes again and again cannot make more text than that.
  const std::uint64_t ccpText = std::min<std::uint64_t>(U32(word, 0x4C), word.size());
  const std::uint64_t fcClx = U32(word, 0x1A2), lcbClx = U32(word, 0x1A6);
  if (fcClx + lcbClx > table.size() || lcbClx == 0) return false;
  const std::string_view clx = std::string_view(table).substr(fcClx, lcbClx);
  std::size_t p = 0;
  while (p < clx.size() && clx[p] == 0x01) {  // property runs before the pieces
    if (p + 3 > clx.size()) return false;
    p += 3 + U16(clx, p + 1);
  }
  if (p + 5 > clx.size() || clx[p] != 0x02) return false;
  const std::uint64_t lcb = U32(clx, p + 1);
  if (lcb < 4 || p + 5 + lcb > clx.size() || (lcb - 4) % 12 != 0) return false;
  const std::string_view plc = clx.substr(p + 5, lcb);
  const std::size_t pieces = (lcb - 4) / 12;
  text.clear();
  for (std::size_t k = 0; k < pieces && text.size() < ccpText; ++k) {
    const std::uint64_t cp0 = U32(plc, 4 * k), cp1 = U32(plc, 4 * (k + 1));
    if (cp1 < cp0) return false;
    const std::uint64_t count = std::min<std::uint64_t>(cp1 - cp0, ccpText - text.size());
    const std::uint32_t fcRaw = U32(plc, 4 * (pieces + 1) + 8 * k + 2);
    const bool compressed = (fcRaw & 0x40000000u) != 0;
    const std::uint64_t fc = compressed ? (fcRaw & 0x3FFFFFFFu) / 2 : (fcRaw & 0x3FFFFFFFu);
    const std::uint64_t bytes = compressed ? count : count * 2;
    if (fc + bytes > word.size()) return false;
    const char* at = word.data() + fc;
    for (std::uint64_t c = 0; c < count; ++c) {
      if (compressed) {
        const auto b = static_cast<unsigned char>(at[c]);
        text.push_back(b >= 0x80 && b < 0xA0 ? kCompressedHigh[b - 0x80] : char16_t{b});
      } else {
        char16_t u;
        std::memcpy(&u, at + 2 * c, 2);
        text.push_back(u);
      }
    }
  }
  return true;
}

// Paragraph marks end lines; field codes are dropped and their results kept;
// Word's marks for cells, pictures and the like leave the text.
void HandPieceText(const std::u16string& text, const TExtractSink& sink) {
  std::u16string line;
  std::vector<bool> inCode;  // per open field: still in its code part
  auto flush = [&]() {
    std::string raw(reinterpret_cast<const char*>(line.data()), line.size() * 2);
    line.clear();
    return sink(DecodeBytes(raw, TCodeKind::Unicode));
  };
  for (char16_t u : text) {
    if (u == 0x13) {
      inCode.push_back(true);
      continue;
    }
    if (u == 0x14) {
      if (!inCode.empty()) inCode.back() = false;
      continue;
    }
    if (u == 0x15) {
      if (!inCode.empty()) inCode.pop_back();
      continue;
    }
    if (!inCode.empty() && inCode.back()) continue;
    if (u == 0x0D || u == 0x0B || u == 0x0C) {
      if (!flush()) return;
      continue;
    }
    if (u == 0x07) u = u'\t';
    if (u < 0x20 && u != u'\t') continue;
    line.push_back(u);
  }
}

}  // namespace

TWordReader ReadWordFixedOffsets(const TByteSource& file, const TExtractSink& sink) {
  std::string units;
  ReadExact(file, 512, 1024, units);
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    if (units[i] == 0 && units[i + 1] == 0) units[i] = 1;
  }
  std::string format;
  ReadExact(file, 516, 1, format);
  const auto f = static_cast<unsigned char>(format[0]);
  if (DecodeBytes(units, TCodeKind::Unicode).find("WordDocument") != std::string::npos || f == 0x69 || f == 0xC0 ||
      f == 0xE0) {
    OldFormat(file, sink);
    return TWordReader::OldFormat;
  }
  HeaderGuided(file, sink);
  return TWordReader::HeaderGuided;
}

TWordReader ReadWordDocument(const TByteSource& file, const TExtractSink& sink) {
  std::u16string text;
  if (PieceTableText(file, text)) {
    HandPieceText(text, sink);
    return TWordReader::PieceTable;
  }
  return ReadWordFixedOffsets(file, sink);
}

TWordReader ReadWordDocument(const std::string& path, const TExtractSink& sink) {
  const TFileBytes file(path);
  return ReadWordDocument(file, sink);
}

}  // namespace lumora
