/*
 * Holds the text as a list of blocks of lines, each with running totals of its lines' bytes, CP932
 * widths and row breaks. Fenwick trees over the block sums turn a line, offset, CP932 position or
 * row into a block, and a binary search inside the block finishes the lookup. Loading and editing
 * both end by bringing these sums up to date, because every lookup depends on them. Blocks can be
 * marked due, which leaves their rows provisional until a later layout call breaks them. Line ends
 * are not stored: the arithmetic adds two bytes, CR LF, per line.
 */
#include "editor/model/textdocument.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "core/text/cp932.h"
#include "core/text/parallel.h"
#include "core/text/utf8.h"

namespace lumora::editor {
namespace {

// Lines per block when a text is built, and the size at which a block is cut.
constexpr std::size_t kBlockLines = 512;
// A freshly built block holds at most 512 lines, so it can take as many again before an edit cuts
// it, and small insertions rarely change the block list.
constexpr std::size_t kMaxBlockLines = 2 * kBlockLines;
// An edit moves the text behind it within the block, so this bounds its cost. It is checked after
// edits, not while building, and a block of a single line is left whole whatever its size.
constexpr std::size_t kMaxBlockBytes = 256 * 1024;

// Finds the end of the line that starts at i: sets next to the start of the
// following line; returns false when the text ends without a line end.
bool LineEndAt(std::string_view text, std::size_t i, std::size_t& end, std::size_t& next) {
  const char* p = text.data() + i;
  const char* e = text.data() + text.size();
  while (p < e && *p != '\n' && *p != '\r') ++p;
  end = static_cast<std::size_t>(p - text.data());
  if (p == e) {
    next = end;
    return false;
  }
  // CR LF counts as one line end, and so does a lone CR or LF. The bound check comes first because
  // a CR may be the last byte of the text.
  next = end + ((*p == '\r' && p + 1 < e && p[1] == '\n') ? 2 : 1);
  return true;
}

}  // namespace

// Text with n line ends gives n + 1 pieces, so "a\r\nb\n" yields "a", "b" and an empty piece, and
// empty text yields one empty piece. The pieces are views into text and live no longer than it
// does.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0, end = 0, next = 0;
  while (LineEndAt(text, i, end, next)) {
    out.push_back(text.substr(i, end - i));
    i = next;
  }
  out.push_back(text.substr(i));
  return out;
}

// Setting the empty text creates one block with one empty line. The lookups rely on there being at
// least one line, since they clamp to totalLines_ - 1 or totalRows_ - 1.
TextDocument::TextDocument(LayoutSettings settings) : layout_(std::move(settings)) { SetText({}); }

// Appends a line without its line end and extends the three prefix arrays, whose entry k + 1 is
// the end of line k. The width is measured once and handed to BreakLine as well.
void TextDocument::AppendBuiltLine(Block& b, std::string_view line, bool endsWithBreak,
                                   std::vector<std::uint32_t>& scratch) const {
  b.text.append(line);
  b.start.push_back(static_cast<std::uint32_t>(b.text.size()));
  const auto cp = static_cast<std::uint32_t>(Cp932Width(line));
  b.cpStart.push_back(b.cpStart.back() + cp);
  BreakLine(line, endsWithBreak, layout_, scratch, cp);
  b.brk.insert(b.brk.end(), scratch.begin(), scratch.end());
  b.brkStart.push_back(static_cast<std::uint32_t>(b.brk.size()));
}

// Builds the blocks of the lines in [from, to) of text; to is the start of a
// line, or with final the text's end, whose last line (possibly empty) has no
// break after it.
void TextDocument::BuildBlocks(std::string_view text, std::size_t from, std::size_t to, bool final, bool deferLayout,
                               std::vector<Block>& out) const {
  std::vector<std::uint32_t> scratch;
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) of each line of a block
  std::size_t i = from;
  // The final piece has a line even when it is empty; another piece without bytes has none.
  bool more = final || from < to;
  while (more) {
    lines.clear();
    std::size_t bytes = 0;
    while (more && lines.size() < kBlockLines) {
      std::size_t end = 0, next = 0;
      const bool broke = LineEndAt(text, i, end, next);
      lines.emplace_back(i, end);
      bytes += end - i;
      i = next;
      // In the final piece a line end means that one more line follows, possibly empty. Elsewhere
      // the line starting at to belongs to the next piece, so the loop stops there.
      more = final ? broke : i < to;
    }
    Block b;
    b.text.reserve(bytes);
    b.start.reserve(lines.size() + 1);
    b.cpStart.reserve(lines.size() + 1);
    b.brkStart.reserve(lines.size() + 1);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const bool last = final && !more && k + 1 == lines.size();
      AppendBuiltLine(b, text.substr(lines[k].first, lines[k].second - lines[k].first), !last, scratch);
    }
    b.brk.shrink_to_fit();
    b.due = deferLayout;
    out.push_back(std::move(b));
  }
}

unsigned TextDocument::Threads() const { return parallel_.threads ? parallel_.threads : UsableCores(); }

// Builds into blocks_ directly or, for a large text, into one list per piece that is joined in
// order. With deferLayout the blocks come out unwrapped and due, and LayOutFrom or LayOutSome must
// break them later.
void TextDocument::SetText(std::string_view text, bool deferLayout) {
  blocks_.clear();
  LayoutSettings unwrapped;
  if (deferLayout) {
    unwrapped.wordWrap = false;  // each line one row until laid out
    std::swap(unwrapped, layout_);
  }
  // A large text is cut into pieces at line starts, each built on a thread of
  // its own; a piece's last block may hold fewer lines than a block built in
  // one go, which changes no line and no row.
  const std::size_t piece = std::max<std::size_t>(1, parallel_.pieceBytes);
  // One piece per full pieceBytes, up to the thread count. A text shorter than pieceBytes gives 0,
  // so no cut is tried and it is built on the calling thread.
  const std::size_t want = std::min<std::size_t>(Threads(), text.size() / piece);
  std::vector<std::size_t> cuts{0};
  for (std::size_t k = 1; k < want; ++k) {
    // Aims at even shares: 1000 bytes in 4 pieces aim at 250, 500 and 750, each moved on to the
    // next line start. A long line may carry the previous cut past this target, hence the maximum.
    std::size_t at = std::max(cuts.back(), text.size() / want * k);
    std::size_t end = 0, next = 0;
    // A position between the CR and LF of one pair is not a line start. LineEndAt then finds that
    // LF and the cut falls after it, so a pair is not split into two line ends.
    if (at > 0 && (text[at - 1] == '\n' || (text[at - 1] == '\r' && text[at] != '\n'))) {
      next = at;  // a line starts here already
    } else if (!LineEndAt(text, at, end, next)) {
      break;  // the rest is one line
    }
    if (next >= text.size()) break;
    // Targets within the same long line lead to the same cut, which is taken once so that no piece
    // is empty.
    if (next > cuts.back()) cuts.push_back(next);
  }
  if (cuts.size() == 1) {
    BuildBlocks(text, 0, text.size(), true, deferLayout, blocks_);
  } else {
    std::vector<std::vector<Block>> parts(cuts.size());
    // Each piece writes its own element of parts and only reads text and layout_, so the threads
    // need no lock.
    ParallelSlices(parts.size(), 1, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        const bool final = k + 1 == cuts.size();
        BuildBlocks(text, cuts[k], final ? text.size() : cuts[k + 1], final, deferLayout, parts[k]);
      }
    });
    std::size_t n = 0;
    for (const auto& p : parts) n += p.size();
    blocks_.reserve(n);
    for (auto& p : parts) std::move(p.begin(), p.end(), std::back_inserter(blocks_));
  }
  // The real settings come back only after the builds have finished, because BuildBlocks reads
  // layout_ while it runs.
  if (deferLayout) std::swap(unwrapped, layout_);
  dueBlocks_ = deferLayout ? blocks_.size() : 0;
  nextDue_ = 0;
  RebuildSums();
}

// A deferred change keeps the old rows, and the sums still match them, until each block is laid
// out. Otherwise all blocks are broken now and the sums are rebuilt once at the end instead of per
// block.
void TextDocument::SetLayout(const LayoutSettings& settings, bool deferred) {
  layout_ = settings;
  if (deferred) {
    for (Block& b : blocks_) b.due = true;
    dueBlocks_ = blocks_.size();
    nextDue_ = 0;
    return;
  }
  for (Block& b : blocks_) b.due = true;
  dueBlocks_ = blocks_.size();
  for (std::size_t bi = 0; bi < blocks_.size(); ++bi) LayOutBlock(bi);
  RebuildSums();
}

// Leaves the row sums stale: the caller must follow with UpdateSums or RebuildSums before any row
// is looked up.
void TextDocument::LayOutBlock(std::size_t bi) {
  if (!blocks_[bi].due) return;
  std::vector<std::uint32_t> scratch;
  BreakBlock(bi, scratch);
  --dueBlocks_;
}

// Cuts the lines of a due block into rows; touches that block alone.
void TextDocument::BreakBlock(std::size_t bi, std::vector<std::uint32_t>& scratch) {
  Block& b = blocks_[bi];
  b.brk.clear();
  b.brkStart.assign(1, 0);
  for (std::size_t k = 0; k < b.Lines(); ++k) {
    const bool last = bi + 1 == blocks_.size() && k + 1 == b.Lines();
    BreakLine(b.LineText(k), !last, layout_, scratch, b.cpStart[k + 1] - b.cpStart[k]);
    b.brk.insert(b.brk.end(), scratch.begin(), scratch.end());
    b.brkStart.push_back(static_cast<std::uint32_t>(b.brk.size()));
  }
  b.brk.shrink_to_fit();
  b.due = false;
}

// Lays out the due blocks from the one holding line until enough rows are gathered, and returns
// whether anything changed. Rows are counted from the block's start, so the index lines ahead of
// line are added to the goal at one row each.
bool TextDocument::LayOutFrom(std::size_t line, std::size_t rows) {
  if (dueBlocks_ == 0) return false;
  std::size_t bi, index;
  Locate(line, bi, index);
  bool any = false;
  std::size_t have = 0;
  for (; bi < blocks_.size() && have < rows + index; ++bi) {
    if (blocks_[bi].due) {
      LayOutBlock(bi);
      UpdateSums(bi);
      any = true;
    }
    have += blocks_[bi].Rows();
  }
  return any;
}

// Lays out due blocks worth about budget bytes and returns whether some are still due, so it can
// be called repeatedly. The search resumes at nextDue_ and wraps round; seen stops it after one
// full turn, so no block is chosen twice and handed to two threads.
bool TextDocument::LayOutSome(std::size_t budget) {
  std::vector<std::size_t> chosen;
  std::size_t spent = 0;
  for (std::size_t seen = 0; chosen.size() < dueBlocks_ && spent < budget && seen < blocks_.size(); ++seen) {
    if (nextDue_ >= blocks_.size()) nextDue_ = 0;
    const std::size_t bi = nextDue_++;
    if (!blocks_[bi].due) continue;
    chosen.push_back(bi);
    // The fixed share makes blocks with little or no text use up budget too, so a text of empty
    // lines does not get laid out in one call.
    spent += blocks_[bi].text.size() + 64;
  }
  // A large budget is shared among threads, a piece of text each.
  const std::size_t piece = std::max<std::size_t>(1, parallel_.pieceBytes);
  const unsigned use = static_cast<unsigned>(std::clamp<std::size_t>(spent / piece, 1, std::max(1u, Threads())));
  // Whole runs of blocks go to one thread, so that each walks its text in order.
  ParallelSlices(chosen.size(), std::max<std::size_t>(1, chosen.size() / use),
                 [&](std::size_t, std::size_t begin, std::size_t end) {
                   std::vector<std::uint32_t> scratch;
                   for (std::size_t k = begin; k < end; ++k) BreakBlock(chosen[k], scratch);
                 });
  // The trees are shared by all blocks, so they are updated here, after the threads are done.
  for (std::size_t bi : chosen) UpdateSums(bi);
  dueBlocks_ -= chosen.size();
  return dueBlocks_ > 0;
}

// ---- block sums --------------------------------------------------------------

void TextDocument::RebuildSums() {
  const std::size_t n = blocks_.size();
  totalLines_ = totalBytes_ = totalCp_ = totalRows_ = 0;
  for (auto& t : tree_) t.assign(n + 1, 0);
  for (std::size_t b = 0; b < n; ++b) {
    const Block& blk = blocks_[b];
    const std::size_t v[kSums] = {blk.Lines(), blk.Bytes(), blk.Cp(), blk.Rows()};
    for (int s = 0; s < kSums; ++s) tree_[s][b + 1] += v[s];
    totalLines_ += v[kLines];
    totalBytes_ += v[kBytes];
    totalCp_ += v[kCp];
    totalRows_ += v[kRows];
  }
  // Linear-time Fenwick construction.
  for (std::size_t i = 1; i <= n; ++i) {
    // i & (~i + 1) is the lowest set bit of i, so node 6 passes its sum to node 8. Going upward,
    // each node is complete before it is added to its parent.
    const std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) {
      for (auto& t : tree_) t[parent] += t[i];
    }
  }
}

void TextDocument::UpdateSums(std::size_t block) {
  // The block's previous sums are the difference of two prefixes.
  const Block& blk = blocks_[block];
  const std::size_t now[kSums] = {blk.Lines(), blk.Bytes(), blk.Cp(), blk.Rows()};
  for (int s = 0; s < kSums; ++s) {
    // The trees still hold the block's values from before the change, so the caller need not
    // remember them. The block's number must be the same as when the trees were last built.
    const std::size_t old = Prefix(static_cast<Sum>(s), block + 1) - Prefix(static_cast<Sum>(s), block);
    const std::size_t delta = now[s] - old;  // modular arithmetic handles shrinking
    for (std::size_t i = block + 1; i < tree_[s].size(); i += i & (~i + 1)) tree_[s][i] += delta;
  }
  totalLines_ = Prefix(kLines, blocks_.size());
  totalBytes_ = Prefix(kBytes, blocks_.size());
  totalCp_ = Prefix(kCp, blocks_.size());
  totalRows_ = Prefix(kRows, blocks_.size());
}

// The sum over the blocks before block. For block 6 it adds nodes 6 and 4, which cover blocks 4 to
// 5 and 0 to 3.
std::size_t TextDocument::Prefix(Sum s, std::size_t block) const {
  std::size_t sum = 0;
  for (std::size_t i = block; i > 0; i -= i & (~i + 1)) sum += tree_[s][i];
  return sum;
}

std::size_t TextDocument::FindBlock(Sum s, std::size_t value) const {
  const auto& t = tree_[s];
  const std::size_t n = blocks_.size();
  std::size_t pos = 0;
  for (std::size_t step = std::bit_floor(n); step; step >>= 1) {
    if (pos + step <= n && t[pos + step] <= value) {
      pos += step;
      value -= t[pos];
    }
  }
  return pos < n ? pos : n - 1;
}

// A line past the end is taken as the last line, so the callers get valid indexes for any line
// number.
void TextDocument::Locate(std::size_t line, std::size_t& block, std::size_t& index) const {
  if (line >= totalLines_) line = totalLines_ - 1;
  block = FindBlock(kLines, line);
  index = line - Prefix(kLines, block);
}

std::size_t TextDocument::LocalLineOfOffset(const Block& b, std::size_t local) const {
  std::size_t lo = 0, hi = b.Lines() - 1;
  while (lo < hi) {
    // Rounding up matters: with hi == lo + 1, rounding down would give mid == lo and the loop
    // would not end.
    const std::size_t mid = (lo + hi + 1) / 2;
    // Line mid starts after mid line ends. For lines "ab" and "c" the second starts at 2 + 2 = 4,
    // so local offsets 2 and 3, the CR and LF, still belong to the first.
    if (b.start[mid] + 2 * mid <= local) lo = mid; else hi = mid - 1;
  }
  return lo;
}

// ---- lines and offsets -------------------------------------------------------

std::string_view TextDocument::Line(std::size_t line) const {
  std::size_t b, i;
  Locate(line, b, i);
  return blocks_[b].LineText(i);
}

std::size_t TextDocument::LineStart(std::size_t line) const {
  std::size_t b, i;
  Locate(line, b, i);
  return Prefix(kBytes, b) + blocks_[b].start[i] + 2 * i;
}

std::size_t TextDocument::LineOfOffset(std::size_t offset) const {
  offset = std::min(offset, Length());
  const std::size_t b = FindBlock(kBytes, offset);
  return Prefix(kLines, b) + LocalLineOfOffset(blocks_[b], offset - Prefix(kBytes, b));
}

TextPos TextDocument::PosOfOffset(std::size_t offset) const {
  offset = std::min(offset, Length());
  const std::size_t line = LineOfOffset(offset);
  const std::size_t col = offset - LineStart(line);
  // An offset on the LF gives the column of the CR, so no position lies inside a line end.
  return {line, std::min(col, Line(line).size())};
}

std::size_t TextDocument::OffsetOfPos(TextPos pos) const {
  if (pos.line >= totalLines_) return Length();
  return LineStart(pos.line) + std::min(pos.col, Line(pos.line).size());
}

// Moves an offset inside a UTF-8 character back to its first byte: offset 2 in a line of one
// three-byte character becomes 0. An offset on the LF moves to the end of its line.
std::size_t TextDocument::SnapOffset(std::size_t offset) const {
  const TextPos p = PosOfOffset(offset);
  const std::string_view s = Line(p.line);
  std::size_t col = p.col;
  while (col > 0 && col < s.size() && (static_cast<unsigned char>(s[col]) & 0xC0) == 0x80) --col;
  return LineStart(p.line) + col;
}

// The stored totals reach the start of the line, so only the part of the line before the offset
// has to be measured.
std::size_t TextDocument::Cp932OfOffset(std::size_t offset) const {
  const TextPos p = PosOfOffset(offset);
  std::size_t b, i;
  Locate(p.line, b, i);
  const Block& blk = blocks_[b];
  return Prefix(kCp, b) + blk.cpStart[i] + 2 * i + Cp932Width(blk.LineText(i).substr(0, p.col));
}

std::size_t TextDocument::LineCp932Width(std::size_t line) const {
  std::size_t b, i;
  Locate(line, b, i);
  return blocks_[b].cpStart[i + 1] - blocks_[b].cpStart[i];
}

std::size_t TextDocument::OffsetOfCp932(std::size_t x) const {
  x = std::min(x, Cp932Length());
  const std::size_t b = FindBlock(kCp, x);
  const Block& blk = blocks_[b];
  const std::size_t local = x - Prefix(kCp, b);
  std::size_t lo = 0, hi = blk.Lines() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (blk.cpStart[mid] + 2 * mid <= local) lo = mid; else hi = mid - 1;
  }
  // What remains is the width to walk within the line. A position in the middle of a double-byte
  // character stops at its start: in "aあ", x = 2 leaves 1 after the "a", less than the 2 needed,
  // and gives byte 1. A position on the line end stops at the end of the line's text.
  std::size_t rem = local - (blk.cpStart[lo] + 2 * lo);
  const std::string_view s = blk.LineText(lo);
  std::size_t k = 0;
  while (k < s.size()) {
    std::size_t j = k;
    const std::size_t w = static_cast<std::size_t>(Cp932Width(NextCodePoint(s, j)));
    if (w > rem) break;
    rem -= w;
    k = j;
  }
  return Prefix(kBytes, b) + blk.start[lo] + 2 * lo + k;
}

std::string TextDocument::Text() const {
  std::string out;
  out.reserve(Length());
  for (std::size_t bi = 0; bi < blocks_.size(); ++bi) {
    const Block& b = blocks_[bi];
    for (std::size_t i = 0; i < b.Lines(); ++i) {
      if (bi || i) out += "\r\n";
      out += b.LineText(i);
    }
  }
  return out;
}

std::string TextDocument::TextRange(std::size_t from, std::size_t to) const {
  from = std::min(from, Length());
  // A to before from is raised to from, so a reversed range gives an empty string.
  to = std::min(std::max(from, to), Length());
  std::string out;
  out.reserve(to - from);
  std::size_t line = LineOfOffset(from);
  std::size_t pos = LineStart(line);
  for (LineCursor c(*this, line); c.Valid() && pos < to; c.Next()) {
    const std::string_view s = c.Text();
    // The line and its CR LF as one piece of the document text.
    const std::size_t len = s.size() + (c.IsLast() ? 0 : 2);
    // a and e are the wanted part of this line, counted from its start. For "ab" with a = 1 and e
    // = 3 the output is "b" and the CR, so a range may end between CR and LF.
    const std::size_t a = from > pos ? from - pos : 0;
    const std::size_t e = std::min(len, to - pos);
    if (a < s.size()) out.append(s.substr(a, std::min(e, s.size()) - a));
    for (std::size_t k = std::max(a, s.size()); k < e; ++k) out += k == s.size() ? '\r' : '\n';
    pos += len;
  }
  return out;
}

// Counts CR and LF as one character each. Blocks wholly inside the range are counted in one pass
// over their joined text; only the blocks at its edges are taken line by line.
std::size_t TextDocument::CodePointsOf(std::size_t from, std::size_t to) const {
  from = std::min(from, Length());
  to = std::min(std::max(from, to), Length());
  if (from == to) return 0;
  std::size_t n = 0;
  std::size_t b = FindBlock(kBytes, from);
  std::size_t pos = Prefix(kBytes, b);
  for (; b < blocks_.size() && pos < to; ++b) {
    const Block& blk = blocks_[b];
    const std::size_t bytes = blk.Bytes();
    if (from <= pos && pos + bytes <= to) {
      n += CodePointCount(blk.text) + 2 * blk.Lines();  // each line and its CR LF
    } else {
      for (std::size_t i = 0; i < blk.Lines(); ++i) {
        const std::size_t at = pos + blk.start[i] + 2 * i;
        const std::string_view s = blk.LineText(i);
        const std::size_t a = from > at ? from - at : 0;
        // A line that starts at or after to gets 0 here rather than an unsigned wraparound, and is
        // then skipped.
        const std::size_t e = std::min(s.size() + 2, to > at ? to - at : 0);
        if (a >= e) continue;
        if (a < s.size()) n += CodePointCount(s.substr(a, std::min(e, s.size()) - a));
        if (e > s.size()) n += e - std::max(a, s.size());
      }
    }
    pos += bytes;
  }
  return n;
}

// ---- rows --------------------------------------------------------------------

RowInfo TextDocument::Row(std::size_t row) const {
  if (row >= totalRows_) row = totalRows_ - 1;
  const std::size_t b = FindBlock(kRows, row);
  const Block& blk = blocks_[b];
  const std::size_t local = row - Prefix(kRows, b);
  std::size_t lo = 0, hi = blk.Lines() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (mid + blk.brkStart[mid] <= local) lo = mid; else hi = mid - 1;
  }
  const std::size_t k = local - (lo + blk.brkStart[lo]);
  const std::size_t nb = blk.brkStart[lo + 1] - blk.brkStart[lo];
  RowInfo r;
  r.line = Prefix(kLines, b) + lo;
  // Breaks are byte columns within the line and the line's two ends are implied. Breaks 10 and 20
  // in a line of 25 bytes give the rows [0, 10), [10, 20) and [20, 25).
  r.start = k ? blk.brk[blk.brkStart[lo] + k - 1] : 0;
  r.end = k < nb ? blk.brk[blk.brkStart[lo] + k] : blk.start[lo + 1] - blk.start[lo];
  r.offset = Prefix(kBytes, b) + blk.start[lo] + 2 * lo + r.start;
  r.endsLine = k == nb;
  r.lineEndsBefore = r.line;
  return r;
}

std::string_view TextDocument::RowText(std::size_t row) const {
  const RowInfo r = Row(row);
  return Line(r.line).substr(r.start, r.end - r.start);
}

std::size_t TextDocument::FirstRowOfLine(std::size_t line) const {
  std::size_t b, i;
  Locate(line, b, i);
  return Prefix(kRows, b) + i + blocks_[b].brkStart[i];
}

std::size_t TextDocument::RowOfOffset(std::size_t offset, bool upstream) const {
  const TextPos p = PosOfOffset(offset);
  std::size_t b, i;
  Locate(p.line, b, i);
  const Block& blk = blocks_[b];
  const auto first = blk.brk.begin() + blk.brkStart[i];
  const auto last = blk.brk.begin() + blk.brkStart[i + 1];
  // The choice matters at a column that is itself a break. With breaks 10 and 20, column 10 gives
  // the end of row 0 upstream and the start of row 1 otherwise.
  const auto it = upstream ? std::lower_bound(first, last, p.col) : std::upper_bound(first, last, p.col);
  return Prefix(kRows, b) + i + blk.brkStart[i] + static_cast<std::size_t>(it - first);
}

// ---- editing -----------------------------------------------------------------

void TextDocument::LayoutInto(NewLine& nl, bool endsWithBreak) const {
  nl.cp = static_cast<std::uint32_t>(Cp932Width(nl.text));
  BreakLine(nl.text, endsWithBreak, layout_, nl.brk, nl.cp);
}

// Rebuilds all lines touched: the text before from, the new pieces and the text after to become
// whole new lines that take the place of the old ones. It returns the bytes the new text takes in
// the document, where each line end counts two, so "a\nb" returns 4.
std::size_t TextDocument::Replace(std::size_t from, std::size_t to, std::string_view text) {
  if (from > to) std::swap(from, to);
  const TextPos pa = PosOfOffset(SnapOffset(from));
  const TextPos pb = PosOfOffset(SnapOffset(to));

  const std::string prefix(Line(pa.line).substr(0, pa.col));
  const std::string_view suffixView = Line(pb.line).substr(pb.col);
  const auto parts = SplitLines(text);
  std::vector<NewLine> lines(parts.size());
  std::size_t stored = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k == 0) lines[k].text = prefix;
    lines[k].text += parts[k];
    stored += parts[k].size() + (k ? 2 : 0);
  }
  // The suffix still points into the blocks, so it must be copied before ReplaceLines changes
  // them. With a single piece, prefix, piece and suffix all land in the same line.
  lines.back().text += suffixView;
  // The document's last line has no break after it, and BreakLine has to be told so.
  const bool touchesEnd = pb.line + 1 == totalLines_;
  for (std::size_t k = 0; k < lines.size(); ++k) LayoutInto(lines[k], !(touchesEnd && k + 1 == lines.size()));
  ReplaceLines(pa.line, pb.line - pa.line + 1, lines);
  return stored;
}

// Replaces erase lines of b from line at with the inserted ones, which may be none. The sums are
// left to the caller.
void TextDocument::Splice(Block& b, std::size_t at, std::size_t erase, std::vector<NewLine>& insert) {
  const std::size_t t0 = b.start[at], t1 = b.start[at + erase];
  const std::size_t c0 = b.cpStart[at], c1 = b.cpStart[at + erase];
  const std::size_t k0 = b.brkStart[at], k1 = b.brkStart[at + erase];

  std::string ins;
  std::vector<std::uint32_t> insBrk;
  std::vector<std::uint32_t> newStart, newCp, newBrkStart;
  std::size_t t = t0, c = c0, k = k0;
  for (NewLine& nl : insert) {
    ins += nl.text;
    insBrk.insert(insBrk.end(), nl.brk.begin(), nl.brk.end());
    t += nl.text.size();
    c += nl.cp;
    k += nl.brk.size();
    newStart.push_back(static_cast<std::uint32_t>(t));
    newCp.push_back(static_cast<std::uint32_t>(c));
    newBrkStart.push_back(static_cast<std::uint32_t>(k));
  }
  b.text.replace(t0, t1 - t0, ins);
  b.brk.erase(b.brk.begin() + k0, b.brk.begin() + k1);
  b.brk.insert(b.brk.begin() + k0, insBrk.begin(), insBrk.end());

  // Prefix arrays: keep [0, at], put the new lines' ends, shift the rest.
  auto splice = [&](std::vector<std::uint32_t>& v, const std::vector<std::uint32_t>& mid, std::size_t oldEnd,
                    std::size_t newEnd) {
    std::vector<std::uint32_t> tail(v.begin() + at + erase + 1, v.end());
    v.resize(at + 1);
    v.insert(v.end(), mid.begin(), mid.end());
    for (std::uint32_t x : tail) v.push_back(static_cast<std::uint32_t>(x - oldEnd + newEnd));
  };
  splice(b.start, newStart, t1, t);
  splice(b.cpStart, newCp, c1, c);
  splice(b.brkStart, newBrkStart, k1, k);
}

void TextDocument::ReplaceLines(std::size_t first, std::size_t count, std::vector<NewLine>& lines) {
  std::size_t ba, ia, bb, ib;
  Locate(first, ba, ia);
  Locate(first + count - 1, bb, ib);
  bool structural = false;
  if (ba == bb) {
    Splice(blocks_[ba], ia, count, lines);
  } else {
    std::vector<NewLine> none;
    // Across blocks, the first takes all the new lines in place of its tail, the last loses its
    // head, and those between are erased whole.
    Splice(blocks_[ba], ia, blocks_[ba].Lines() - ia, lines);
    Splice(blocks_[bb], 0, ib + 1, none);
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(ba + 1),
                  blocks_.begin() + static_cast<std::ptrdiff_t>(bb));
    structural = true;
  }
  // Drop emptied blocks and cut oversized ones (only the two touched can be).
  for (std::size_t bi = std::min(ba + 1, blocks_.size() - 1) + 1; bi-- > ba;) {
    Block& b = blocks_[bi];
    if (b.Lines() == 0 && blocks_.size() > 1) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(bi));
      structural = true;
    } else if (b.Lines() > kMaxBlockLines || (b.text.size() > kMaxBlockBytes && b.Lines() > 1)) {
      std::vector<Block> pieces;
      // At most half the lines go into a piece, so a block over the byte limit is cut even when it
      // has few lines. A block of 1025 lines becomes 512, 512 and 1.
      const std::size_t per = std::max<std::size_t>(1, std::min(kBlockLines, b.Lines() / 2));
      for (std::size_t s = 0; s < b.Lines(); s += per) {
        const std::size_t e = std::min(b.Lines(), s + per);
        Block p;
        p.due = b.due;
        p.text.assign(b.text, b.start[s], b.start[e] - b.start[s]);
        p.brk.assign(b.brk.begin() + b.brkStart[s], b.brk.begin() + b.brkStart[e]);
        for (std::size_t l = s; l < e; ++l) {
          // Each piece counts from its own start, so the block's value at s is subtracted from its
          // entries.
          p.start.push_back(b.start[l + 1] - b.start[s]);
          p.cpStart.push_back(b.cpStart[l + 1] - b.cpStart[s]);
          p.brkStart.push_back(b.brkStart[l + 1] - b.brkStart[s]);
        }
        pieces.push_back(std::move(p));
      }
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(bi));
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(bi), std::make_move_iterator(pieces.begin()),
                     std::make_move_iterator(pieces.end()));
      structural = true;
    }
  }
  if (structural) {
    // Dropping or cutting blocks changes how many are due, so they are counted afresh.
    dueBlocks_ = static_cast<std::size_t>(std::count_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return b.due; }));
    RebuildSums();
  } else {
    UpdateSums(ba);
  }
}

// Counts the capacity reserved rather than the size in use, plus one byte per block for the
// string's terminator.
std::size_t TextDocument::MemoryUsage() const {
  std::size_t m = sizeof(*this) + blocks_.capacity() * sizeof(Block);
  for (const Block& b : blocks_) {
    m += b.text.capacity() + 1;
    m += (b.start.capacity() + b.cpStart.capacity() + b.brk.capacity() + b.brkStart.capacity()) *
         sizeof(std::uint32_t);
  }
  for (const auto& t : tree_) m += t.capacity() * sizeof(std::size_t);
  return m;
}

// ---- line cursor -------------------------------------------------------------

TextDocument::LineCursor::LineCursor(const TextDocument& doc, std::size_t line) : doc_(&doc), line_(line) {
  if (line >= doc.totalLines_) {
    // A block index equal to the block count marks a cursor that is off the text; Next past the
    // last line and Prev from the first line reach the same state. Text must not be called then.
    block_ = doc.blocks_.size();
    return;
  }
  doc.Locate(line, block_, index_);
}

std::string_view TextDocument::LineCursor::Text() const { return doc_->blocks_[block_].LineText(index_); }

void TextDocument::LineCursor::Next() {
  ++line_;
  // Moving one block on is enough because no block is empty: ReplaceLines drops those an edit has
  // emptied.
  if (++index_ >= doc_->blocks_[block_].Lines()) {
    ++block_;
    index_ = 0;
  }
}

void TextDocument::LineCursor::Prev() {
  if (line_ == 0) {
    block_ = doc_->blocks_.size();
    return;
  }
  --line_;
  if (index_ == 0) {
    --block_;
    index_ = doc_->blocks_[block_].Lines() - 1;
  } else {
    --index_;
  }
}

}  // namespace lumora::editor
