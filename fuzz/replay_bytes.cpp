// The pieces of the replay inputs for the byte-level readers: escapes, line
// ends, lead bytes, byte-order marks and encoded characters.
#include "replay.h"

std::vector<std::string> FuzzReplayPieces() {
  return {"\x1b$B", "\x1b(B", "\x1b(J", "\x1b$@", "\x1b$", "\x1b", "\r\n", "\n", "\r",
          "\x8e", "\x8f", "\xEF\xBB\xBF", std::string("\0", 1), "\xff\xfe", "\xd8\x3d",
          "\xf4\x8f\xb4\x80", "\xe3\x81\x82", "\xf0\x9f\x98\x80", "\xb6\xde"};
}
