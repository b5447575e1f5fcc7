// The one way a user's file is written: documents, backups, exports and
// settings all come through here. A write either leaves the new content
// complete on disk or the old file exactly as it was.
//
// - The content goes to a fresh file (mkstemp, a short name in the target's
//   folder), is synced, gets the old file's owner, extended attributes and mode
//   (in that order, so set-user-ID survives), and is renamed over the target;
//   then the folder is synced.
// - Symbolic links are written through: the file they lead to is replaced and
//   the link stays a link, also when it dangles (its target is created).
// - A file with several hard links, a file in a folder that takes no new files,
//   and another user's file whose owner could not be kept are written in place:
//   the room is reserved first (posix_fallocate) and the old bytes are kept to
//   put back if writing fails halfway; when neither is possible the file is
//   left alone and the write refused.
// - Folders, devices, FIFOs, sockets and files of /proc and /sys are refused;
//   the node is never opened for writing or replaced.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumora {

// A file that cannot be opened, read or written. what() is the Japanese text
// to show the user.
class TFileError : public std::runtime_error {
 public:
  TFileError(const std::string& message, int error) : std::runtime_error(message), error_(error) {}
  int error() const { return error_; }

 private:
  int error_;
};

// The Japanese reason for a system error number.
std::string SystemErrorText(int error);

// The reason given for a node that is not an ordinary file.
inline constexpr const char* kNotRegularFileText = "通常のファイルではありません（デバイス、FIFO、ソケットなど）。";

// Writes prefix and bytes to path. Throws TFileError.
void WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view prefix = {});

// As WriteWholeFile, with the content handed to sink piece by piece by
// produce. When produce returns false the file is left as it was and the
// result is false.
using TChunkSink = std::function<void(std::string_view)>;
bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce);

// For a library that can only write to a file name: write receives the name of
// a fresh empty file that nobody else can guess and writes the whole content
// there (throwing on failure); the result then replaces path as above.
void WriteFileThrough(const std::string& path, const std::function<void(const std::string& tempPath)>& write);

namespace safewrite_testing {
// Makes in-place writes fail with error once `bytes` bytes have been written,
// as a failing disk would after the room was reserved. SIZE_MAX: no fault.
void FailInPlaceWritesAfter(std::size_t bytes, int error);
}  // namespace safewrite_testing

}  // namespace lumora
