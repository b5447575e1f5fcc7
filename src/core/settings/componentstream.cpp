/*
 * Turns the bytes of a component stream into a TComponentImage and back. Reader walks the bytes
 * once with a position that only moves forward; a step returns false when the bytes run out or do
 * not fit, and the callers pass that up until ReadComponentStream gives nullopt. Value and Records
 * call each other, because a collection holds records and a record holds a value, and a depth
 * count bounds that recursion. The Put functions mirror them, appending to one string in the order
 * Reader expects.
 */
#include "core/settings/componentstream.h"

#include <cstring>

namespace lumora {
namespace {

// The byte before a value that says how to read it. vaNull ends lists, collections and the stream;
// the same 0x00, read as a length, ends sets and records.
enum : std::uint8_t {
  vaNull = 0x00,
  vaList = 0x01,
  vaInt8 = 0x02,
  vaInt16 = 0x03,
  vaInt32 = 0x04,
  vaString = 0x06,
  vaIdent = 0x07,
  vaFalse = 0x08,
  vaTrue = 0x09,
  vaSet = 0x0B,
  vaLString = 0x0C,
  vaCollection = 0x0E,
};

// Holds only a view, so the bytes must outlive it. pos_ never passes s_.size(), which keeps the
// subtraction s_.size() - pos_ from wrapping. After a false the output may be part-filled, so the
// whole read has to be given up.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : s_(bytes) {}

  bool Byte(std::uint8_t& b) {
    if (pos_ >= s_.size()) return false;
    b = static_cast<std::uint8_t>(s_[pos_++]);
    return true;
  }
  bool Peek(std::uint8_t& b) const {
    if (pos_ >= s_.size()) return false;
    b = static_cast<std::uint8_t>(s_[pos_]);
    return true;
  }
  bool Bytes(std::size_t n, std::string& out) {
    if (n > s_.size() - pos_) return false;
    out.assign(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Int(std::size_t width, std::int32_t& v) {
    if (width > s_.size() - pos_) return false;
    std::uint32_t u = 0;
    for (std::size_t k = 0; k < width; ++k) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s_[pos_ + k])) << (8 * k);
    pos_ += width;
    // Sign-extend from the stored width.
    const std::uint32_t sign = 1u << (8 * width - 1);
    // One stored byte 0xFE: sign is 0x80, the mask ~0xFF sets the upper 24 bits, and v becomes -2.
    // Four bytes fill the integer already and need no extension.
    if (width < 4 && (u & sign)) u |= ~((sign << 1) - 1);
    std::memcpy(&v, &u, sizeof v);
    return true;
  }
  bool ShortString(std::string& out) {
    std::uint8_t n = 0;
    return Byte(n) && Bytes(n, out);
  }

  // depth is the number of lists and collections around this value. v must be fresh, as elements
  // are appended to its vectors.
  bool Value(TStreamValue& v, int depth) {
    std::uint8_t type = 0;
    if (!Byte(type)) return false;
    switch (type) {
      case vaInt8: v.kind = TStreamValue::Kind::Integer; return Int(1, v.integer);
      case vaInt16: v.kind = TStreamValue::Kind::Integer; return Int(2, v.integer);
      case vaInt32: v.kind = TStreamValue::Kind::Integer; return Int(4, v.integer);
      case vaString: v.kind = TStreamValue::Kind::String; return ShortString(v.text);
      case vaIdent: v.kind = TStreamValue::Kind::Ident; return ShortString(v.text) && !v.text.empty();
      case vaFalse: v.kind = TStreamValue::Kind::Boolean; v.boolean = false; return true;
      case vaTrue: v.kind = TStreamValue::Kind::Boolean; v.boolean = true; return true;
      case vaLString: {
        v.kind = TStreamValue::Kind::String;
        std::int32_t n = 0;
        // A length of 2^31 or more reads as negative and is refused before the cast.
        return Int(4, n) && n >= 0 && Bytes(static_cast<std::size_t>(n), v.text);
      }
      case vaSet: {
        v.kind = TStreamValue::Kind::Set;
        for (;;) {
          std::string ident;
          if (!ShortString(ident)) return false;
          if (ident.empty()) return true;
          v.set.push_back(std::move(ident));
        }
      }
      case vaList: {
        v.kind = TStreamValue::Kind::List;
        // Depths 0 to 15 pass and 16 is refused, so a long run of list marks cannot exhaust the
        // stack.
        if (depth >= kMaxStreamNesting) return false;
        for (;;) {
          std::uint8_t next = 0;
          if (!Peek(next)) return false;
          // The byte is only peeked at, because the Value call for an element must read it as its
          // type.
          if (next == vaNull) {
            ++pos_;
            return true;
          }
          v.list.emplace_back();
          if (!Value(v.list.back(), depth + 1)) return false;
        }
      }
      case vaCollection: {
        v.kind = TStreamValue::Kind::Collection;
        if (depth >= kMaxStreamNesting) return false;
        for (;;) {
          std::uint8_t next = 0;
          if (!Byte(next)) return false;
          if (next == vaNull) return true;
          // An item may carry its order as an integer before its list mark.
          if (next == vaInt8 || next == vaInt16 || next == vaInt32) {
            std::int32_t order = 0;
            // 02 05 01 opens an item with order 5: the number is read past and dropped, since the
            // image has no field for it, and next then holds the list mark.
            if (!Int(next == vaInt8 ? 1 : next == vaInt16 ? 2 : 4, order) || !Byte(next)) return false;
          }
          if (next != vaList) return false;
          v.items.emplace_back();
          if (!Records(v.items.back(), depth + 1)) return false;
        }
      }
      default: return false;
    }
  }

  // Property records up to their 0x00 end.
  bool Records(std::vector<TPropertyRecord>& out, int depth) {
    for (;;) {
      std::string path;
      if (!ShortString(path)) return false;
      if (path.empty()) return true;
      // Added first so that Value can fill it in place.
      out.push_back({std::move(path), {}});
      if (!Value(out.back().value, depth)) return false;
    }
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// 100 is written as 02 64; 200 no longer fits a signed byte and becomes 03 C8 00; 40000 needs
// vaInt32.
void PutInt(std::string& out, std::int32_t v) {
  if (v >= -128 && v <= 127) {
    out.push_back(static_cast<char>(vaInt8));
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(v)));
    return;
  }
  const bool small = v >= -32768 && v <= 32767;
  out.push_back(static_cast<char>(small ? vaInt16 : vaInt32));
  auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < (small ? 2 : 4); ++k) out.push_back(static_cast<char>(u >> (8 * k) & 0xFF));
}

// A short string holds at most 255 bytes; a longer name is cut there.
void PutShort(std::string& out, std::string_view s) {
  const std::size_t n = s.size() > 255 ? 255 : s.size();
  out.push_back(static_cast<char>(n));
  out.append(s.substr(0, n));
}

void PutRecords(std::string& out, const std::vector<TPropertyRecord>& records);

void PutValue(std::string& out, const TStreamValue& v) {
  switch (v.kind) {
    case TStreamValue::Kind::Integer: PutInt(out, v.integer); break;
    case TStreamValue::Kind::String:
      // 255 is the most one length byte can hold; a text of 256 bytes goes out as 0C 00 01 00 00
      // and then its bytes.
      if (v.text.size() <= 255) {
        out.push_back(static_cast<char>(vaString));
        PutShort(out, v.text);
      } else {
        out.push_back(static_cast<char>(vaLString));
        auto n = static_cast<std::uint32_t>(v.text.size());
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(n >> (8 * k) & 0xFF));
        out += v.text;
      }
      break;
    case TStreamValue::Kind::Ident:
      out.push_back(static_cast<char>(vaIdent));
      PutShort(out, v.text);
      break;
    case TStreamValue::Kind::Boolean: out.push_back(static_cast<char>(v.boolean ? vaTrue : vaFalse)); break;
    case TStreamValue::Kind::List:
      out.push_back(static_cast<char>(vaList));
      for (const auto& e : v.list) PutValue(out, e);
      out.push_back(static_cast<char>(vaNull));
      break;
    case TStreamValue::Kind::Set:
      out.push_back(static_cast<char>(vaSet));
      // Empty names are left out, as their zero length would read as the end of the set.
      for (const auto& e : v.set)
        if (!e.empty()) PutShort(out, e);
      out.push_back(static_cast<char>(vaNull));
      break;
    case TStreamValue::Kind::Collection:
      out.push_back(static_cast<char>(vaCollection));
      for (const auto& item : v.items) {
        out.push_back(static_cast<char>(vaList));
        PutRecords(out, item);
      }
      out.push_back(static_cast<char>(vaNull));
      break;
  }
}

void PutRecords(std::string& out, const std::vector<TPropertyRecord>& records) {
  for (const auto& r : records) {
    if (r.path.empty()) continue;  // an empty path would read as the end of the records
    PutShort(out, r.path);
    PutValue(out, r.value);
  }
  out.push_back(static_cast<char>(vaNull));
}

}  // namespace

TStreamValue TStreamValue::Int(std::int32_t v) {
  TStreamValue r;
  r.integer = v;
  return r;
}
TStreamValue TStreamValue::Str(std::string s) {
  TStreamValue r;
  r.kind = Kind::String;
  r.text = std::move(s);
  return r;
}
TStreamValue TStreamValue::Identifier(std::string s) {
  TStreamValue r;
  r.kind = Kind::Ident;
  r.text = std::move(s);
  return r;
}
TStreamValue TStreamValue::Bool(bool b) {
  TStreamValue r;
  r.kind = Kind::Boolean;
  r.boolean = b;
  return r;
}

// Only the member that kind selects is compared, so leftovers in the others do not matter.
bool TStreamValue::operator==(const TStreamValue& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Integer: return integer == o.integer;
    case Kind::Boolean: return boolean == o.boolean;
    case Kind::String:
    case Kind::Ident: return text == o.text;
    case Kind::List: return list == o.list;
    case Kind::Set: return set == o.set;
    case Kind::Collection: return items == o.items;
  }
  return false;
}

bool TPropertyRecord::operator==(const TPropertyRecord& o) const { return path == o.path && value == o.value; }

std::optional<TComponentImage> ReadComponentStream(std::string_view bytes) {
  // Fewer than four bytes fail this test too, so substr(4) below cannot throw.
  if (bytes.substr(0, 4) != "TPF0") return std::nullopt;
  Reader r(bytes.substr(4));
  TComponentImage image;
  if (!r.ShortString(image.className) || !r.ShortString(image.name)) return std::nullopt;
  if (!r.Records(image.properties, 0)) return std::nullopt;
  std::uint8_t children = 0;
  // The zero closes an empty list of children. Bytes after it are not looked at.
  if (!r.Byte(children) || children != vaNull) return std::nullopt;
  return image;
}

// An empty image gives TPF0 and four zero bytes: two empty names, the end of the records and the
// end of the children.
std::string WriteComponentStream(const TComponentImage& image) {
  std::string out = "TPF0";
  PutShort(out, image.className);
  PutShort(out, image.name);
  PutRecords(out, image.properties);
  out.push_back(static_cast<char>(vaNull));
  return out;
}

}  // namespace lumora
