/*
 * Pins down the byte format of component streams and the way back from it. WriteComponentStream
 * turns a TComponentImage, a class name, a component name and a list of properties, into bytes
 * that are compared with hand-built ones. ReadComponentStream returns an optional image, which is
 * empty for input it refuses. A nested sample serves twice: for the round trip, and for cutting
 * the stream at each possible length.
 */
#include "core/settings/componentstream.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora {
namespace {

using Kind = TStreamValue::Kind;

// Building the string byte by byte keeps zero bytes, at which a plain literal would end, and
// allows values above 0x7F without a narrowing error.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TComponentImage Image(std::vector<TPropertyRecord> props) { return {"TCppFountain", "CF", std::move(props)}; }

// Every kind of value, nested.
TComponentImage Rich() {
  TStreamValue set;
  set.kind = Kind::Set;
  set.set = {"fsBold", "fsStrikeOut"};
  TStreamValue list;
  list.kind = Kind::List;
  // The 300 characters exceed what a one-byte length can state, so the round trip covers the long
  // string form as well.
  list.list = {TStreamValue::Str("a"), TStreamValue::Int(-5), TStreamValue::Str(std::string(300, 'x'))};
  TStreamValue coll;
  coll.kind = Kind::Collection;
  // Two items, the second without properties: an empty item must survive and not be taken for the
  // end of the collection.
  coll.items = {{{"LeftBracket", TStreamValue::Str("/*")}, {"ItemColor.Style", set}}, {}};
  return Image({{"A", TStreamValue::Int(70000)},
                {"B.Color", TStreamValue::Identifier("clGray")},
                {"C", TStreamValue::Bool(true)},
                {"D", TStreamValue::Bool(false)},
                {"E.Style", set},
                {"F.Strings", list},
                {"Brackets", coll}});
}

TEST(ComponentStream, WritesTheShortestIntegerAndLongStringsOnlyPast255) {
  // The first byte is the type: 0x02 is followed by one byte, 0x03 by two and 0x04 by four, low
  // byte first in two's complement. The values sit on both sides of the limits: -128 still fits as
  // 80, while -129 is 0xFF7F and becomes 7F FF.
  struct Case {
    std::int32_t value;
    std::string bytes;
  } cases[] = {
      {0, B({0x02, 0x00})},
      {127, B({0x02, 0x7F})},
      {-128, B({0x02, 0x80})},
      {128, B({0x03, 0x80, 0x00})},
      {-129, B({0x03, 0x7F, 0xFF})},
      {32767, B({0x03, 0xFF, 0x7F})},
      {32768, B({0x04, 0x00, 0x80, 0x00, 0x00})},
      {-16777211, B({0x04, 0x05, 0x00, 0x00, 0xFF})},  // a desktop colour
  };
  const std::string head = std::string("TPF0") + B({12}) + "TCppFountain" + B({2}) + "CF" + B({1}) + "A";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string s = WriteComponentStream(Image({{"A", TStreamValue::Int(c.value)}}));
    // The two zero bytes end the property list and the list of child components.
    EXPECT_EQ(s, head + c.bytes + B({0, 0}));
    EXPECT_EQ(ReadComponentStream(s)->properties[0].value.integer, c.value);
  }
  const std::string s255 = WriteComponentStream(Image({{"A", TStreamValue::Str(std::string(255, 'q'))}}));
  // Length 255 fits the one-byte form, 0x06 FF. Length 256 needs type 0x0C with a four-byte
  // length, low byte first: 00 01 00 00.
  EXPECT_EQ(s255.substr(head.size(), 2), B({0x06, 0xFF}));
  const std::string s256 = WriteComponentStream(Image({{"A", TStreamValue::Str(std::string(256, 'q'))}}));
  EXPECT_EQ(s256.substr(head.size(), 5), B({0x0C, 0x00, 0x01, 0x00, 0x00}));
}

TEST(ComponentStream, WritesSetsListsAndCollectionsAsTheFormatSays) {
  TStreamValue set;
  set.kind = Kind::Set;
  set.set = {"fsBold"};
  TStreamValue coll;
  coll.kind = Kind::Collection;
  coll.items = {{{"LeftBracket", TStreamValue::Str("{")}}};
  const std::string s = WriteComponentStream(Image({{"S", set}, {"K", coll}, {"I", TStreamValue::Identifier("clRed")}}));
  // Names carry a length byte in front. The set ends with an empty name, a single 0. In the
  // collection 0x01 opens an item, the first 0 ends the item's properties and the second ends the
  // collection.
  const std::string expected = std::string("TPF0") + B({12}) + "TCppFountain" + B({2}) + "CF" +  //
                               B({1}) + "S" + B({0x0B, 6}) + "fsBold" + B({0}) +                 //
                               B({1}) + "K" + B({0x0E, 0x01, 11}) + "LeftBracket" + B({0x06, 1}) + "{" + B({0, 0}) +
                               B({1}) + "I" + B({0x07, 5}) + "clRed" + B({0, 0});
  EXPECT_EQ(s, expected);
}

TEST(ComponentStream, ReadsBackWhatItWrote) {
  const TComponentImage image = Rich();
  const auto back = ReadComponentStream(WriteComponentStream(image));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, image);
}

TEST(ComponentStream, AcceptsAnItemOrderBeforeACollectionItem) {
  // The 0x02 0x00 ahead of the item mark 0x01 is an integer 0, the item's order. The reader has to
  // step over it and still deliver one item with the property X.
  const std::string s = std::string("TPF0") + B({1}) + "T" + B({0}) + B({1}) + "K" +
                        B({0x0E, 0x02, 0x00, 0x01, 1}) + "X" + B({0x09, 0, 0, 0, 0});
  const auto image = ReadComponentStream(s);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->properties.at(0).value.items.size(), 1u);
  EXPECT_EQ(image->properties[0].value.items[0].at(0).path, "X");
}

TEST(ComponentStream, RefusesEveryCutOffStreamAndWhatItDoesNotKnow) {
  const std::string good = WriteComponentStream(Rich());
  for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(ReadComponentStream(good.substr(0, n))) << n;

  const std::string head = std::string("TPF0") + B({1}) + "T" + B({0}) + B({1}) + "A";
  std::string deep = head;
  // One list more than the limit is opened, and all of them are closed again below, so the depth
  // is the only reason to refuse this stream.
  for (int i = 0; i <= kMaxStreamNesting; ++i) deep.push_back(0x01);
  deep += std::string(kMaxStreamNesting + 1, '\0') + B({0, 0});
  // Apart from the value under test, several of these streams carry their closing zero bytes, so
  // that the refusal does not come merely from a missing end. The two long strings state the
  // lengths 0x7FFFFFFF and, as a signed number, -1.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"another signature", "TPF1" + good.substr(4)},
      {"unknown type byte (extended float)", head + B({0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"long string longer than the rest", head + B({0x0C, 0xFF, 0xFF, 0xFF, 0x7F}) + "abc" + B({0, 0})},
      {"long string of negative length", head + B({0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
      {"short string longer than the rest", head + B({0x06, 200}) + "abc"},
      {"empty identifier", head + B({0x07, 0, 0, 0})},
      {"collection item without its list mark", head + B({0x0E, 0x06, 0, 0, 0, 0})},
      {"a child component", good.substr(0, good.size() - 1) + B({1}) + "T" + B({0, 0, 0})},
      {"lists nested too deep", deep},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadComponentStream(c.bytes)) << c.name;
  // Reading stops at the end of the root component; bytes after it are no error.
  EXPECT_TRUE(ReadComponentStream(good + "trailing bytes"));
}

}  // namespace
}  // namespace lumora
