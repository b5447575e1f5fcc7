// The text extractors must take any bytes without crashing, hanging or
// allocating from the file's own length fields, and give valid UTF-8. Built
// three times, one reader each (EXTRACT_READER 0 HTML, 1 RTF, 2 Word).
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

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
  // The reader's text: valid, one page line for each of its lines at most, and
  // never passed by the look that lets a search skip the page.
  std::vector<std::size_t> lines;
  const std::string readable = HtmlToReadableText(text, &lines);
  if (!IsValidUtf8(readable) || lines.empty()) std::abort();
  std::size_t breaks = 0;
  for (std::size_t at = 0; (at = readable.find("\r\n", at)) != std::string::npos; at += 2) ++breaks;
  if (lines.size() > breaks + 1) std::abort();
  if (readable.size() >= 3) {
    std::size_t from = readable.size() / 3;
    while (from > 0 && (static_cast<unsigned char>(readable[from]) & 0xC0) == 0x80) --from;
    std::size_t to = std::min(readable.size(), from + 9);
    while (to < readable.size() && (static_cast<unsigned char>(readable[to]) & 0xC0) == 0x80) ++to;
    if (!ReadableTextMayHold(text, std::string_view(readable).substr(from, to - from))) std::abort();
  }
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
