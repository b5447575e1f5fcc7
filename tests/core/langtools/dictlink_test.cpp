/*
 * Exercises TDictionaryLink against a real peer process on a socket in the temp folder, and
 * against the built-in dictionaries it turns to when no usable peer is there. Peer starts that
 * process and waits for its ready message; the process keeps a log, which the tests read back to
 * see what was asked and what was not. DictLinkTest gives link and peer the same socket path, so
 * the two must change together. The word search and the batch run on top of the link are checked
 * for the order of their lookups and for where they stop.
 */
#include "core/langtools/dictlink.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/langtools/batchlookup.h"
#include "langtools_fixture.h"

namespace lumora {
namespace {

using testing_support::TempFolderTest;
using namespace std::chrono_literals;

// The test peer as a real process, stopped when the test ends.
class Peer {
 public:
  // If the pipe or the fork fails, ready_ stays false and StartPeer reports it. The child's
  // standard output goes into the pipe. The parent closes its own write end before reading, so a
  // child that dies early gives end of file instead of an endless wait.
  Peer(const std::string& socket, const std::string& log, const std::string& mode, const std::string& asUser = {}) {
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      std::vector<std::string> args = {LUMORA_DICTPEER, "--socket", socket, "--log", log, "--mode", mode};
      if (!asUser.empty()) args.insert(args.end(), {"--as-user", asUser});
      // The pointers lead into the strings of args, so args must be complete before they are
      // taken. execv needs the null pointer at the end.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    char buf[16] = {};
    ready_ = ::read(out[0], buf, sizeof buf - 1) > 0 && std::string(buf).starts_with("ready");
    ::close(out[0]);
  }
  // The check on pid_ matters, since kill with -1 would signal every process the user may reach.
  // SIGKILL also ends a peer that hangs, and waitpid keeps it from staying as a zombie.
  ~Peer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

class DictLinkTest : public TempFolderTest {
 protected:
  // A socket path in the temp folder keeps the tests away from a dictionary the user may have
  // running. The 400 ms limit lets tests with a silent peer finish within the 2 seconds they
  // allow.
  TDictLinkOptions Options(bool withBuiltin = false) {
    TDictLinkOptions o;
    o.socketPath = Path("PDICW.Dictionary.dde");
    if (withBuiltin) o.dictionaryPaths = {Fixture("edict-sample")};
    o.indexFolder = Path("index");
    o.timeoutMs = 400;
    return o;
  }
  std::unique_ptr<Peer> StartPeer(const std::string& mode, const std::string& asUser = {}) {
    auto p = std::make_unique<Peer>(Path("PDICW.Dictionary.dde"), Path("peer.log"), mode, asUser);
    EXPECT_TRUE(p->ready());
    return p;
  }
  std::string Log(std::size_t from = 0) {
    const std::string all = Read(Path("peer.log"));
    return from < all.size() ? all.substr(from) : std::string();
  }
  // The peer notes the end of a conversation a moment after the link has closed it.
  std::string LogAfterEnd(std::size_t from = 0) {
    // Waits at most 200 times 10 ms, about 2 seconds, then returns whatever is there, so a missing
    // END shows up in the caller's comparison.
    for (int i = 0; i < 200 && !Log(from).ends_with("END\n"); ++i) std::this_thread::sleep_for(10ms);
    return Log(from);
  }
};

TEST_F(DictLinkTest, ConversationWithAPeer) {
  auto peer = StartPeer("normal");
  TDictionaryLink link(Options(true));
  // The word is trimmed before it is sent and before it is handed back for the clipboard. The last
  // two fields ask for a search by beginning and for that clipboard text.
  TLookupResult r = link.Lookup({"  word\t", "$w\\n$j", false, true});
  EXPECT_EQ(r.status, TLookupStatus::Answered);
  EXPECT_EQ(r.answer, "peer:word|$w\\n$j|t3");
  EXPECT_EQ(r.clipboardText, "word");
  const std::string first = LogAfterEnd();
  EXPECT_EQ(first,
            "H PDICW Dictionary text\nP Open \nP Format $w\\n$j\nP Config t3\nP Find word\nR Find\nP Close \nEND\n");

  r = link.Lookup({"unknown", "$w", true, false});
  EXPECT_EQ(r.status, TLookupStatus::Answered);
  EXPECT_EQ(r.answer, "");
  EXPECT_EQ(r.clipboardText, "");
  EXPECT_EQ(LogAfterEnd(first.size()),
            "H PDICW Dictionary text\nP Open \nP Format $w\nP Config t3\nP ForwardSearch unknown\nR ForwardSearch\n"
            "P Close \nEND\n");
}

TEST_F(DictLinkTest, NothingIsAskedForTooLongOrEmptyWords) {
  auto peer = StartPeer("normal");
  TDictionaryLink link(Options());
  // 124 two-byte characters are 248 bytes: still looked up; one more is not.
  std::string word;
  // In UTF-8 each 語 takes three bytes, so the limit is counted in the two-byte code and not in the
  // string's own size of 372.
  for (int i = 0; i < 124; ++i) word += "語";
  EXPECT_EQ(link.Lookup({word, "$w", false, false}).status, TLookupStatus::Answered);
  const std::size_t seen = LogAfterEnd().size();
  const TLookupResult tooLong = link.Lookup({word + "a", "$w", false, true});
  EXPECT_EQ(tooLong.status, TLookupStatus::Skipped);
  EXPECT_EQ(tooLong.clipboardText, "");
  const TLookupResult blank = link.Lookup({" \t ", "$w", false, false});
  EXPECT_EQ(blank.status, TLookupStatus::Answered);
  EXPECT_EQ(blank.answer, "");
  // The peer writes its log from another process, so a request sent by mistake needs a moment to
  // appear before the log is compared.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Log(seen), "");
  EXPECT_FALSE(link.Busy());
}

TEST_F(DictLinkTest, BuiltinAnswersWhenNoPeerDoes) {
  TDictionaryLink link(Options(true));
  const TLookupResult r = link.Lookup({"勉強", kDictTabFormat, false, false});
  EXPECT_EQ(r.status, TLookupStatus::Answered);
  EXPECT_EQ(r.answer, "勉強\r\n=====\r\n[べんきょう] (n,vs) (1) study; (n,vs) (2) diligence\r\n-----\r\n");
  // A peer that starts later is preferred.
  auto peer = StartPeer("normal");
  // The link that has just used the built-in dictionary looks for a peer again, so the earlier
  // choice is not kept.
  EXPECT_EQ(link.Lookup({"勉強", "$w", false, false}).answer, "peer:勉強|$w|t3");
}

TEST_F(DictLinkTest, NoDictionaryAtAll) {
  TDictLinkOptions o = Options();
  o.dictionaryPaths = {Path("missing-edict")};
  TDictionaryLink link(o);
  const TLookupResult r = link.Lookup({"word", "$w", false, true});
  EXPECT_EQ(r.status, TLookupStatus::NotRunning);
  EXPECT_NE(r.error.find("PDIC"), std::string::npos);
  EXPECT_NE(r.error.find("/usr/share/edict/edict"), std::string::npos);
  EXPECT_NE(r.error.find("missing-edict"), std::string::npos);
  EXPECT_EQ(r.clipboardText, "word");
  EXPECT_FALSE(link.Busy());
}

TEST_F(DictLinkTest, BuiltinOpenedAheadOfTheFirstLookup) {
  TDictionaryLink link(Options(true));
  EXPECT_EQ(link.OpenBuiltin(), "");
  EXPECT_TRUE(std::filesystem::exists(Path("index/" + EdictIndexFileName(Fixture("edict-sample")))));
  EXPECT_EQ(link.Lookup({"勉強", "$w", false, false}).answer, "勉強");

  // A failed open is told at once, and again with every lookup that needs it.
  TDictLinkOptions o = Options();
  o.dictionaryPaths = {Path("missing-edict")};
  TDictionaryLink missing(o);
  const std::string error = missing.OpenBuiltin();
  EXPECT_NE(error.find("missing-edict"), std::string::npos);
  for (int i = 0; i < 2; ++i) {
    const TLookupResult r = missing.Lookup({"word", "$w", false, false});
    EXPECT_EQ(r.status, TLookupStatus::NotRunning);
    EXPECT_NE(r.error.find(error), std::string::npos);
  }
}

TEST_F(DictLinkTest, MisbehavingPeersEndTheLookupInTime) {
  struct Case {
    const char* mode;
    const char* error;
  };
  for (const Case c : {Case{"hang", "時間切れ"}, Case{"mute", "時間切れ"}, Case{"huge", "大きすぎ"}, Case{"bigframe", "大きすぎ"},
                       Case{"garbage", "通信"}}) {
    SCOPED_TRACE(c.mode);
    auto peer = StartPeer(c.mode);
    // The built-in dictionary is available here, yet the result must be LinkFailed: once a peer
    // has been reached, its failure is reported and not covered by another answer.
    TDictionaryLink link(Options(true));
    const auto start = std::chrono::steady_clock::now();
    const TLookupResult r = link.Lookup({"word", "$w", false, false});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(r.status, TLookupStatus::LinkFailed);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_FALSE(link.Busy());
  }
}

TEST_F(DictLinkTest, PeerOfAnotherUserIsNotTalkedTo) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to run the peer as another user";
  auto peer = StartPeer("normal", "nobody");
  TDictionaryLink link(Options(true));
  const TLookupResult r = link.Lookup({"勉強", "$w", false, false});
  EXPECT_EQ(r.status, TLookupStatus::Answered);
  EXPECT_EQ(r.answer, "勉強");  // the built-in dictionary's answer
  EXPECT_EQ(Log().find("P "), std::string::npos);
}

TEST_F(DictLinkTest, BusyLinkSkipsASecondLookup) {
  auto peer = StartPeer("slow");
  TDictionaryLink link(Options());
  TLookupResult first;
  std::thread t([&] { first = link.Lookup({"one", "$w", false, false}); });
  while (!link.Busy()) std::this_thread::sleep_for(1ms);
  // The first lookup is still running in its thread, so this one is skipped and not queued. The
  // variable first may be read only after join, when the thread no longer writes it.
  const TLookupResult second = link.Lookup({"two", "$w", false, false});
  t.join();
  EXPECT_EQ(second.status, TLookupStatus::Skipped);
  EXPECT_EQ(first.answer, "peer:one|$w|t3");
  EXPECT_FALSE(link.Busy());
  EXPECT_EQ(Log().find("two"), std::string::npos);
}

TEST_F(DictLinkTest, BestWordRules) {
  TDictionaryLink link(Options(true));
  auto search = [&](const std::string& word, bool bestWord = true) {
    TDictSearchInput in;
    in.word = word;
    in.forward = false;
    in.bestWord = bestWord;
    return DictionarySearch(link, in);
  };
  using V = std::vector<std::string>;
  auto r = search("flies");
  // The ending rule turns ies into y, and the search stops at fly because the dictionary knows it.
  EXPECT_EQ(r.wordsTried, (V{"flies", "fly"}));
  EXPECT_EQ(r.lookup.answer.substr(0, 6), "飛ぶ");
  r = search("Flies");
  // With a capital the same rule gives Fly, which is not found. The lower-case word is then cut
  // one letter at a time, down to two letters.
  EXPECT_EQ(r.wordsTried, (V{"Flies", "flies", "Fly", "flies", "flie", "fli", "fl"}));
  EXPECT_EQ(r.lookup.answer, "");
  EXPECT_EQ(search("xwaves").wordsTried, (V{"xwaves", "xwaf", "xwaves", "xwave", "xwav", "xwa", "xw"}));
  EXPECT_EQ(search("Dying").wordsTried, (V{"Dying", "dying", "Die", "dying", "dyin", "dyi", "dy"}));
  // Shortening finds the longest known beginning.
  r = search("勉強法");
  EXPECT_EQ(r.wordsTried, (V{"勉強法", "勉強法", "勉強法", "勉強"}));
  EXPECT_EQ(r.lookup.answer.substr(0, 6), "勉強");
  EXPECT_EQ(search("flies", false).wordsTried, V{"flies"});
  // The mouse held down ends the shortening.
  TDictSearchInput in;
  in.word = "xyz";
  in.forward = false;
  // Without the callback the word would next be cut to xy.
  EXPECT_EQ(DictionarySearch(link, in, [] { return true; }).wordsTried, (V{"xyz", "xyz"}));
}

TEST_F(DictLinkTest, SearchInputs) {
  TDictionaryLink link(Options(true));
  TDictSearchInput in;
  in.word = "勉強";
  // A selection in the answer goes before word and is trimmed, so 勉強 is not tried at all.
  in.answerSelection = "  スタディ \r\n";
  in.forward = false;
  auto r = DictionarySearch(link, in);
  EXPECT_EQ(r.wordsTried, std::vector<std::string>{"スタディ"});
  in.enabled = false;
  EXPECT_FALSE(DictionarySearch(link, in).ran);
  in = {};
  EXPECT_FALSE(DictionarySearch(link, in).ran);

  EXPECT_EQ(TailWord("勉強会"), "勉強");
  EXPECT_EQ(TailWord("語"), "語");
  EXPECT_EQ(CaseWord("ÄBC Def"), "Äbc def");
  EXPECT_EQ(CaseWord("A"), "A");
}

TEST_F(DictLinkTest, BatchRun) {
  TDictionaryLink link(Options(true));
  std::vector<int> progress;
  const TBatchResult r = RunBatchLookup(link, "勉強\r\n\r\nnothing\n蝿\r", "$w", false,
                                        [&](int n) { progress.push_back(n); });
  EXPECT_EQ(r.status, TBatchStatus::Finished);
  EXPECT_EQ(r.answers, (std::vector<std::string>{"勉強", "蝿"}));
  EXPECT_EQ(r.AnswerText(), "勉強\r\n蝿\r\n");
  // Progress counts lines, the blank one and the unknown word included, though only two of the
  // four give an answer.
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(BatchProgressText(3), "3番目を検索中");

  std::atomic<bool> stop{false};
  // The callback sets stop while the first line is reported, yet 勉強 is still answered; the flag
  // takes effect before the second line.
  const TBatchResult stopped = RunBatchLookup(link, "勉強\n蝿\n", "$w", false, [&](int) { stop = true; }, &stop);
  EXPECT_EQ(stopped.status, TBatchStatus::Stopped);
  EXPECT_EQ(stopped.answers, std::vector<std::string>{"勉強"});
}

TEST_F(DictLinkTest, BatchStopsAtTheFirstFailureOfTheLink) {
  TDictionaryLink none(Options());
  const TBatchResult notRunning = RunBatchLookup(none, "\nword\nother\n", "$w", false);
  EXPECT_EQ(notRunning.status, TBatchStatus::LinkFailed);
  EXPECT_EQ(notRunning.failure, TLookupStatus::NotRunning);
  // The blank first line and the failing second one both count as done; the third is not tried.
  EXPECT_EQ(notRunning.linesDone, 2);
  EXPECT_NE(notRunning.error.find("PDIC"), std::string::npos);

  auto peer = StartPeer("hang");
  TDictionaryLink link(Options());
  const auto start = std::chrono::steady_clock::now();
  const TBatchResult hung = RunBatchLookup(link, "a\nb\nc\nd\n", "$w", false);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_EQ(hung.status, TBatchStatus::LinkFailed);
  EXPECT_EQ(hung.failure, TLookupStatus::LinkFailed);
  // One line done shows that b, c and d were not left to time out in turn.
  EXPECT_EQ(hung.linesDone, 1);
}

TEST(BatchFormat, Builder) {
  EXPECT_EQ(BuildBatchFormat({}), kBatchDefaultFormat);
  TBatchFormatParts noDividers;
  noDividers.dividers = false;
  EXPECT_EQ(BuildBatchFormat(noDividers), "$w\\n$j\\n$x");
  // With dividers on, the ===== line closes the head and the ----- line comes before $x; the case
  // above leaves both out. Each \\n is a backslash and an n in the format, not a line break.
  EXPECT_EQ(BuildBatchFormat({true, true, true, true, true}), "$w\\n($l)\\n=====\\n$j\\n-----\\n$x");
  EXPECT_EQ(BuildBatchFormat({false, false, false, false, false}), "");
}

}  // namespace
}  // namespace lumora
