#include "core/search/capture.h"

#include <re2/set.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "core/document/marlfileunit.h"
#include "core/search/awkstr.h"
#include "core/search/linesource.h"
#include "core/text/parallel.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

constexpr std::size_t kWordGroupFileLimit = 64u << 20;

// A null pointer means the run cannot be stopped. Relaxed order is enough, as only the flag's own
// value matters here.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// A keyword without operators: what it matches is its own bytes.
bool IsPlainKeyword(std::string_view k) {
  if (k.empty() || !IsValidUtf8(k)) return false;
  for (char c : k)
    if (c == '\\' || c == '.' || c == '^' || c == '$' || c == '(' || c == ')' || c == '|' || c == '*' || c == '+' ||
        c == '?' || c == '[' || c == '\r' || c == '\n')
      return false;
  return true;
}

// Aho-Corasick over bytes, as a full transition table: one table lookup a
// byte finds every occurrence of every pattern, overlapping ones included.
class TPlainPatterns {
 public:
  explicit TPlainPatterns(const std::vector<std::string_view>& patterns) {
    next_.assign(256, -1);
    out_.push_back(-1);
    link_.push_back(0);
    dict_.push_back(-1);
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      int s = 0;
      for (unsigned char c : patterns[p]) {
        int& t = next_[static_cast<std::size_t>(s) * 256 + c];
        if (t < 0) {
          t = static_cast<int>(out_.size());
          out_.push_back(-1);
          link_.push_back(0);
          dict_.push_back(-1);
          next_.resize(next_.size() + 256, -1);
        }
        s = next_[static_cast<std::size_t>(s) * 256 + c];
      }
      out_[static_cast<std::size_t>(s)] = static_cast<int>(p);
    }
    // Breadth first: each state's missing moves are those of its longest proper suffix.
    std::vector<int> queue;
    for (int c = 0; c < 256; ++c) {
      int& t = next_[static_cast<std::size_t>(c)];
      if (t < 0) {
        t = 0;
      } else {
        link_[static_cast<std::size_t>(t)] = 0;
        queue.push_back(t);
      }
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int s = queue[q];
      const int f = link_[static_cast<std::size_t>(s)];
      dict_[static_cast<std::size_t>(s)] = out_[static_cast<std::size_t>(f)] >= 0 ? f : dict_[static_cast<std::size_t>(f)];
      for (int c = 0; c < 256; ++c) {
        int& t = next_[static_cast<std::size_t>(s) * 256 + static_cast<std::size_t>(c)];
        const int viaLink = next_[static_cast<std::size_t>(f) * 256 + static_cast<std::size_t>(c)];
        if (t < 0) {
          t = viaLink;
        } else {
          link_[static_cast<std::size_t>(t)] = viaLink;
          queue.push_back(t);
        }
      }
    }
    // Whether a state ends some pattern, its own or a suffix's.
    for (std::size_t s = 0; s < out_.size(); ++s) reports_.push_back(out_[s] >= 0 || dict_[s] >= 0);
  }

  // found(pattern, end) for every occurrence, in the order of their ends.
  template <class F>
  bool Scan(std::string_view text, const std::atomic<bool>* stop, F&& found) const {
    int s = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((i & 0xFFFFF) == 0 && Stopped(stop)) return false;
      s = next_[static_cast<std::size_t>(s) * 256 + bytes[i]];
      if (!reports_[static_cast<std::size_t>(s)]) continue;
      for (int t = out_[static_cast<std::size_t>(s)] >= 0 ? s : dict_[static_cast<std::size_t>(s)]; t >= 0;
           t = dict_[static_cast<std::size_t>(t)])
        found(out_[static_cast<std::size_t>(t)], i + 1);
    }
    return true;
  }

 private:
  std::vector<int> next_;   // state * 256 + byte
  std::vector<int> out_;    // the pattern a state spells, or -1
  std::vector<int> link_;   // longest proper suffix that is a state
  std::vector<int> dict_;   // longest proper suffix that spells a pattern, or -1
  std::vector<unsigned char> reports_;  // bytes, not bits: read for every byte of the text
};

}  // namespace

// The exact scan of one row under the carry rule that the capture defines:
// adds the hits of the row and gives back where its unmatched tail begins.
class TWordGroupCapture::TScanner {
 public:
  TScanner(const TWordGroupCapture& c, const TAWKStr& re, const TKeywordLine& k, std::vector<TCaptureHit>& hits)
      : c_(c), re_(re), k_(k), hits_(hits) {}

  // carryStart: where the carry begins, at most the row's start (what lies
  // between is the earlier row's tail and the line separator after it).
  std::size_t Scan(std::size_t r, std::size_t carryStart) {
    const std::size_t rowStart = c_.starts_[r], rowEnd = c_.ends_[r];
    const std::string_view joined = c_.Text(carryStart, rowEnd);
    const std::size_t carry = rowStart - carryStart;
    const std::size_t carryText = r > 0 && carry > 0 ? carry - (rowStart - c_.ends_[r - 1]) : carry;
    TMatch m;
    if (!re_.Match(joined, m)) return rowStart;  // the whole row becomes the carry
    std::size_t pos = 0;
    // Over the row end: it begins before the row and takes some of the
    // separator or of the row (a separator is matched whole or not at all).
    if (m.start < carry && m.end() > carryText) {
      Add(r, joined.substr(m.start, m.length), carryStart, rowEnd);
      pos = m.end() - carry;
    }
    const std::string_view row = c_.Text(rowStart, rowEnd);
    std::size_t tail = pos;
    while (pos < row.size() && re_.Match(row, m, pos)) {
      if (m.length == 0) {  // not a hit: one character on
        pos = m.start;
        NextCodePoint(row, pos);
        continue;
      }
      Add(r + 1, row.substr(m.start, m.length), rowStart, rowEnd);
      pos = tail = m.end();
    }
    return rowStart + tail;
  }

  void Add(std::size_t row, std::string_view matched, std::size_t bodyStart, std::size_t bodyEnd) {
    // Made where it stays: a hit moved into place would be written twice.
    TCaptureHit& h = hits_.emplace_back();
    h.row = row;
    h.matched.assign(matched);
    h.info1 = k_.info1;
    h.info2 = k_.info2;
    h.body = TSharedText(c_.text_, bodyStart, bodyEnd - bodyStart);
    h.keyword = k_.keyword;
  }

 private:
  const TWordGroupCapture& c_;
  const TAWKStr& re_;
  const TKeywordLine& k_;
  std::vector<TCaptureHit>& hits_;
};


std::string CaptureProgressText(std::size_t lineNumber) { return "項目" + std::to_string(lineNumber) + "番目を検索中"; }

std::string TCaptureResult::Message() const {
  if (stopped) return "語群補足を中断しました。";
  return "語群補足処理が終了しました。(" + std::to_string(hits.size()) + "件該当)";
}

std::string TCaptureResult::BadLinesMessage() const {
  if (badLines.empty()) return {};
  std::string m = "正規表現\r";
  // The line is rebuilt from its parsed fields, so a line with just a keyword is shown with two
  // commas after it.
  for (const TKeywordLine& k : badLines) m += k.keyword + "," + k.info1 + "," + k.info2 + "\r";
  m += "が正しくありません。\r";
  m += badLines.size() == 1 ? "この行は飛ばします。" : "これらの行は飛ばします。";
  return m;
}

// The trimmed view only decides whether the line is blank; the fields come from the untrimmed
// line. Fields that are absent stay empty, and those after the third are dropped.
TKeywordLine ParseWordGroupLine(std::string_view line, std::size_t lineNumber) {
  TKeywordLine k;
  k.lineNumber = lineNumber;
  std::string_view trimmed = line;
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= 0x20) trimmed.remove_prefix(1);
  while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 0x20) trimmed.remove_suffix(1);
  if (trimmed.empty()) {
    k.blank = true;
    return k;
  }
  std::vector<std::string> fields = SplitCommaList(line);
  if (fields.size() > 0) k.keyword = std::move(fields[0]);
  if (fields.size() > 1) k.info1 = std::move(fields[1]);
  if (fields.size() > 2) k.info2 = std::move(fields[2]);
  return k;
}

// Lines are numbered from 1 across all stretches, blank ones included. A read error can leave
// earlier lines in the vector, so use it only after true.
bool ReadWordGroupFile(const std::string& path, std::vector<TKeywordLine>& lines, std::string& message) {
  lines.clear();
  try {
    TLineStretchReader reader(path, 1u << 20);
    std::string stretch;
    std::size_t total = 0, number = 0;
    while (reader.Next(stretch)) {
      total += stretch.size();
      if (total > kWordGroupFileLimit) {
        message = kCaptureOpenFailedMessage;
        lines.clear();
        return false;
      }
      std::size_t p = 0;
      while (p < stretch.size()) {
        // Each stretch has to end in a line feed, because lf + 1 is taken as the start of the next
        // line.
        const std::size_t lf = stretch.find('\n', p);
        lines.push_back(ParseWordGroupLine(std::string_view(stretch).substr(p, lf - p), ++number));
        p = lf + 1;
      }
    }
  } catch (const TFileError& e) {
    // A missing name, a folder or a special file is no word-group file.
    const int error = e.error();
    message = (error == ENOENT || error == EINVAL || error == EISDIR || error == ENOTDIR) ? kCaptureNoFileMessage
                                                                                         : kCaptureOpenFailedMessage;
    return false;
  }
  return true;
}

TWordGroupCapture::TWordGroupCapture(const std::vector<std::string>& rows, const std::vector<bool>& endsLine) {
  std::size_t total = 0;
  for (const auto& r : rows) total += r.size() + 2;
  auto text = std::make_shared<std::string>();
  text->reserve(total);
  starts_.reserve(rows.size() + 1);
  ends_.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    starts_.push_back(text->size());
    *text += rows[r];
    ends_.push_back(text->size());
    if (r + 1 < rows.size() && r < endsLine.size() && endsLine[r]) *text += "\r\n";
  }
  starts_.push_back(text->size());
  text_ = std::move(text);
}

TCaptureResult TWordGroupCapture::Run(const std::vector<TKeywordLine>& lines,
                                      const std::function<void(std::size_t)>& progress,
                                      const std::atomic<bool>* stop) const {
  TCaptureResult result;
  const std::size_t rows = RowCount();

  // Set every expression once. Plain keywords are found all together by one
  // pass over the text. Of the others, those that cannot match empty and have
  // no anchors go into one set, run once over each pair of neighbouring rows:
  // a row whose pair with the row before it holds no match of a keyword can
  // hold no hit of it, whatever the carry, so only the other rows are scanned.
  std::vector<TAWKStr> res(lines.size());
  std::vector<int> setIndex(lines.size(), -1);
  std::vector<int> plainIndex(lines.size(), -1);
  std::vector<std::string_view> plain;
  std::unordered_map<std::string_view, int> plainIds;
  const bool positionsFit = text_->size() < UINT32_MAX;
  RE2::Set set(AwkRe2Options(), RE2::UNANCHORED);
  int inSet = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TKeywordLine& k = lines[i];
    if (k.blank || k.keyword.empty()) continue;
    if (!res[i].SetExpression(k.keyword)) continue;
    if (positionsFit && IsPlainKeyword(k.keyword)) {
      const auto [at, added] = plainIds.emplace(k.keyword, static_cast<int>(plain.size()));
      if (added) plain.push_back(k.keyword);
      plainIndex[i] = at->second;
      continue;
    }
    if (res[i].CanMatchEmpty() || res[i].HasAnchors()) continue;
    if (set.Add(res[i].Translated(), nullptr) >= 0) setIndex[i] = inSet++;
  }

  // Where each plain keyword occurs, overlapping occurrences included. The
  // text is scanned in slices on every core; a slice starts as far back as
  // the longest keyword reaches, and keeps the occurrences that end in it.
  std::vector<std::vector<std::uint32_t>> occurrences(plain.size());
  if (!plain.empty()) {
    const TPlainPatterns patterns(plain);
    std::size_t longest = 0;
    for (std::string_view p : plain) longest = std::max(longest, p.size());
    const std::string_view all(*text_);
    std::vector<std::vector<std::vector<std::uint32_t>>> parts(UsableCores());  // [slice][keyword]
    std::atomic<bool> cut{false};
    const std::size_t slices =
        ParallelSlices(all.size(), std::size_t{1} << 20, [&](std::size_t slice, std::size_t begin, std::size_t end) {
          std::vector<std::vector<std::uint32_t>>& mine = parts[slice];
          mine.resize(plain.size());
          const std::size_t from = begin > longest - 1 ? begin - (longest - 1) : 0;
          if (!patterns.Scan(all.substr(from, end - from), stop, [&](int p, std::size_t e) {
                if (from + e <= begin) return;  // the slice before has it
                mine[static_cast<std::size_t>(p)].push_back(
                    static_cast<std::uint32_t>(from + e - plain[static_cast<std::size_t>(p)].size()));
              }))
            cut = true;
        });
    if (cut) {
      result.stopped = true;
      return result;
    }
    for (std::size_t p = 0; p < plain.size(); ++p) {
      std::size_t count = 0;
      for (std::size_t k = 0; k < slices; ++k) count += parts[k][p].size();
      occurrences[p].reserve(count);
      for (std::size_t k = 0; k < slices; ++k) occurrences[p].insert(occurrences[p].end(), parts[k][p].begin(), parts[k][p].end());
    }
  }

  // Room for every hit a plain keyword can give, so the hits are not moved as they grow.
  std::size_t plainMost = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (plainIndex[i] >= 0) plainMost += occurrences[static_cast<std::size_t>(plainIndex[i])].size();
  result.hits.reserve(plainMost);
  if (plainMost * sizeof(TCaptureHit) >= (std::size_t{16} << 20))
    PopulateInParallel(result.hits.data(), result.hits.capacity() * sizeof(TCaptureHit));

  std::vector<std::vector<std::uint32_t>> candidates(inSet);
  bool useSet = inSet > 0 && set.Compile();
  if (useSet) {
    std::vector<int> found;
    RE2::Set::ErrorInfo info;
    for (std::size_t r = 0; r < rows && useSet; ++r) {
      if ((r & 4095) == 0 && Stopped(stop)) {
        result.stopped = true;
        return result;
      }
      const std::string_view pair = Text(starts_[r == 0 ? 0 : r - 1], ends_[r]);
      if (pair.empty()) continue;
      if (!set.Match(pair, &found, &info)) {
        if (info.kind != RE2::Set::kNoError) useSet = false;  // out of memory: scan every row
        continue;
      }
      for (int k : found) candidates[static_cast<std::size_t>(k)].push_back(static_cast<std::uint32_t>(r));
    }
  }

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TKeywordLine& k = lines[i];
    if (Stopped(stop)) {
      result.stopped = true;
      return result;
    }
    result.linesDone = k.lineNumber;
    if (progress) progress(k.lineNumber);
    if (k.blank || k.keyword.empty()) continue;  // an empty keyword matches nothing
    if (!res[i].IsSet()) {
      result.badLines.push_back(k);
      continue;
    }
    TScanner scanner(*this, res[i], k, result.hits);
    if (plainIndex[i] >= 0) {
      // A plain keyword takes its occurrences from the left, each one that
      // begins after the previous hit and lies in one row or runs into the
      // next (a carry holds one row). No operator can reach a line separator.
      const std::size_t length = k.keyword.size();
      std::size_t next = 0, r = 0;
      for (const std::uint32_t at : occurrences[static_cast<std::size_t>(plainIndex[i])]) {
        if (at < next) continue;
        // The row holding the byte at: galloping, since the occurrences ascend.
        if (ends_[r] <= at) {
          std::size_t step = 1, lo = r + 1;
          while (lo + step < rows && ends_[lo + step] <= at) {
            lo += step;
            step *= 2;
          }
          r = static_cast<std::size_t>(
              std::upper_bound(ends_.begin() + static_cast<std::ptrdiff_t>(lo),
                               ends_.begin() + static_cast<std::ptrdiff_t>(std::min(rows, lo + step + 1)), at) -
              ends_.begin());
        }
        const std::size_t end = at + length;
        if (end <= ends_[r]) {
          scanner.Add(r + 1, Text(at, end), starts_[r], ends_[r]);
        } else if (r + 1 < rows && end <= ends_[r + 1]) {
          scanner.Add(r + 1, Text(at, end), std::max<std::size_t>(next, starts_[r]), ends_[r + 1]);
        } else {
          continue;  // over three rows: no carry reaches so far
        }
        next = end;
      }
      continue;
    }
    if (useSet && setIndex[i] >= 0) {
      // Rows between candidates have no hit: the carry is then the whole row before.
      std::size_t prev = SIZE_MAX, tail = 0;
      for (std::uint32_t r : candidates[static_cast<std::size_t>(setIndex[i])]) {
        const std::size_t carryStart = r == 0 ? 0 : (prev == r - 1 ? tail : starts_[r - 1]);
        tail = scanner.Scan(r, carryStart);
        prev = r;
      }
      continue;
    }
    std::size_t carryStart = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      if ((r & 65535) == 65535 && Stopped(stop)) {
        result.stopped = true;
        return result;
      }
      carryStart = scanner.Scan(r, r == 0 ? 0 : carryStart);
    }
  }
  return result;
}

std::vector<std::string> CaptureHeaderCells() { return {"発見行", "ヒットした言葉", "情報", "情報2", "本文", "GrepWord"}; }

std::string RowNumberCell(std::size_t row) {
  char buf[8];
  // The remainder keeps the number to six digits, which with the NUL fit the buffer: row 1234567
  // shows as "234567".
  std::snprintf(buf, sizeof buf, "%06u", static_cast<unsigned>(row % 1000000));
  return buf;
}

namespace {

// A cell is one line: a line end inside a hit (matched by "\n") shows as "↵".
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t p = 0;
  for (std::size_t at; (at = text.find("\r\n", p)) != std::string_view::npos; p = at + 2) {
    out.append(text.substr(p, at - p));
    out += "↵";
  }
  out.append(text.substr(p));
  return out;
}

}  // namespace

std::string HitCell(const TCaptureHit& hit, int column) {
  switch (column) {
    case 0: return RowNumberCell(hit.row);
    case 1: return OneLine(hit.matched);
    case 2: return hit.info1;
    case 3: return hit.info2;
    case 4: return OneLine(hit.body.View());
    case 5: return hit.keyword;
    default: return {};
  }
}

std::vector<std::string> HitCells(const TCaptureHit& hit) {
  std::vector<std::string> cells;
  cells.reserve(6);
  for (int c = 0; c < 6; ++c) cells.push_back(HitCell(hit, c));
  return cells;
}

// The blank row is six empty cells, the same number as the header, so it comes out as five TABs
// and CR LF. A stopped run gets it after its hits as well.
std::string CopyAllCaptureRows(const TCaptureResult& result) {
  std::string out;
  auto put = [&](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c) out.push_back('\t');
      out += cells[c];
    }
    out += "\r\n";
  };
  put(CaptureHeaderCells());
  for (const TCaptureHit& h : result.hits) put(HitCells(h));
  // The grid keeps its blank row when nothing was found, or after a stop.
  if (result.hits.empty() || result.stopped) put(std::vector<std::string>(6));
  return out;
}

}  // namespace lumora
