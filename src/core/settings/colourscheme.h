// The colour-scheme file ("Huebox.ecl" in the user folder, "Default.ecl"
// beside the programs): an INI file with one section per background preset,
// "Standard", "Twilight" and "Blue", each holding the nine basic colours of
// the main editor and the component streams of the four fountains as lines
// of hexadecimal.
//
// Lumora reads it: ColourSchemePath, then TSchemeText::Load, then
// ReadBasicColours (apply the colours that are set) and ReadSyntaxColours
// (copy each fountain's colours with TFountainData::CopyColours).
// Huebox reads a whole TColourScheme with ReadScheme (starting from
// BuiltInScheme when there is no file at all) and writes it with SaveScheme,
// which replaces the whole file at once and keeps every key it does not own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/settings/colours.h"
#include "core/settings/fountaindata.h"

namespace lumora {

// 0 standard, 1 twilight, 2 blue.
inline constexpr int kPresetCount = 3;
// "Standard", "Twilight", "Blue"; any other number is the standard preset.
const char* PresetSection(int preset);

// The nine basic colours, in the order of the file keys.
enum TBasicColour { bcBKColor, bcColor, bcSelect, bcSelectBK, bcURL, bcMail, bcEOF, bcRET, bcUnderline, kBasicColourCount };
// "BKColor", "Color", "Select", "SelectBK", "URL", "Mail", "EOF", "RET",
// "Underline"; the URL key as written in the preset's section ("Url" in
// "Standard").
const char* BasicColourKey(TBasicColour c, int preset = 1);
using TBasicColours = std::array<TColor, kBasicColourCount>;
// As read: nullopt where the key is missing or -1 (not set).
using TBasicColourReading = std::array<std::optional<TColor>, kBasicColourCount>;

struct TPresetScheme {
  TBasicColours basic{};
  std::array<TFountainData, 4> fountains;  // HTML, Delphi, Perl, C/C++
  TFountainData& Fountain(TFountainKind kind) { return fountains[static_cast<int>(kind) - 1]; }
  const TFountainData& Fountain(TFountainKind kind) const { return fountains[static_cast<int>(kind) - 1]; }
  bool operator==(const TPresetScheme&) const = default;
};

struct TColourScheme {
  std::array<TPresetScheme, kPresetCount> presets;
  bool operator==(const TColourScheme&) const = default;
};

// The colours we ship: what "Default.ecl" holds, and what Huebox starts from
// when there is no scheme file at all.
TColourScheme BuiltInScheme();
// The main editor's colours before any scheme is read.
TBasicColours InitialBasicColours();

// The text of a scheme file, indexed once for lookups by section and key
// (letter case ignored; the first entry of a key counts).
class TSchemeText {
 public:
  // Files larger than this are not read (they are no scheme file).
  static constexpr std::size_t kMaxFileSize = 8u << 20;

  TSchemeText() = default;
  explicit TSchemeText(std::string text);
  // Reads path; a missing, unreadable or oversized file gives an empty text.
  static TSchemeText Load(const std::string& path);

  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
  // A colour value: a signed or unsigned 32-bit integer in decimal (or 0x
  // hexadecimal); nullopt when missing, -1 or not a number.
  std::optional<TColor> Colour(std::string_view section, std::string_view key) const;
  // The bytes of the fountain data under name: the N_c lines N_d0.. joined,
  // each pair of digits a byte (a pair that is not hexadecimal gives 0).
  // nullopt when there is none (count missing, 0 or not a number).
  std::optional<std::string> FountainBytes(std::string_view section, std::string_view name) const;
  std::size_t LineCount() const { return lines_; }

 private:
  std::string text_;
  std::unordered_map<std::string, std::string_view> index_;
  std::size_t lines_ = 0;
};

TBasicColourReading ReadBasicColours(const TSchemeText& text, int preset);
// Sets the colours that are set on basic.
void ApplyBasicColourReading(const TBasicColourReading& reading, TBasicColours& basic);

enum class TFountainLoad { NoData, Loaded, Damaged };
// Loads the fountain data of f's kind from the preset's section into f. With
// no data f is untouched; damaged data leaves f at its fresh values.
TFountainLoad ReadFountainData(const TSchemeText& text, int preset, TFountainData& f);

// LoadSyntaxColours: the four fountains of a preset as the main window copies
// them: fresh values, then the file's data where there is some.
std::array<TFountainData, 4> ReadSyntaxColours(const TSchemeText& text, int preset,
                                               std::array<TFountainLoad, 4>* status = nullptr);

// Reads every preset onto scheme (keys that are not set, and fountains
// without data, keep the values scheme has). Returns the fountains whose data
// was damaged, as "Section/Name" strings.
std::vector<std::string> ReadScheme(const TSchemeText& text, TColourScheme& scheme);

// The file text that holds scheme, made from the existing text old: every
// line that is not ours stays where it was; our keys (the nine colours and
// the fountain data of the three presets) are all written afresh, so data
// lines a longer earlier stream left behind are gone.
std::string SchemeFileText(std::string_view old, const TColourScheme& scheme);
// Writes scheme into path through the safe writer (the whole file at once).
// Throws TFileError.
void SaveScheme(const std::string& path, const TColourScheme& scheme);

// Hexadecimal digits per data line.
inline constexpr std::size_t kHexPerLine = 64;

// The file name of the user's scheme and of the factory file.
inline constexpr const char* kUserSchemeName = "Huebox.ecl";
inline constexpr const char* kFactorySchemeName = "Default.ecl";
// The user's scheme file: the user folder (TMarlIniUnit::UserFolder) + "Huebox.ecl".
std::string UserSchemePath();
// "Default.ecl" as shipped with the programs (see ShippedFilePath).
std::string FactorySchemePath(const std::string& programDir);
// The file to read: the user's scheme when it exists, else the factory file.
std::string ColourSchemePath(const std::string& programDir);

}  // namespace lumora
