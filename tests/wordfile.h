// A Word 97 document made from scratch: a compound file with the streams
// WordDocument and 1Table, the main text stored once as 8-bit text and a piece
// table that may point at the same bytes any number of times (as a hostile
// file would). Up to 109 FAT sectors (about 7 MB).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lumora::testing_support {

namespace word_detail {
inline void Put32(std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
inline void Put16(std::string& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
}  // namespace word_detail

// text: the stored characters (single bytes); pieces: how many pieces each
// cover all of it; ccpText: the character count the header claims (0: all
// the pieces give).
inline std::string WordPieceDocument(const std::string& text, std::uint32_t pieces, std::uint32_t ccpText = 0) {
  using word_detail::Put16;
  using word_detail::Put32;
  constexpr std::size_t kSector = 512, kTextAt = 0x800;
  // WordDocument: the file header, then the text.
  std::string word(std::max<std::size_t>(4096, kTextAt + text.size()), '\0');
  Put16(word, 0, 0xA5EC);
  Put16(word, 2, 0xC1);
  Put16(word, 0x0A, 0x0200);  // the table stream is 1Table
  Put32(word, 0x4C, ccpText ? ccpText : static_cast<std::uint32_t>(text.size() * pieces));
  word.replace(kTextAt, text.size(), text);
  // 1Table: the piece table alone.
  std::string clx(1 + 4 + 4 * (pieces + 1) + 8 * pieces, '\0');
  clx[0] = 0x02;
  Put32(clx, 1, static_cast<std::uint32_t>(clx.size() - 5));
  for (std::uint32_t k = 0; k <= pieces; ++k) Put32(clx, 5 + 4 * k, static_cast<std::uint32_t>(k * text.size()));
  for (std::uint32_t k = 0; k < pieces; ++k) {
    Put32(clx, 5 + 4 * (pieces + 1) + 8 * k + 2, static_cast<std::uint32_t>(kTextAt * 2) | 0x40000000u);
  }
  std::string table(std::max<std::size_t>(4096, clx.size()), '\0');
  table.replace(0, clx.size(), clx);
  Put32(word, 0x1A2, 0);
  Put32(word, 0x1A6, static_cast<std::uint32_t>(clx.size()));
  for (std::string* s : {&word, &table}) s->resize((s->size() + kSector - 1) / kSector * kSector, '\0');

  // The FAT first (as many sectors as it takes, at most 109), then the
  // directory, then the two streams.
  const std::uint32_t wordSectors = static_cast<std::uint32_t>(word.size() / kSector);
  const std::uint32_t tableSectors = static_cast<std::uint32_t>(table.size() / kSector);
  std::uint32_t fatSectors = 1;
  while (fatSectors * (kSector / 4) < fatSectors + 1 + wordSectors + tableSectors) ++fatSectors;
  const std::uint32_t dirSector = fatSectors, wordStart = dirSector + 1, tableStart = wordStart + wordSectors;
  std::string fat(fatSectors * kSector, '\xFF');
  for (std::uint32_t s = 0; s < fatSectors; ++s) Put32(fat, 4 * s, 0xFFFFFFFD);
  Put32(fat, 4 * dirSector, 0xFFFFFFFE);
  auto chain = [&](std::uint32_t start, std::uint32_t count) {
    for (std::uint32_t s = start; s < start + count; ++s) Put32(fat, 4 * s, s + 1 < start + count ? s + 1 : 0xFFFFFFFE);
  };
  chain(wordStart, wordSectors);
  chain(tableStart, tableSectors);
  std::string dir(kSector, '\0');
  auto entry = [&](int n, const char16_t* name, char type, std::uint32_t start, std::uint32_t size) {
    const std::size_t at = 128 * static_cast<std::size_t>(n);
    std::size_t len = 0;
    while (name[len]) ++len;
    std::memcpy(dir.data() + at, name, 2 * len);
    Put16(dir, at + 64, static_cast<std::uint16_t>(2 * (len + 1)));
    dir[at + 66] = type;
    Put32(dir, at + 116, start);
    Put32(dir, at + 120, size);
  };
  entry(0, u"Root Entry", 5, 0xFFFFFFFE, 0);
  entry(1, u"WordDocument", 2, wordStart, static_cast<std::uint32_t>(word.size()));
  entry(2, u"1Table", 2, tableStart, static_cast<std::uint32_t>(table.size()));
  std::string header(kSector, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  Put16(header, 24, 0x3E);
  Put16(header, 26, 3);
  Put16(header, 28, 0xFFFE);
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  Put32(header, 44, fatSectors);
  Put32(header, 48, dirSector);
  Put32(header, 56, 4096);
  Put32(header, 60, 0xFFFFFFFE);
  Put32(header, 68, 0xFFFFFFFE);
  for (std::size_t k = 0; k < 109; ++k) Put32(header, 76 + 4 * k, k < fatSectors ? static_cast<std::uint32_t>(k) : 0xFFFFFFFF);
  return header + fat + dir + word + table;
}

}  // namespace lumora::testing_support
