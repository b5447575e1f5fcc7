// What Debian's kanjidic (package kanjidic, /usr/share/edict/kanjidic, EUC-JP)
// says of a kanji: its on and kun readings, name readings, meanings, stroke
// count, school grade, JIS and Unicode code. The kanji tab shows these for
// each kanji of the picked word.
//
// How a window drives it: open once (KanjiFactsOfText is cheap; the GUI
// thread may call it); a missing file gives the Japanese note of Open, which
// the tab shows in place of the facts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumora {

inline constexpr const char* kDefaultKanjidicPath = "/usr/share/edict/kanjidic";

struct TKanjiFacts {
  std::string kanji;
  std::string jis;      // four hex digits, "3441"
  char32_t unicode = 0;
  std::vector<std::string> on, kun, nanori;  // katakana, hiragana ("つ.ぐ", "-な"), name readings
  std::vector<std::string> meanings;
  int strokes = 0;  // 0: not given
  int grade = 0;    // 1..6 primary school, 8 the rest of the jōyō kanji, 9 and 10 for names; 0: none
};

// One line of the file; nullopt for the title line, comments and other lines.
std::optional<TKanjiFacts> ParseKanjidicLine(std::string_view line);

// "区点 20-33" of the JIS code, "" when it is not a JIS X 0208 code.
std::string JisKuten(std::string_view jisHex);
// The words the facts are shown with; the window passes them in the
// interface's language.
struct TKanjiFactLabels {
  std::string on = "音", kun = "訓", nanori = "名乗り", meanings = "意味", strokes = "画数", grade = "学年";
  std::string primary = "小学校", joyo = "常用（中学校以上）", names = "人名用";
};
// What a grade stands for: the primary school (1..6), the rest of the jōyō
// kanji, the name kanji; "" for 0.
std::string KanjiGradeText(int grade, const TKanjiFactLabels& labels = {});
// The facts as the tab shows them: the kanji with its readings, then its
// meanings, then stroke count and grade, then its codes, a line each (CR LF).
std::string KanjiFactsText(const TKanjiFacts& facts, const TKanjiFactLabels& labels = {});

class TKanjidic {
 public:
  static constexpr std::size_t kMaxFileBytes = 32u << 20;

  // Reads a kanjidic file in any code the document reader detects; nullptr
  // and *error (Japanese, naming the package) when it cannot.
  static std::unique_ptr<TKanjidic> Open(const std::string& path, std::string* error);

  const TKanjiFacts* Find(std::string_view kanji) const;
  // The facts of each different kanji of text that the file knows, in order.
  std::vector<const TKanjiFacts*> FactsOfText(std::string_view text) const;
  std::size_t Size() const { return facts_.size(); }

 private:
  TKanjidic() = default;
  std::unordered_map<char32_t, TKanjiFacts> facts_;
};

}  // namespace lumora
