// The text extractors must take any bytes without crashing, hanging or
// allocating from the file's own length fields, and give valid UTF-8. Built
// three times, one reader each (EXTRACT_READER 0 HTML, 1 RTF, 2 Word).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/document/extract.h"
#include "core/text/utf8.h"

#ifndef EXTRACT_READER
#define EXTRACT_READER 0
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumora;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  const TExtractSink sink = [&](std::string_view line) {
    if (!IsValidUtf8(line)) std::abort();
    total += line.size();
    return true;
  };
#if EXTRACT_READER == 0
  // HTML text is UTF-8 by the time it gets here.
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : std::string();
  const std::string out = HtmlToText(text);
  if (!IsValidUtf8(out) || out.size() > text.size()) std::abort();
  DocumentKindOfHead(bytes);
#elif EXTRACT_READER == 1
  ReadRtf(bytes, sink);
  // Text comes out of the input: never more than a few bytes of UTF-8 per input byte.
  if (total > 8 * size + 16) std::abort();
#else
  const TMemoryBytes file(bytes);
  ReadWordDocument(file, sink);
  if (total > 8 * size + 16) std::abort();
#endif
  return 0;
}
