// scheme: the colour-scheme file from the shell: write the built-in scheme
// (how data/Default.ecl is made) and show what a scheme file holds, as Lumora
// and Huebox read it.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "cli/cli.h"
#include "core/document/marlfileunit.h"
#include "core/settings/colourscheme.h"

namespace lumora::cli {
namespace {

// Declared ahead because the command entry below stores this function's address, while its body
// needs that entry for the usage text.
int RunScheme(const std::vector<std::string>& args);

const TCliCommand kScheme{"scheme", "scheme default OUT | scheme show [--preset standard|twilight|blue] FILE",
                          RunScheme};

// A colour ColourIdent has no name for is written as a dollar sign and eight upper-case hex
// digits, so 0xFF8000 gives $00FF8000.
std::string ColourText(TColor c) {
  if (const char* name = ColourIdent(c)) return name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

// Bit k of the style selects kFontStyleNames[k], so style 5 joins names 0 and 2 with a comma. Bits
// above 3 are ignored and style 0 gives an empty field.
std::string StyleText(std::uint8_t style) {
  std::string out;
  for (int k = 0; k < 4; ++k) {
    if (!(style & (1 << k))) continue;
    if (!out.empty()) out += ',';
    out += kFontStyleNames[k];
  }
  return out;
}

void PrintItem(std::ostream& out, const std::string& name, const TItemColor& item) {
  out << name << '\t' << ColourText(item.Color) << '\t' << ColourText(item.BkColor) << '\t' << StyleText(item.Style)
      << '\n';
}

void PrintPreset(std::ostream& out, const TPresetScheme& p, int preset) {
  out << '[' << PresetSection(preset) << "]\n";
  for (int c = 0; c < kBasicColourCount; ++c)
    out << BasicColourKey(static_cast<TBasicColour>(c)) << '\t' << ColourText(p.basic[c]) << '\n';
  for (const auto& f : p.fountains) {
    const std::string kind = FountainDataName(f.kind);
    for (const auto& b : f.Brackets) PrintItem(out, kind + ".Brackets " + b.LeftBracket + " " + b.RightBracket, b.ItemColor);
    PrintItem(out, kind + ".Reserve", f.Reserve);
    // The names and f.items are parallel: entry i of one labels entry i of the other, so the items
    // must be at least as many as the names.
    const auto& names = FountainItemNames(f.kind);
    for (std::size_t i = 0; i < names.size(); ++i) PrintItem(out, kind + "." + names[i], f.items[i]);
  }
}

int RunScheme(const std::vector<std::string>& args) {
  if (args.size() == 2 && args[0] == "default") {
    SaveScheme(args[1], BuiltInScheme());
    return kExitOk;
  }
  if (args.empty() || args[0] != "show") return UsageError(kScheme);
  // -1 prints each preset, 0 to 2 pick one, and -2 marks a name that was not recognised.
  int only = -1;
  std::string file;
  for (std::size_t i = 1; i < args.size(); ++i) {
    // A --preset with nothing after it fails this test and the next one, which refuses a leading
    // --, so it ends as an unknown argument. A second file name ends there too.
    if (args[i] == "--preset" && i + 1 < args.size()) {
      const std::string& p = args[++i];
      only = p == "standard" ? 0 : p == "twilight" ? 1 : p == "blue" ? 2 : -2;
      if (only == -2) return UsageError(kScheme, "不明なプリセットです: " + p);
    } else if (file.empty() && args[i].rfind("--", 0) != 0) {
      file = args[i];
    } else {
      return UsageError(kScheme, "不明な引数です: " + args[i]);
    }
  }
  if (file.empty()) return UsageError(kScheme);
  std::uint64_t size = 0;
  ReadFileHead(file, 0, size);  // a missing or unreadable file is reported, not shown as empty
  // What a reader starts from: every box black and every fountain fresh.
  TColourScheme scheme;
  for (auto& p : scheme.presets)
    for (int k = 0; k < 4; ++k) p.fountains[k] = FreshFountain(kFountainKinds[k]);
  // The scheme must already hold its starting values here, since they are what a damaged entry is
  // reported to fall back to.
  const auto damaged = ReadScheme(TSchemeText::Load(file), scheme);
  for (int p = 0; p < kPresetCount; ++p)
    if (only < 0 || only == p) PrintPreset(std::cout, scheme.presets[p], p);
  for (const auto& d : damaged) std::cerr << "壊れた色分けデータ（初期値で読みました）: " << d << '\n';
  // Damage still prints the presets, but the exit code tells a script that the file was not read
  // whole.
  return damaged.empty() ? kExitOk : kExitFailed;
}

}  // namespace

void RegisterSchemeCommands(std::vector<TCliCommand>& commands) { commands.push_back(kScheme); }

}  // namespace lumora::cli
