// How a file's code is told on Linux. Text on this system is UTF-8, so by
// default ("UTF-8 first") a file whose bytes are valid UTF-8 throughout, hold a
// multi-byte character and read as text is UTF-8; only otherwise does the
// classic rule of kanjicode.h decide. The classic mode is that rule alone, as
// a Windows editor of Shift_JIS files had it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumora {

enum class TDetectMode { Utf8First, Classic };

// The one mode every reader of the process follows (the setting
// "DetectUtf8First", the command line's --detect). Safe to read from any thread.
TDetectMode DetectModeSetting();
void SetDetectModeSetting(TDetectMode mode);

// "auto" and "classic", as the command line spells them.
bool ParseDetectMode(std::string_view word, TDetectMode& mode);

// A whole-file UTF-8 check fed a piece at a time (a character may be split
// between two pieces). Beside validity it weighs what the UTF-8 reading shows:
// legacy bytes that happen to form UTF-8 read as a scatter of Latin letters,
// Greek, Hebrew, private-use and rare ideographs between one another, while
// text reads as kana and common kanji, or as accented letters inside words.
class TUtf8Check {
 public:
  // False once the bytes so far are not well-formed UTF-8 (then nothing more
  // is looked at).
  bool Feed(std::string_view bytes);
  // At the end of the file a character left incomplete is ill-formed; at the
  // end of a prefix of a longer file it is not.
  void Finish(bool endOfFile);

  bool Valid() const { return valid_; }
  bool HasMultibyte() const { return good_ + bad_ > 0; }
  // Valid, with a multi-byte character, and the characters read as text.
  bool LooksLikeText() const;
  // The verdict stands whatever follows: only well-formedness is left to check.
  bool Settled() const;

 private:
  void Weigh(char32_t cp);
  void Settle(int nextClass);

  bool valid_ = true;
  unsigned char pending_[4] = {};
  std::size_t pendingLen_ = 0;
  std::size_t pendingNeed_ = 0;
  // The character that waits for its right-hand neighbour before it is weighed.
  char32_t waiting_ = 0;
  bool hasWaiting_ = false;
  int prevClass_ = 0;       // class of the character before waiting_
  int prevPrevClass_ = 0;   // and of the one before that
  int waitingClass_ = 0;
  std::size_t good_ = 0;
  std::size_t bad_ = 0;
};

// The default mode's whole-file step on bytes in memory: true when the bytes
// are UTF-8 text by the check above. complete: the bytes are the whole file.
bool IsUtf8Text(std::string_view bytes, bool complete = true);
// IsUtf8Text of a whole file whose well-formedness the caller has checked
// (on every core, say): only its first characters are weighed.
bool IsUtf8TextOfWellFormed(std::string_view bytes, bool wellFormed);

// The default mode's judge between EUC-JP and Shift_JIS for undecided text:
// each reading is scored by how Japanese its characters are (kana, common
// kanji and punctuation for, half-width katakana, rare and unassigned cells
// and bytes that do not decode against). True: EUC-JP. A tie is Shift_JIS.
bool ScoreEucOverSjis(std::string_view sample);

}  // namespace lumora
