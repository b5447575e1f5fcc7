// The pieces of the replay inputs for the dictionary-file readers: the marks
// and separators of each text form, kanjidic's fields, line ends and bytes of
// the Japanese codes.
#include "replay.h"

std::vector<std::string> FuzzReplayPieces() {
  return {"■", "■・", " : ", " /// ", " {", "}", "｛", "｝", " /", "/", " [", "]", "(P)", "EntL1",
          "\n", "\r\n", std::string("\0", 1), "abandon", "語", "カン", "つ.ぐ", "-な", " T1 ", " T2 ",
          " S13", " G3", " 3441", " U6f22", "{China}", "\"", ";", "\x81\xa1", "\xa4\xa2", "\xef\xbb\xbf",
          "\x1b$B", "\xff"};
}
