// Build-time generator: asks the system's code page 932 converter (glibc
// iconv, which follows Microsoft's mapping) for every single byte and two-byte
// code, and which code it writes for characters that have several, and prints
// the result as a C++ table. Doing this at build time keeps start-up free of
// thousands of converter calls.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Two passes of main share this test: the single-byte pass skips lead bytes, the two-byte pass
// keeps only them, so no byte is read both ways.
bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Yields a character only when the converter accepts all n bytes and produces exactly one UTF-32
// unit below U+10000; anything else is -1, which main takes as "not assigned".
long Decode(iconv_t cd, const unsigned char* in, std::size_t n) {
  // A call with null buffers puts the descriptor back in its initial state, so a rejected code
  // cannot affect the next one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char inbuf[2] = {static_cast<char>(in[0]), n > 1 ? static_cast<char>(in[1]) : '\0'};
  char outbuf[16];
  char* ip = inbuf;
  char* op = outbuf;
  std::size_t il = n, ol = sizeof outbuf;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return -1;
  if (sizeof outbuf - ol != 4) return -1;
  std::uint32_t cp = 0;
  // The output is little-endian, so the bytes are joined from the last down: 42 30 00 00 becomes
  // 0x3042.
  for (int k = 3; k >= 0; --k) cp = cp << 8 | static_cast<unsigned char>(outbuf[k]);
  // The generated table holds characters in 16 bits, so a larger value has to be refused here.
  return cp < 0x10000 ? static_cast<long>(cp) : -1;
}

// The reverse of Decode, giving one byte as it is and two bytes as lead << 8 | trail, so 82 A0
// becomes 0x82A0, the same form as the codes in main. Only the low 16 bits of cp are passed on,
// which is enough because Decode returns nothing larger.
long Encode(iconv_t cd, std::uint32_t cp) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char inbuf[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF), 0, 0};
  char outbuf[8];
  char* ip = inbuf;
  char* op = outbuf;
  std::size_t il = 4, ol = sizeof outbuf;
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return -1;
  const std::size_t len = sizeof outbuf - ol;
  if (len == 1) return static_cast<unsigned char>(outbuf[0]);
  if (len == 2) return static_cast<unsigned char>(outbuf[0]) << 8 | static_cast<unsigned char>(outbuf[1]);
  return -1;
}

}  // namespace

int main() {
  iconv_t dec = iconv_open("UTF-32LE", "CP932");
  iconv_t enc = iconv_open("CP932", "UTF-32LE");
  // iconv_open reports failure as (iconv_t)-1, not null. The message goes to stderr because stdout
  // carries the generated table.
  if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1)) {
    std::fprintf(stderr, "gen_cp932_table: iconv has no CP932 converter\n");
    return 1;
  }
  struct Entry {
    unsigned code, cp;
  };
  std::vector<Entry> entries;
  // Collects every code that decodes to a character, so that the printing loop can tell duplicates
  // from characters with a single code. It must be complete before the first entry is printed.
  std::map<unsigned, std::vector<unsigned>> byChar;
  for (unsigned b = 0; b < 256; ++b) {
    if (IsLead(b)) continue;
    const unsigned char in = static_cast<unsigned char>(b);
    const long cp = Decode(dec, &in, 1);
    if (cp < 0) continue;
    entries.push_back({b, static_cast<unsigned>(cp)});
    byChar[static_cast<unsigned>(cp)].push_back(b);
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLead(lead)) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const unsigned char in[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      const long cp = Decode(dec, in, 2);
      // Zero is refused here but accepted in the single-byte pass, where byte 0x00 really is
      // U+0000.
      if (cp <= 0) continue;
      const unsigned code = lead << 8 | trail;
      entries.push_back({code, static_cast<unsigned>(cp)});
      byChar[static_cast<unsigned>(cp)].push_back(code);
    }
  }
  std::printf("// Generated at build time from the system's code page 932 converter.\n");
  std::printf("// Each entry: a code, its character, and whether Windows writes this code\n");
  std::printf("// for the character (always so where the character has one code only).\n");
  std::printf("struct TCp932Entry {\n  std::uint16_t code, cp;\n  bool canonical;\n};\n");
  std::printf("constexpr TCp932Entry kCp932Entries[] = {\n");
  for (const auto& e : entries) {
    const auto& codes = byChar[e.cp];
    bool canonical = codes.size() == 1;
    // Only characters with several codes need the converter's choice: the entry whose code equals
    // the one written becomes canonical and its duplicates print false.
    if (!canonical) {
      const long written = Encode(enc, e.cp);
      canonical = written == static_cast<long>(e.code);
    }
    std::printf("    {0x%04X, 0x%04X, %s},\n", e.code, e.cp, canonical ? "true" : "false");
  }
  std::printf("};\n");
  iconv_close(dec);
  iconv_close(enc);
  return 0;
}
