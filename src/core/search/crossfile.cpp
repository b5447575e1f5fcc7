#include "core/search/crossfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <cstring>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "core/document/codec.h"
#include "core/document/extract.h"
#include "core/document/marlfileunit.h"
#include "core/search/linesource.h"
#include "core/text/bytescan.h"
#include "core/text/cp932.h"
#include "core/text/parallel.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// A file name as text: bytes that are no UTF-8 are kept as raw-byte characters.
std::string NameText(std::string_view name) {
  return IsValidUtf8(name) ? std::string(name) : DecodeBytes(name, TCodeKind::Utf);
}

void AppendSpaces(std::string& s, std::size_t n) { s.append(n, ' '); }

// The nonempty matches of the expression in line [from, to) of text, in order;
// empty matches are passed over one character at a time.
void LineMatches(const TAWKStr& re, std::string_view text, std::size_t from, std::size_t to,
                 std::vector<TMatch>& found, const TMatch* first = nullptr) {
  found.clear();
  std::size_t pos = from;
  TMatch m;
  if (first) {
    found.push_back(*first);
    pos = first->end();
  }
  while (pos <= to && re.Match(text, m, pos, to)) {
    if (m.length == 0) {
      // Stepping on from an empty match at the line's end would leave the line, so the scan ends
      // here.
      if (m.start >= to) break;
      pos = m.start;
      NextCodePoint(text, pos);
      continue;
    }
    found.push_back(m);
    pos = m.end();
  }
}

// The output of one line of a file, given its matches (offsets into line).
void FormatLine(std::string_view prefix, std::string_view line, const std::vector<TMatch>& matches,
                const TCrossFileOptions& o, std::vector<std::string>& out) {
  if (matches.empty()) return;
  if (o.form == TGrepForm::Grep) {
    std::string s(prefix);
    std::size_t pos = 0;
    for (const TMatch& m : matches) {
      s.append(line.substr(pos, m.start - pos));
      s += o.left;
      s.append(line.substr(m.start, m.length));
      s += o.right;
      pos = m.end();
    }
    s.append(line.substr(pos));
    out.push_back(std::move(s));
    return;
  }
  // Columns left for text before the hit. An odd number gives one column to indent: width 30 with
  // a 9-column prefix leaves 21, which becomes 20 plus one blank, so the left bracket still
  // follows 30 columns. Signed, because the prefix may be wider than o.width.
  long long context = static_cast<long long>(o.width) - static_cast<long long>(Cp932Width(prefix));
  std::size_t indent = 0;
  if (context % 2 != 0) {
    --context;
    indent = 1;
  }
  // No KWIC output at all when the prefix leaves no room; with width 30 this begins at a prefix of
  // 29 columns, whose single spare column goes to indent.
  if (context <= 0) return;
  std::size_t rest = 0;  // the context comes only from after the previous hit
  for (const TMatch& m : matches) {
    // Whole characters from the end of the text before the hit, as many as fit.
    std::size_t from = m.start;
    std::size_t taken = 0;
    while (from > rest) {
      const std::size_t prev = PrevCodePointStart(line, from);
      const std::size_t w = static_cast<std::size_t>(Cp932Width(CodePointAt(line, prev)));
      // A two-column character may not fit into the last free column; the padding below fills the
      // gap, so with context 20 and 19 taken one blank is added.
      if (taken + w > static_cast<std::size_t>(context)) break;
      taken += w;
      from = prev;
    }
    std::string s(prefix);
    AppendSpaces(s, indent + static_cast<std::size_t>(context) - taken);
    s.append(line.substr(from, m.start - from));
    s += o.left;
    s.append(line.substr(m.start, m.length));
    s += o.right;
    s.append(line.substr(m.end()));
    // The limit counts prefix, padding and brackets too. CutToColumns returns a start of s itself,
    // so its size is the length to keep.
    if (o.columns > 0) s.resize(CutToColumns(s, static_cast<std::size_t>(o.columns)).size());
    out.push_back(std::move(s));
    rest = m.end();
  }
}

// Searches a stretch of lines, each followed by LF.
class TStretchSearcher {
 public:
  TStretchSearcher(const TAWKStr& re, const TCrossFileOptions& o, std::string_view name,
                   std::vector<std::string>& out, std::vector<std::size_t>& numbers)
      : re_(re), o_(o), name_(NameText(name)), out_(out), numbers_(numbers) {}

  // The line each searched line is shown as and jumps to (1-based), when it
  // is not its own number: an HTML page's readable lines start on these
  // lines of the page.
  void SetLineMap(const std::vector<std::size_t>* map) { map_ = map; }

  // False when no line of the page's readable text can hold a hit: then the
  // page need not be read as a reader sees it.
  bool PageMayHit(std::string_view page) const {
    if (!UsesLiterals()) return true;
    for (const auto& l : re_.RequiredLiterals())
      if (ReadableTextMayHold(page, l)) return true;
    return false;
  }

  void Search(std::string_view text) {
    counted_ = 0;
    // Only lines that hold a text every match holds (one of them, for
    // alternatives) are run through the expression.
    const std::vector<std::string>& literals = re_.RequiredLiterals();
    if (UsesLiterals()) {
      std::vector<std::size_t> next(literals.size(), 0);
      auto find = [&](std::size_t k, std::size_t from) {
        next[k] = from >= text.size() ? std::string_view::npos : FindBytes(text, literals[k], from);
      };
      for (std::size_t k = 0; k < literals.size(); ++k) find(k, 0);
      std::size_t pos = 0;
      for (;;) {
        std::size_t at = std::string_view::npos;
        for (std::size_t k = 0; k < literals.size(); ++k) {
          if (next[k] != std::string_view::npos && next[k] < pos) find(k, pos);
          at = std::min(at, next[k]);
        }
        if (at == std::string_view::npos) break;
        const std::size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
        const std::size_t lineEnd = text.find('\n', at);
        LineMatches(re_, text, lineStart, lineEnd, matches_);
        if (!matches_.empty()) Emit(text, lineStart, lineEnd);
        pos = lineEnd + 1;
      }
    } else {
      std::size_t pos = 0;
      TMatch m;
      while (pos < text.size() && re_.Match(text, m, pos)) {
        if (m.length == 0) {
          // Empty matches are no hits; go on one character later (a line end is one).
          pos = m.start;
          if (pos < text.size()) NextCodePoint(text, pos);
          continue;
        }
        const std::size_t lineStart = m.start == 0 ? 0 : text.rfind('\n', m.start - 1) + 1;
        const std::size_t lineEnd = text.find('\n', m.start);
        LineMatches(re_, text, lineStart, lineEnd, matches_, &m);
        Emit(text, lineStart, lineEnd);
        pos = lineEnd + 1;
      }
    }
    // Count the rest of the stretch's lines.
    if (counted_ < text.size()) line_ += CountByte(text.substr(counted_), '\n');
  }

 private:
  // Whether lines are looked for by the texts every match holds.
  bool UsesLiterals() const {
    const std::vector<std::string>& literals = re_.RequiredLiterals();
    bool use = !literals.empty() && !re_.CanMatchEmpty();
    for (const auto& l : literals) use = use && l.size() >= 3;
    return use;
  }

  // The output of the line [lineStart, lineEnd) with the matches found in it.
  void Emit(std::string_view text, std::size_t lineStart, std::size_t lineEnd) {
    line_ += CountByte(text.substr(counted_, lineStart - counted_), '\n');
    for (TMatch& x : matches_) x.start -= lineStart;
    const std::size_t shown = map_ && line_ < map_->size() ? (*map_)[line_] : line_ + 1;
    FormatLine(HitPrefix(name_, shown), text.substr(lineStart, lineEnd - lineStart), matches_, o_, out_);
    numbers_.resize(out_.size(), shown);
    counted_ = lineEnd + 1;
    ++line_;
  }

  const TAWKStr& re_;
  const TCrossFileOptions& o_;
  std::string name_;
  std::vector<std::string>& out_;
  std::vector<std::size_t>& numbers_;  // the file line of each output line
  std::vector<TMatch> matches_;
  std::size_t line_ = 0;     // lines counted so far
  std::size_t counted_ = 0;  // where counting goes on in the current stretch
  const std::vector<std::size_t>* map_ = nullptr;
};

// Lines handed over by the Word and RTF readers, gathered into stretches.
class TLineGatherer {
 public:
  explicit TLineGatherer(TStretchSearcher& searcher) : searcher_(searcher) {}
  void Add(std::string_view line) {
    const std::size_t at = buffer_.size();
    buffer_.append(line);
    for (std::size_t k = at; k < buffer_.size(); ++k) {
      if (buffer_[k] == '\n') buffer_[k] = ' ';
    }
    buffer_.push_back('\n');
    if (buffer_.size() >= (1u << 20)) Flush();
  }
  void Flush() {
    searcher_.Search(buffer_);
    buffer_.clear();
  }
  // What a reader hands its lines to: gathered, until a stop is asked.
  TExtractSink Sink(const std::atomic<bool>* stop) {
    return [this, stop](std::string_view line) {
      Add(line);
      return !Stopped(stop);
    };
  }

 private:
  TStretchSearcher& searcher_;
  std::string buffer_;
};

// Searches the readable text of an HTML page (its text as loaded). Its lines
// end in CR LF; a LF inside one (a reference) is a space to the search, as
// with the Word and RTF readers' lines.
void SearchPage(std::string loaded, const std::atomic<bool>* stop, TStretchSearcher& searcher) {
  if (!searcher.PageMayHit(loaded)) return;
  std::vector<std::size_t> pageLines;
  std::string text = HtmlToReadableText(loaded, &pageLines);
  std::string().swap(loaded);
  searcher.SetLineMap(&pageLines);
  // In place: every CR LF becomes LF, every other LF a space, and the last line gets its LF.
  std::size_t to = 0;
  for (std::size_t from = 0;;) {
    const std::size_t lf = std::min(text.find('\n', from), text.size());
    std::memmove(text.data() + to, text.data() + from, lf - from);
    to += lf - from;
    if (lf == text.size()) break;
    // The byte before the LF was copied last: a CR makes the pair a line end.
    if (lf > from && text[to - 1] == '\r') {
      text[to - 1] = '\n';
    } else {
      text[to++] = ' ';
    }
    from = lf + 1;
  }
  text.resize(to);
  text.push_back('\n');
  // Stretches of about a megabyte, ended after a line, so that a stop is seen in time.
  constexpr std::size_t kStretch = 1u << 20;
  const std::string_view all(text);
  for (std::size_t from = 0; from < all.size() && !Stopped(stop);) {
    std::size_t end = from + kStretch >= all.size() ? all.size() : all.find('\n', from + kStretch) + 1;
    searcher.Search(all.substr(from, end - from));
    from = end;
  }
}

// What a worker leaves for the calling thread. The defaults stand for a file passed over after a
// stop: neither counted as read nor listed as unreadable.
struct TFileOutcome {
  std::string path;
  std::vector<std::string> lines;
  std::vector<std::size_t> lineNumbers;  // one per output line
  bool read = false;
  TUnreadable unreadable;  // path empty when readable
};

// Files up to this size are read whole at once, on one open; a larger one
// is read a stretch at a time.
constexpr std::uint64_t kWholeRead = 8u << 20;

// The whole of an ordinary file of up to kWholeRead bytes, with the size it
// told; false (and nothing thrown) for any other file or when a read fails,
// so that the general path reads it and tells what is wrong as before.
bool ReadSmallFile(const std::string& path, std::string& bytes, std::uint64_t& size) {
  // Non-blocking, so that a FIFO given by name cannot hold the open; reads of
  // an ordinary file are the same with the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw TFileError(CannotOpenMessage(path), errno);
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<std::uint64_t>(st.st_size) <= kWholeRead;
  if (ok) {
    size = static_cast<std::uint64_t>(st.st_size);
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) ok = false;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return ok;
}

// A small file read once, whole: its kind, code and lines are all taken from
// the bytes in memory. A search never writes, so no cut-off save is looked for.
void SearchReadFile(const TCrossFileOptions& o, const std::string& name, const std::string& path, std::string bytes,
                    std::uint64_t size, const std::atomic<bool>* stop, TStretchSearcher& searcher,
                    TFileOutcome& outcome);

void SearchOneFile(const TAWKStr& re, const TCrossFileOptions& o, const std::string& name, const std::string& path,
                   const std::atomic<bool>* stop, TFileOutcome& outcome) {
  outcome.path = path;
  TStretchSearcher searcher(re, o, name, outcome.lines, outcome.lineNumbers);
  try {
    {
      std::string bytes;
      std::uint64_t size = 0;
      if (ReadSmallFile(path, bytes, size)) {
        SearchReadFile(o, name, path, std::move(bytes), size, stop, searcher, outcome);
        return;
      }
    }
    std::string head;
    TDocumentKind kind;
    {
      const TFileBytes file(path);
      file.ReadAt(0, 6, head);
      kind = DocumentKindOfHead(head);
      if (kind == TDocumentKind::Compound) {
        TLineGatherer gather(searcher);
        ReadWordDocument(file, gather.Sink(stop));
        gather.Flush();
        outcome.read = true;
        return;
      }
    }
    if (kind == TDocumentKind::RichText) {
      TLineGatherer gather(searcher);
      ReadRtf(ReadWholeFile(path), gather.Sink(stop));
      gather.Flush();
      outcome.read = true;
      return;
    }
    if (o.htmlReadable && IsHtmlFileName(name)) {
      std::string loaded;
      TMarlFileUnit unit;  // the page in whatever code it is in
      // A page refused as binary holds no text to find, as with any file.
      if (unit.LoadFile(path, loaded)) SearchPage(std::move(loaded), stop, searcher);
      outcome.read = true;
      return;
    }
    TLineStretchReader reader(path);
    std::string stretch;
    outcome.read = true;
    // A line that cannot be read ends the file quietly.
    try {
      while (!Stopped(stop) && reader.Next(stretch)) searcher.Search(stretch);
    } catch (const TFileError&) {
    }
  } catch (const TFileError& e) {
    outcome.unreadable = {path, e.error()};
  } catch (const std::bad_alloc&) {
    // On a worker thread nothing above would catch it: the file is told as
    // one that could not be read, and the search goes on with the next.
    outcome.lines.clear();
    outcome.lineNumbers.clear();
    outcome.unreadable = {path, ENOMEM};
  } catch (const std::length_error&) {
    outcome.lines.clear();
    outcome.lineNumbers.clear();
    outcome.unreadable = {path, ENOMEM};
  }
}

void SearchReadFile(const TCrossFileOptions& o, const std::string& name, const std::string& path, std::string bytes,
                    std::uint64_t size, const std::atomic<bool>* stop, TStretchSearcher& searcher,
                    TFileOutcome& outcome) {
  const TDocumentKind kind = DocumentKindOfHead(std::string_view(bytes).substr(0, 6));
  if (kind == TDocumentKind::Compound) {
    const TMemoryBytes file(bytes);
    TLineGatherer gather(searcher);
    ReadWordDocument(file, gather.Sink(stop));
    gather.Flush();
    outcome.read = true;
    return;
  }
  if (kind == TDocumentKind::RichText) {
    TLineGatherer gather(searcher);
    ReadRtf(bytes, gather.Sink(stop));
    gather.Flush();
    outcome.read = true;
    return;
  }
  if (o.htmlReadable && IsHtmlFileName(name)) {
    std::string loaded;
    TMarlFileUnit unit;
    if (unit.LoadReadBytes(std::move(bytes), size, loaded, true)) {
      std::string().swap(bytes);
      SearchPage(std::move(loaded), stop, searcher);
    }
    outcome.read = true;
    return;
  }
  TLineStretchReader reader(path, std::move(bytes), size);
  std::string stretch;
  outcome.read = true;
  while (!Stopped(stop) && reader.Next(stretch)) searcher.Search(stretch);
}

// Files searched on worker threads, their output handed on in walk order.
// The walk and the workers meet through a ring of jobs and atomic counters;
// a lock is taken only to sleep and to wake a sleeper, so that thousands of
// small files do not make every thread queue for one mutex.
class TOrderedPool {
 public:
  TOrderedPool(unsigned threads, const TAWKStr& re, const TCrossFileOptions& o, const std::atomic<bool>* stop)
      : re_(re), o_(o), stop_(stop), ring_(kRing) {
    for (auto& slot : ring_) slot = std::make_unique<TJob>();
    for (unsigned k = 0; k < threads; ++k) workers_.emplace_back([this] { Work(); });
  }
  ~TOrderedPool() {
    {
      std::lock_guard lock(mutex_);
      closing_.store(true);
    }
    work_.notify_all();
    for (auto& t : workers_) t.join();
  }

  // Adds a file; hands on the output of files already done, and waits while too many are pending.
  void Add(std::string name, std::string path, const std::function<void(TFileOutcome&)>& deliver) {
    if (added_ - delivered_ == kRing) DeliverDone(deliver, kRing / 2);
    TJob& job = *ring_[added_ % kRing];
    job.name = std::move(name);
    job.path = std::move(path);
    job.outcome = {};
    job.done.store(false, std::memory_order_relaxed);
    ++added_;
    published_.store(added_);
    // A sleeping worker is woken only once a few files wait untaken: waking
    // one for every file costs the walk more than the file costs a worker.
    if (idle_.load() > 0 && added_ - claimed_.load() > kBacklog) WakeWorkers(false);
    DeliverDone(deliver, std::numeric_limits<std::size_t>::max());
  }
  void Finish(const std::function<void(TFileOutcome&)>& deliver) { DeliverDone(deliver, 0); }

 private:
  struct TJob {
    std::string name, path;
    TFileOutcome outcome;
    std::atomic<bool> done{false};
  };

  // Hands on the output of the files done at the front of the walk, and goes
  // on (waiting for the front file) until no more than keep are pending.
  void DeliverDone(const std::function<void(TFileOutcome&)>& deliver, std::size_t keep) {
    while (delivered_ < added_) {
      TJob& job = *ring_[delivered_ % kRing];
      if (!job.done.load()) {
        if (added_ - delivered_ <= keep) return;
        // Before the walk waits, every file waiting untaken gets its worker.
        if (idle_.load() > 0 && claimed_.load() < added_) WakeWorkers(true);
        std::unique_lock lock(mutex_);
        walkWaits_.store(true);
        done_.wait(lock, [&] { return job.done.load(); });
        walkWaits_.store(false);
      }
      ++delivered_;
      // After a stop no further file counts as read, also one read ahead.
      if (!Stopped(stop_)) deliver(job.outcome);
      job.outcome = {};
    }
  }

  void WakeWorkers(bool all) {
    std::lock_guard lock(mutex_);
    if (all) {
      work_.notify_all();
    } else {
      work_.notify_one();
    }
  }

  void Work() {
    for (;;) {
      std::size_t claim = claimed_.load();
      for (;;) {
        // Closing before every file is handed on (the walk failed): files not taken stay so.
        if (closing_.load()) return;
        if (claim < published_.load()) {
          if (claimed_.compare_exchange_weak(claim, claim + 1)) break;
          continue;  // another worker took it: claim holds the next one now
        }
        std::unique_lock lock(mutex_);
        // Counted before looking again, so that a file added meanwhile either
        // is seen here or wakes this worker.
        idle_.fetch_add(1);
        work_.wait(lock, [&] { return closing_.load() || claimed_.load() < published_.load(); });
        idle_.fetch_sub(1);
        claim = claimed_.load();
      }
      TJob& job = *ring_[claim % kRing];
      if (!Stopped(stop_)) SearchOneFile(re_, o_, job.name, job.path, stop_, job.outcome);
      job.done.store(true);
      // Only the walk waits for a file, and only when it has told so.
      if (walkWaits_.load()) {
        std::lock_guard lock(mutex_);
        done_.notify_one();
      }
    }
  }

  static constexpr std::size_t kRing = 1024;   // files read ahead of the one whose output is due
  static constexpr std::size_t kBacklog = 4;  // files left untaken before a sleeping worker is woken
  const TAWKStr& re_;
  const TCrossFileOptions& o_;
  const std::atomic<bool>* stop_;
  std::vector<std::unique_ptr<TJob>> ring_;
  std::size_t added_ = 0;      // files added by the walk (its thread only)
  std::size_t delivered_ = 0;  // files whose output was handed on (the walk's thread only)
  std::atomic<std::size_t> published_{0};  // added_, as the workers see it
  std::atomic<std::size_t> claimed_{0};    // files taken by a worker
  std::atomic<unsigned> idle_{0};          // workers asleep or falling asleep
  std::atomic<bool> walkWaits_{false};
  std::atomic<bool> closing_{false};
  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::vector<std::thread> workers_;
};

}  // namespace

std::string HitPrefix(std::string_view fileName, std::size_t lineNumber) {
  std::string s(fileName);
  s += '(';
  s += std::to_string(lineNumber);
  s += "):";
  return s;
}

// A character that would cross the limit is left out whole: three two-column characters cut to 5
// columns leave two, taking 4. The result points into text.
std::string_view CutToColumns(std::string_view text, std::size_t columns) {
  std::size_t used = 0, i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    const char32_t c = NextCodePoint(text, next);
    const std::size_t w = static_cast<std::size_t>(Cp932Width(c));
    if (used + w > columns) break;
    used += w;
    i = next;
  }
  return text.substr(0, i);
}

void FormatHitLines(const TAWKStr& re, std::string_view prefix, std::string_view line, const TCrossFileOptions& options,
                    std::vector<std::string>& out) {
  std::vector<TMatch> matches;
  LineMatches(re, line, 0, line.size(), matches);
  FormatLine(prefix, line, matches, options, out);
}

std::string TCrossFileResult::EndMessage() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", seconds);
  return std::string("ファイル一括検索終了。[検索時間：") + buf + "秒]";
}

std::string TCrossFileResult::UnreadableMessage() const {
  if (unreadable.empty()) return {};
  std::string m = "次のファイルやフォルダーは開くことができませんでした（" + std::to_string(unreadable.size()) + "件）。";
  constexpr std::size_t kShown = 30;
  for (std::size_t k = 0; k < unreadable.size() && k < kShown; ++k) {
    m += "\r" + NameText(unreadable[k].path) + "（" + SystemErrorText(unreadable[k].error) + "）";
  }
  if (unreadable.size() > kShown) m += "\rほか " + std::to_string(unreadable.size() - kShown) + " 件";
  return m;
}

std::string FileNameText(std::string_view fileName) { return NameText(fileName); }

std::string ShownFileName(std::string_view root, std::string_view path) {
  while (root.size() > 1 && root.back() == '/') root.remove_suffix(1);
  if (root.size() < path.size() && path.starts_with(root) && (root == "/" || path[root.size()] == '/')) {
    return std::string(path.substr(root == "/" ? 1 : root.size() + 1));
  }
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

TCrossFileResult RunCrossFileSearch(const TCrossFileOptions& options, const TOutputSink& sink,
                                    const std::function<void(const std::string&)>& progress,
                                    const std::atomic<bool>* stop) {
  return RunCrossFileSearch(
      options, TSourcedOutputSink([&sink](const TSourcedLine& line) { sink(line.text); }), progress, stop);
}

TCrossFileResult RunCrossFileSearch(const TCrossFileOptions& options, const TSourcedOutputSink& sink,
                                    const std::function<void(const std::string&)>& progress,
                                    const std::atomic<bool>* stop) {
  TCrossFileResult result;
  if (options.pattern.empty() || options.path.empty()) return result;
  result.started = true;
  const auto start = std::chrono::steady_clock::now();
  auto finish = [&]() {
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.stopped = Stopped(stop);
  };
  TAWKStr re;
  if (!re.SetExpression(options.pattern)) {
    result.ok = false;
    result.error = re.ErrorText();
    finish();
    return result;
  }
  auto deliver = [&](TFileOutcome& outcome) {
    if (outcome.read) ++result.files;
    if (!outcome.unreadable.path.empty()) result.unreadable.push_back(outcome.unreadable);
    for (std::size_t k = 0; k < outcome.lines.size(); ++k) {
      sink(TSourcedLine{outcome.lines[k], outcome.path, outcome.lineNumbers[k]});
      ++result.outputLines;
    }
  };

  struct stat st {};
  if (::stat(options.path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    // A single file.
    if (progress) progress(options.path);
    TFileOutcome outcome;
    SearchOneFile(re, options, ShownFileName(options.path, options.path), options.path, stop, outcome);
    deliver(outcome);
    finish();
    return result;
  }

  const unsigned threads = options.threads ? options.threads : UsableCores();
  TFindFile finder;
  finder.FolderName = options.path;
  finder.FileMask = options.masks;
  finder.IsFindSub = options.subfolders;
  finder.Stop = stop;
  {
    TOrderedPool pool(threads, re, options, stop);
    finder.OnFind = [&](const TFoundFile& f) {
      if (progress) progress(f.FullPath());
      std::string full = f.FullPath();
      std::string shown = ShownFileName(options.path, full);
      pool.Add(std::move(shown), std::move(full), deliver);
      return !Stopped(stop);
    };
    finder.Execute();
    pool.Finish(deliver);
  }
  result.unreadable.insert(result.unreadable.begin(), finder.Unreadable().begin(), finder.Unreadable().end());
  finish();
  return result;
}

}  // namespace lumora
