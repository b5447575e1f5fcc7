/*
 * Searches the display rows of a text for each keyword of a word-group file and formats the hits
 * for the grid and for copying. ReadWordGroupFile supplies the parsed lines, the TWordGroupCapture
 * constructor copies the rows into one buffer, and Run goes through the lines in file order. Run
 * first uses one RE2 set to find the rows worth scanning, then TRowScanner decides the real hits
 * row by row. The prefilter may only leave out rows that cannot hold a hit, so its conditions
 * depend on the scanner's carry rule.
 */
#include "core/search/capture.h"

#include <re2/set.h>

#include <cerrno>
#include <cstdio>

#include "core/document/marlfileunit.h"
#include "core/search/awkstr.h"
#include "core/search/linesource.h"
#include "core/text/textutil.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

constexpr std::size_t kWordGroupFileLimit = 64u << 20;

// A null pointer means the run cannot be stopped. Relaxed order is enough, as only the flag's own
// value matters here.
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// The exact scan of one row under the carry rule that the capture defines:
// adds the hits of the row and sets carry to its unmatched tail.
class TRowScanner {
 public:
  TRowScanner(const TAWKStr& re, const TKeywordLine& k, std::vector<TCaptureHit>& hits)
      : re_(re), k_(k), hits_(hits) {}

  // Handles a hit over the row boundary first, then the hits inside the row. With carry "foo ba",
  // row "r baz" and keyword "bar", the joined match covers 4 to 7 and the carry is 6 long, so it
  // crosses and the row scan starts at 1. Only the row's own tail is passed on, never the older
  // carry, so a hit spans two rows at most.
  void Scan(std::size_t r, std::string_view carry, std::string_view row, std::size_t& carryOffsetInRow) {
    joined_.assign(carry);
    joined_.append(row);
    TMatch m;
    carryOffsetInRow = 0;
    if (!re_.Match(joined_, m)) return;  // the whole row becomes the carry
    std::size_t pos = 0;
    if (!carry.empty() && m.start < carry.size() && m.end() > carry.size()) {
      // r counts from 0 and hit rows from 1, so r here names the row before, where the hit begins.
      // Hits inside the row use r + 1.
      Add(r, std::string_view(joined_).substr(m.start, m.length), joined_);
      pos = m.end() - carry.size();
    }
    std::size_t tail = pos;
    // The whole row is passed with a start offset, not a cut-off rest, so "^" does not match again
    // after a hit.
    while (pos < row.size() && re_.Match(row, m, pos)) {
      if (m.length == 0) {  // not a hit: one character on
        pos = m.start;
        NextCodePoint(row, pos);
        continue;
      }
      Add(r + 1, row.substr(m.start, m.length), row);
      // Only a real hit moves the tail; text stepped over after empty matches stays in the carry
      // for the next row.
      pos = tail = m.end();
    }
    carryOffsetInRow = tail;
  }

 private:
  void Add(std::size_t row, std::string_view matched, std::string_view body) {
    TCaptureHit h;
    h.row = row;
    h.matched.assign(matched);
    h.info1 = k_.info1;
    h.info2 = k_.info2;
    h.body.assign(body);
    h.keyword = k_.keyword;
    hits_.push_back(std::move(h));
  }
  const TAWKStr& re_;
  const TKeywordLine& k_;
  std::vector<TCaptureHit>& hits_;
  // Kept between calls so its storage can be reused. Add copies the views into the hit, so
  // overwriting this for the next row is harmless.
  std::string joined_;
};

}  // namespace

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

// One more start than there are rows is stored, so Row can read the end of the last one. The rows
// "ab", "" and "cde" give the starts 0, 2, 2 and 5.
TWordGroupCapture::TWordGroupCapture(const std::vector<std::string>& rows) {
  std::size_t total = 0;
  for (const auto& r : rows) total += r.size();
  text_.reserve(total);
  starts_.reserve(rows.size() + 1);
  for (const auto& r : rows) {
    starts_.push_back(text_.size());
    text_ += r;
  }
  starts_.push_back(text_.size());
}

TCaptureResult TWordGroupCapture::Run(const std::vector<TKeywordLine>& lines,
                                      const std::function<void(std::size_t)>& progress,
                                      const std::atomic<bool>* stop) const {
  TCaptureResult result;
  const std::size_t rows = RowCount();

  // Set every expression once. Those that cannot match empty and have no
  // anchors go into one set, run once over each pair of neighbouring rows:
  // a row whose pair with the row before it holds no match of a keyword can
  // hold no hit of it, whatever the carry, so only the other rows are scanned.
  std::vector<TAWKStr> res(lines.size());
  std::vector<int> setIndex(lines.size(), -1);
  RE2::Set set(AwkRe2Options(), RE2::UNANCHORED);
  int inSet = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TKeywordLine& k = lines[i];
    if (k.blank || k.keyword.empty()) continue;
    if (!res[i].SetExpression(k.keyword)) continue;
    // An expression that can be empty would match every pair. Anchors test the ends of the
    // searched text, and a pair need not begin where the carried tail does, so its result would
    // say nothing about the scan.
    if (res[i].CanMatchEmpty() || res[i].HasAnchors()) continue;
    // The set numbers its expressions in the order of successful additions, which inSet follows. A
    // keyword it refuses keeps -1 and is scanned over every row.
    if (set.Add(res[i].Translated(), nullptr) >= 0) setIndex[i] = inSet++;
  }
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
      const std::size_t from = starts_[r == 0 ? 0 : r - 1];
      const std::string_view pair = std::string_view(text_).substr(from, starts_[r + 1] - from);
      if (pair.empty()) continue;
      if (!set.Match(pair, &found, &info)) {
        if (info.kind != RE2::Set::kNoError) useSet = false;  // out of memory: scan every row
        continue;
      }
      // Rows are visited upwards, so each candidate list is sorted, which the test for
      // neighbouring rows below relies on.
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
      // Invalid lines are recorded only when their turn comes, so a stopped run lists just those
      // it reached.
      result.badLines.push_back(k);
      continue;
    }
    TRowScanner scanner(res[i], k, result.hits);
    std::size_t tail = 0;
    if (useSet && setIndex[i] >= 0) {
      // Rows between candidates have no hit: the carry is then the whole row before.
      std::size_t prev = SIZE_MAX;
      for (std::uint32_t r : candidates[static_cast<std::size_t>(setIndex[i])]) {
        std::string_view carry;
        // The tail belongs to the row scanned last, so it applies only if that was the row
        // directly before. With candidates 3, 4 and 9, row 4 gets row 3 from its tail on, and row
        // 9 gets the whole of row 8.
        if (r > 0) carry = (prev == r - 1) ? Row(r - 1).substr(tail) : Row(r - 1);
        scanner.Scan(r, carry, Row(r), tail);
        prev = r;
      }
      continue;
    }
    std::string_view carry;
    for (std::size_t r = 0; r < rows; ++r) {
      // First true at row 65535, because the flag was already polled when this keyword began.
      if ((r & 65535) == 65535 && Stopped(stop)) {
        result.stopped = true;
        return result;
      }
      const std::string_view row = Row(r);
      scanner.Scan(r, carry, row, tail);
      carry = row.substr(tail);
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

std::vector<std::string> HitCells(const TCaptureHit& hit) {
  // The order has to match CaptureHeaderCells, as cells and headings are paired by position only.
  return {RowNumberCell(hit.row), hit.matched, hit.info1, hit.info2, hit.body, hit.keyword};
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
