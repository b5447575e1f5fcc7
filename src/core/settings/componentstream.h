// The component stream of a fountain: "TPF0", the class name, the component
// name, property records (a property path and one typed value each) and the
// end bytes. ReadComponentStream takes any bytes: every count, length and
// nesting is checked against the bytes that remain, and anything it does not
// know (a type byte outside the table, child components, a cut-off stream)
// gives nullopt rather than a part-read image. WriteComponentStream writes the
// shortest integer type that holds a value and a long string only past 255
// bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct TPropertyRecord;

struct TStreamValue {
  enum class Kind : std::uint8_t { Integer, String, Ident, Boolean, List, Set, Collection };
  Kind kind = Kind::Integer;
  std::int32_t integer = 0;                 // Integer
  bool boolean = false;                     // Boolean
  std::string text;                         // String (the bytes as stored), Ident
  std::vector<TStreamValue> list;           // List
  std::vector<std::string> set;             // Set: the identifiers
  std::vector<std::vector<TPropertyRecord>> items;  // Collection: each item's records

  static TStreamValue Int(std::int32_t v);
  static TStreamValue Str(std::string s);
  static TStreamValue Identifier(std::string s);
  static TStreamValue Bool(bool b);
  bool operator==(const TStreamValue&) const;
};

struct TPropertyRecord {
  std::string path;  // "Reserve.Color", "Brackets", ...
  TStreamValue value;
  bool operator==(const TPropertyRecord&) const;
};

struct TComponentImage {
  std::string className;
  std::string name;
  std::vector<TPropertyRecord> properties;
  bool operator==(const TComponentImage&) const = default;
};

// Lists and collections nest at most this deep.
inline constexpr int kMaxStreamNesting = 16;

std::optional<TComponentImage> ReadComponentStream(std::string_view bytes);
std::string WriteComponentStream(const TComponentImage& image);

}  // namespace lumora
