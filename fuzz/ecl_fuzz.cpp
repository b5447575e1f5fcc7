// The colour-scheme readers must take any bytes without crashing, hanging or
// reading past what they were given; what they accept must survive being
// written and read again unchanged, and writing a scheme into any old file
// text must read back as that scheme.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/settings/colourscheme.h"
#include "core/settings/componentstream.h"
#include "core/settings/fountaindata.h"

namespace {

// An empty word or extension list is left out of a stream, so it reads back
// as the kind's own list.
void AsWritten(lumora::TFountainData& f) {
  const lumora::TFountainData fresh = lumora::FreshFountain(f.kind);
  if (f.FileExtList.empty()) f.FileExtList = fresh.FileExtList;
  if (f.ReserveWordList.empty()) f.ReserveWordList = fresh.ReserveWordList;
  if (f.kind != lumora::TFountainKind::Perl) f.HereHtml = fresh.HereHtml;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  if (const auto image = ReadComponentStream(bytes)) {
    const auto again = ReadComponentStream(WriteComponentStream(*image));
    if (!again || !(*again == *image)) std::abort();
  }
  for (TFountainKind kind : kFountainKinds) {
    TFountainData f = InitialFountain(kind);
    if (LoadFountainStream(bytes, f)) {
      TFountainData g = FreshFountain(kind);
      if (!LoadFountainStream(FountainStream(f, "X"), g)) std::abort();
      AsWritten(f);
      if (!(g == f)) std::abort();
    } else if (!(f == FreshFountain(kind))) {
      std::abort();
    }
  }

  const TSchemeText text(bytes);
  TColourScheme scheme = BuiltInScheme();
  ReadScheme(text, scheme);
  for (auto& p : scheme.presets)
    for (auto& f : p.fountains) AsWritten(f);
  const TSchemeText written(SchemeFileText(bytes, scheme));
  TColourScheme back;
  for (auto& p : back.presets)
    for (int k = 0; k < 4; ++k) p.fountains[k] = FreshFountain(kFountainKinds[k]);
  if (!ReadScheme(written, back).empty() || !(back == scheme)) std::abort();
  return 0;
}
