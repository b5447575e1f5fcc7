// A text file read by the line reader's rules (code detected from the file,
// or from a long prefix of a large one; lines end at CR LF, LF or a lone CR;
// UTF-16 lines lose their outer blanks), handed over a
// stretch of lines at a time instead of line by line, so that the search
// engines can run one expression over many lines at once. Each stretch holds
// whole lines, each followed by one LF, and no other LF.
//
// Only regular files are read (a FIFO or device is refused at once); a file
// is never held in memory whole except in JIS, whose shift state runs across
// lines.
#pragma once

#include <cstdint>
#include <string>

#include "core/document/kanjicode.h"

namespace lumora {

class TLineStretchReader {
 public:
  // Throws TFileError when the file cannot be opened or is not a regular file.
  explicit TLineStretchReader(const std::string& path, std::size_t stretch = 8u << 20);
  // The same for the bytes of a whole file already read (fileSize: the size
  // the file told when it was read), so that it is not opened again.
  TLineStretchReader(const std::string& path, std::string bytes, std::uint64_t fileSize,
                     std::size_t stretch = 8u << 20);
  ~TLineStretchReader();
  TLineStretchReader(const TLineStretchReader&) = delete;
  TLineStretchReader& operator=(const TLineStretchReader&) = delete;

  const TDetection& Detection() const { return detection_; }
  // The next stretch of lines; false when none is left. Throws TFileError on a read error.
  bool Next(std::string& lines);

 private:
  bool Fill();
  void Detect();
  void Convert(std::string_view bytes, std::string& lines) const;

  std::string path_;
  int fd_ = -1;
  TDetection detection_;
  std::size_t stretch_;
  std::string buffer_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t readSoFar_ = 0;
  bool eof_ = false;
  bool first_ = true;
};

}  // namespace lumora
