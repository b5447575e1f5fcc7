/*
 * Turns a comma list on disk into search engines and fills a keyword into the chosen engine's URL
 * template. The candidate paths are tried in order and the first that exists is read; load
 * failures come back as messages in the result, not as exceptions. A line without a URL stays in
 * the list with an empty template, for which the URL builder returns an empty string.
 */
#include "core/langtools/websearch.h"

#include "core/text/utf8.h"

#include <sys/stat.h>

#include "core/shell/datafiles.h"
#include "core/text/textutil.h"
#include "core/text/trim.h"

namespace lumora {

namespace {

constexpr std::uint64_t kMaxListBytes = 1u << 20;

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::vector<std::string> SearchEngineFileCandidates(const std::string& userFolder, const std::string& programFolder) {
  std::vector<std::string> c;
  if (!userFolder.empty()) c.push_back(WithSlash(userFolder) + kSearchEnginesFileName);
  c.push_back(ShippedFilePath(programFolder, kSearchEnginesFileName));
  return c;
}

TSearchEngineList LoadSearchEngines(const std::vector<std::string>& candidates) {
  TSearchEngineList list;
  for (const std::string& c : candidates) {
    // Existence alone decides: if this file then fails to open, the later candidates are not
    // tried.
    if (Exists(c)) {
      list.path = c;
      break;
    }
  }
  if (list.path.empty()) {
    list.message = {TMessageKind::Information, kSearchEnginesMissingMessage};
    return list;
  }
  TMarlFileUnit unit;
  try {
    std::uint64_t size = 0;
    ReadFileHead(list.path, 0, size);
    // Thrown into the catch below, so an oversized list gives the same message as one that cannot
    // be opened.
    if (size > kMaxListBytes) throw TFileError(list.path, EFBIG);
    unit.OpenLineReader(list.path);
  } catch (const TFileError&) {
    list.message = {TMessageKind::Warning, kSearchEnginesOpenFailedMessage};
    return list;
  }
  list.loaded = true;
  while (!unit.AtEndOfFile()) {
    // Kept in a named string because line is a view into it.
    const std::string raw = unit.ReadLine();
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == ';') continue;
    std::vector<std::string> fields = SplitCommaList(line);
    TSearchEngine e;
    if (!fields.empty()) e.name = fields[0];
    if (fields.size() < 2) {
      // Every bad line is counted, but only the first five leave a name: the sixth finds badLines
      // at 5.
      if (list.badLines++ < TSearchEngineList::kShownBadLines) {
        list.firstBadNames.emplace_back(TakeCodePoints(e.name, 60));
      }
    } else {
      e.urlTemplate = fields[1];
    }
    list.engines.push_back(std::move(e));
  }
  unit.CloseLineReader();
  if (list.badLines == 1) {
    list.warnings.push_back({TMessageKind::Warning, "サーチエンジン[" + list.firstBadNames[0] + "]の登録が正しくありません。"});
  }
  return list;
}

std::string BuildSearchUrl(std::string_view urlTemplate, std::string_view keyword) {
  if (urlTemplate.empty()) return {};
  constexpr std::string_view kPlaceholder = "*KEYWORD*";
  std::string url(urlTemplate);
  for (std::size_t i = 0; i + kPlaceholder.size() <= url.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < kPlaceholder.size() && match; ++k) {
      char c = url[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      match = c == kPlaceholder[k];
    }
    // Returning at once leaves later placeholders alone: "?q=*keyword*" with "a b" gives "?q=a+b".
    if (match) return url.replace(i, kPlaceholder.size(), HttpEncodeSjis(keyword));
  }
  return url;
}

}  // namespace lumora
