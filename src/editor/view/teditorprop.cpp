/*
 * Turns an editor's property set into checksummed text and back, and stores that text as
 * hexadecimal in a profile file. One table pairs each key with a getter and a checking setter;
 * Serialize walks it to write and Parse looks keys up in it to read, so a property missing from
 * the table is neither stored nor compared. Save splits the encoded text into numbered entries in
 * one batch; Load joins and decodes them and hands the bytes to Parse. AssignFrom and AssignTo
 * move the same values from and to a live control.
 */
#include "editor/view/teditorprop.h"

#include <QFont>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

#include "core/shell/profilefile.h"

namespace lumora::editor {

namespace {

constexpr const char* kHeader = "LumoraEditorProp";

// Bitwise CRC-32 in its common reflected form: start with all ones, take the low bit first, invert
// at the end. The text 123456789 gives CBF43926.
std::uint32_t Crc32(std::string_view s) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : s) {
    crc ^= ch;
    // The subtraction makes a mask from the low bit: 1 gives all ones and applies the polynomial,
    // 0 gives zero and leaves only the shift.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes two upper-case digits per byte, high half first, which keeps line ends and non-ASCII
// bytes out of the profile entries; the letter L (76) becomes 4C.
std::string Hex(std::string_view s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a whole decimal number or nothing: empty text, a leading space and trailing characters all
// fail, so 12px is not taken as 12.
std::optional<long long> Int(const std::string& s) {
  long long v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// One property: how it is written and read back.
struct Field {
  const char* key;
  std::function<std::string(const TEditorProp&)> get;
  std::function<bool(TEditorProp&, const std::string&)> set;  // false: value rejected
};

// Builds the entry for a number held directly in TEditorProp; lo and hi are themselves allowed.
// The lambdas capture the member pointer by value, since they outlive this call.
Field IntField(const char* key, int TEditorProp::*member, int lo, int hi) {
  return {key, [member](const TEditorProp& p) { return std::to_string(p.*member); },
          [member, lo, hi](TEditorProp& p, const std::string& v) {
            const auto n = Int(v);
            // The bounds are tested on the long long, before the narrowing to int, so 4294967297
            // is refused rather than wrapping to 1.
            if (!n || *n < lo || *n > hi) return false;
            p.*member = static_cast<int>(*n);
            return true;
          }};
}

template <typename Group>
Field BoolOf(const char* key, Group TEditorProp::*group, bool Group::*member) {
  return {key, [group, member](const TEditorProp& p) { return std::string((p.*group).*member ? "1" : "0"); },
          [group, member](TEditorProp& p, const std::string& v) {
            if (v != "0" && v != "1") return false;
            (p.*group).*member = v == "1";
            return true;
          }};
}

template <typename Group>
Field IntOf(const char* key, Group TEditorProp::*group, int Group::*member, int lo, int hi) {
  return {key, [group, member](const TEditorProp& p) { return std::to_string((p.*group).*member); },
          [group, member, lo, hi](TEditorProp& p, const std::string& v) {
            const auto n = Int(v);
            if (!n || *n < lo || *n > hi) return false;
            (p.*group).*member = static_cast<int>(*n);
            return true;
          }};
}

Field ColorOf(const char* key, QColor EditorColors::*member) {
  return {key, [member](const TEditorProp& p) { return (p.Colors.*member).name().toStdString(); },
          [member](TEditorProp& p, const std::string& v) {
            // QColor itself also reads names such as red and short forms such as #abc; the length
            // and # test admits only the form the getter writes, and isValid then refuses digits
            // that are not hexadecimal.
            if (v.size() != 7 || v[0] != '#') return false;
            const QColor c(QString::fromStdString(v));
            if (!c.isValid()) return false;
            p.Colors.*member = c;
            return true;
          }};
}

Field TextOf(const char* key, QString TEditorProp::*member) {
  return {key, [member](const TEditorProp& p) { return (p.*member).toStdString(); },
          [member](TEditorProp& p, const std::string& v) {
            p.*member = QString::fromStdString(v);
            return true;
          }};
}

// The order here is the order of the lines in the stored text, while Parse finds them by key:
// moving a row changes the bytes and the checksum, but old content still loads. After a key is
// renamed, Parse skips the value stored under the old one.
const std::vector<Field>& Fields() {
  using P = TEditorProp;
  // Built on the first call and never changed afterwards, which keeps the pointers Parse takes to
  // its elements valid.
  static const std::vector<Field> fields = {
      TextOf("Font.Name", &P::FontName),
      IntField("Font.Size", &P::FontSize, 1, 200),
      ColorOf("Colors.Background", &EditorColors::Background),
      ColorOf("Colors.Text", &EditorColors::Text),
      ColorOf("Colors.SelectText", &EditorColors::SelectText),
      ColorOf("Colors.SelectBack", &EditorColors::SelectBack),
      ColorOf("Colors.Url", &EditorColors::Url),
      ColorOf("Colors.Mail", &EditorColors::Mail),
      ColorOf("Colors.EofMark", &EditorColors::EofMark),
      ColorOf("Colors.RetMark", &EditorColors::RetMark),
      ColorOf("Colors.UnderlineMark", &EditorColors::UnderlineMark),
      BoolOf("View.Url", &P::View, &ViewOptions::Url),
      BoolOf("View.Mail", &P::View, &ViewOptions::Mail),
      BoolOf("Marks.RetMark.Visible", &P::Marks, &MarkOptions::RetMark),
      BoolOf("Marks.EofMark.Visible", &P::Marks, &MarkOptions::EofMark),
      BoolOf("Marks.Underline.Visible", &P::Marks, &MarkOptions::Underline),
      BoolOf("Leftbar.Visible", &P::Leftbar, &LeftbarOptions::Visible),
      BoolOf("Leftbar.ShowNumber", &P::Leftbar, &LeftbarOptions::ShowNumber),
      {"Leftbar.NumberMode",
       [](const P& p) { return std::string(p.Leftbar.NumberMode == nmLine ? "nmLine" : "nmRow"); },
       [](P& p, const std::string& v) {
         if (v != "nmLine" && v != "nmRow") return false;
         p.Leftbar.NumberMode = v == "nmLine" ? nmLine : nmRow;
         return true;
       }},
      IntOf("Leftbar.Column", &P::Leftbar, &LeftbarOptions::Column, 1, 12),
      BoolOf("Ruler.Visible", &P::Ruler, &RulerOptions::Visible),
      IntOf("Margin.Character", &P::Margin, &MarginOptions::Character, 0, 32),
      IntOf("Margin.Line", &P::Margin, &MarginOptions::Line, 0, 64),
      IntOf("Margin.Left", &P::Margin, &MarginOptions::Left, 0, 200),
      IntOf("Margin.Top", &P::Margin, &MarginOptions::Top, 0, 200),
      BoolOf("Caret.NextLine", &P::Caret, &CaretOptions::NextLine),
      BoolOf("Caret.FreeCaret", &P::Caret, &CaretOptions::FreeCaret),
      BoolOf("Caret.FreeRow", &P::Caret, &CaretOptions::FreeRow),
      BoolOf("Caret.KeepCaret", &P::Caret, &CaretOptions::KeepCaret),
      BoolOf("Caret.LockScroll", &P::Caret, &CaretOptions::LockScroll),
      BoolOf("Caret.AutoIndent", &P::Caret, &CaretOptions::AutoIndent),
      BoolOf("Caret.TabIndent", &P::Caret, &CaretOptions::TabIndent),
      BoolOf("Caret.PrevSpaceIndent", &P::Caret, &CaretOptions::PrevSpaceIndent),
      BoolOf("Caret.SoftTab", &P::Caret, &CaretOptions::SoftTab),
      IntOf("Caret.TabSpaceCount", &P::Caret, &CaretOptions::TabSpaceCount, 1, 64),
      BoolOf("Caret.RowSelect", &P::Caret, &CaretOptions::RowSelect),
      {"WordWrap", [](const P& p) { return std::string(p.WordWrap ? "1" : "0"); },
       [](P& p, const std::string& v) {
         if (v != "0" && v != "1") return false;
         p.WordWrap = v == "1";
         return true;
       }},
      IntField("WrapWidth", &P::WrapWidth, 1, 10000),
      BoolOf("WrapOption.Leading", &P::WrapOption, &WrapOptions::Leading),
      BoolOf("WrapOption.FollowPunctuation", &P::WrapOption, &WrapOptions::FollowPunctuation),
      BoolOf("WrapOption.FollowRetMark", &P::WrapOption, &WrapOptions::FollowRetMark),
      BoolOf("WrapOption.WordBreak", &P::WrapOption, &WrapOptions::WordBreak),
      IntField("UndoListMax", &P::UndoListMax, 0, 100000),
      TextOf("NoBeginChars", &P::NoBeginChars),
      TextOf("NoEndChars", &P::NoEndChars),
      TextOf("HangingChars", &P::HangingChars),
  };
  return fields;
}

}  // namespace

TEditorProp::TEditorProp()
    : FontName(QString::fromUtf8(kDefaultEditorFont)),
      NoBeginChars(QString::fromUtf8(kDefaultNoBeginChars)),
      NoEndChars(QString::fromUtf8(kDefaultNoEndChars)),
      HangingChars(QString::fromUtf8(kDefaultHangingChars)) {}

// Equal means the same stored text, so the comparison covers exactly what the field table writes.
bool TEditorProp::operator==(const TEditorProp& o) const { return Serialize() == o.Serialize(); }

void TEditorProp::AssignFrom(const TEditor& e) {
  const QFont f = e.EditorFont();
  FontName = f.family();
  // pointSize() is -1 for a font sized in pixels; 10 points then stands in, the same as the
  // member's default.
  FontSize = f.pointSize() > 0 ? f.pointSize() : 10;
  Colors = e.Colors();
  View = e.View();
  Marks = e.Marks();
  Leftbar = e.Leftbar();
  Ruler = e.Ruler();
  Margin = e.Margin();
  Caret = e.Caret();
  WordWrap = e.WordWrap();
  WrapWidth = e.WrapWidth();
  WrapOption = e.WrapOption();
  UndoListMax = e.UndoListMax();
  const LayoutSettings& l = e.Model().Document().Layout();
  NoBeginChars = QString::fromStdString(l.noBegin.Text());
  NoEndChars = QString::fromStdString(l.noEnd.Text());
  HangingChars = QString::fromStdString(l.hanging.Text());
}

void TEditorProp::AssignTo(TEditor& e) const {
  // Starting from the control's present font keeps the attributes not held here, such as weight
  // and italics.
  QFont f = e.EditorFont();
  f.setFamily(FontName);
  f.setPointSize(FontSize);
  e.SetEditorFont(f);
  e.SetColors(Colors);
  e.SetView(View);
  e.SetMarks(Marks);
  e.SetLeftbar(Leftbar);
  e.SetRuler(Ruler);
  e.SetMargin(Margin);
  e.SetCaretOptions(Caret);
  e.SetUndoListMax(UndoListMax);
  const LayoutSettings& l = e.Model().Document().Layout();
  // The three character sets are passed on together, and only when at least one differs from what
  // the document's layout already uses.
  if (l.noBegin.Text() != NoBeginChars.toStdString() || l.noEnd.Text() != NoEndChars.toStdString() ||
      l.hanging.Text() != HangingChars.toStdString())
    e.SetLineBreakChars(NoBeginChars, NoEndChars, HangingChars);
  e.SetWrapOption(WrapOption);
  e.SetWrapWidth(WrapWidth);
  e.SetWordWrap(WordWrap);
}

std::string TEditorProp::Serialize() const {
  std::string body = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  for (const Field& f : Fields()) {
    std::string v = f.get(*this);
    // A line end inside a value would split its line, and the rest would be read as another entry.
    // An = sign may stay, because Parse splits at the first one.
    std::replace(v.begin(), v.end(), '\n', ' ');
    body += f.key;
    body += '=';
    body += v;
    body += '\n';
  }
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", Crc32(body));
  return body + "Check=" + crc + "\n";
}

bool TEditorProp::Parse(std::string_view text) {
  *this = TEditorProp();
  // The check line covers everything before it.
  const std::size_t check = text.rfind("Check=");
  // The last Check= counts, since the check line is written last, and it must stand at the start
  // of a line.
  if (check == std::string_view::npos || (check > 0 && text[check - 1] != '\n')) return false;
  const std::string_view body = text.substr(0, check);
  std::string_view crcText = text.substr(check + 6);
  if (!crcText.empty() && crcText.back() == '\n') crcText.remove_suffix(1);
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08X", Crc32(body));
  // The match is exact: eight upper-case digits and at most one line end after them, so text
  // appended behind the check line fails too.
  if (crcText != crc) return false;
  // The header is compared with its line end, so version 10 does not pass as version 1.
  const std::string header = std::string(kHeader) + " " + std::to_string(kVersion) + "\n";
  if (body.substr(0, header.size()) != header) return false;

  std::map<std::string, const Field*, std::less<>> byKey;
  for (const Field& f : Fields()) byKey.emplace(f.key, &f);
  // Filled apart from *this and starting at the defaults, so a key absent from the text keeps its
  // default.
  TEditorProp parsed;
  std::size_t pos = header.size();
  while (pos < body.size()) {
    std::size_t nl = body.find('\n', pos);
    if (nl == std::string_view::npos) nl = body.size();
    const std::string_view line = body.substr(pos, nl - pos);
    pos = nl + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const auto it = byKey.find(line.substr(0, eq));
    if (it == byKey.end()) continue;  // a key this version does not know
    it->second->set(parsed, std::string(line.substr(eq + 1)));  // a bad value keeps its default
  }
  *this = parsed;
  return true;
}

void TEditorProp::Save(TProfileFile& file, const std::string& section, const std::string& name) const {
  const std::string hex = Hex(Serialize());
  // Rounds up: 450 digits give (450 + 199) / 200 = 3 entries of 200, 200 and 50 digits.
  const std::size_t count = (hex.size() + kHexPerEntry - 1) / kHexPerEntry;
  const long long oldCount = file.ReadInteger(section, name + "_c", 0);
  TProfileFile::TBatch batch;
  batch.WriteInteger(section, name + "_c", static_cast<long long>(count));
  for (std::size_t i = 0; i < count; ++i)
    batch.WriteString(section, name + "_d" + std::to_string(i), hex.substr(i * kHexPerEntry, kHexPerEntry));
  // With 5 old entries and 3 new ones this removes _d3 and _d4; the fixed limit bounds the loop
  // when the stored count is damaged.
  for (long long i = static_cast<long long>(count); i < oldCount && i < 100000; ++i)
    batch.DeleteKey(section, name + "_d" + std::to_string(i));
  file.Write(batch);
}

bool TEditorProp::Load(const TProfileFile& file, const std::string& section, const std::string& name) {
  *this = TEditorProp();
  const long long count = file.ReadInteger(section, name + "_c", -1);
  // A missing count reads as -1 and fails here; the upper limit keeps a damaged count from driving
  // a long loop.
  if (count <= 0 || count > 10000) return false;
  std::string hex;
  for (long long i = 0; i < count; ++i) {
    const auto part = file.Read(section, name + "_d" + std::to_string(i));
    if (!part) return false;
    hex += *part;
  }
  if (hex.size() % 2 != 0) return false;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.push_back(static_cast<char>(hi << 4 | lo));
  }
  return Parse(bytes);
}

}  // namespace lumora::editor
