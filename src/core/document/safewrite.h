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
// - A file that may not be written (no write bit, even for root, or no write
//   access for this user) is refused, never replaced: the folder's permission
//   to rename says nothing about the file's owner wanting it changed.
// - A file with several hard links, a file in a folder that takes no new files,
//   and another user's file whose owner could not be kept are written in place:
//   the room is reserved first (posix_fallocate) and the old bytes go to a
//   journal (beside the file, else in the user folder's "journal"), synced
//   before the first byte changes and removed after success. A journal left by
//   a crash is found at the next open of the file or save into its folder, and
//   the old bytes are put back.
// - Temporary files of ours left by a crash (".lumora-XXXXXX", not locked by a
//   running writer) are removed at the next save into their folder.
// - A link in a sticky, world-writable folder is followed only when the kernel
//   would follow it (protected_symlinks): owned by the folder's owner or by us.
// - Folders, devices, FIFOs, sockets and files of /proc and /sys are refused;
//   the node is never opened for writing or replaced.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// The reason given for a file without write permission.
inline constexpr const char* kReadOnlyFileText = "読み取り専用になっています（書き込みの許可がありません）。";
// The reason given for a link that a shared folder's rule forbids following.
inline constexpr const char* kProtectedLinkText =
    "共有フォルダーにある他のユーザーのシンボリックリンクはたどりません。";

// Writes prefix and bytes to path. Throws TFileError.
void WriteWholeFile(const std::string& path, std::string_view bytes, std::string_view prefix = {});

struct TRecoveredSave;
// As WriteWholeFile, with the content handed to sink piece by piece by
// produce. When produce returns false the file is left as it was and the
// result is false. With recovered, the saves into the same folder that a
// crash cut off are undone first and listed there (a document's save, whose
// window says so).
using TChunkSink = std::function<void(std::string_view)>;
bool WriteFileWith(const std::string& path, const std::function<bool(const TChunkSink&)>& produce,
                   std::vector<TRecoveredSave>* recovered = nullptr);

// For a library that can only write to a file name: write receives the name of
// a fresh empty file that nobody else can guess and writes the whole content
// there (throwing on failure); the result then replaces path as above.
void WriteFileThrough(const std::string& path, const std::function<void(const std::string& tempPath)>& write);

// The backup's name beside path: the extension replaced by ".BAK"; a name with
// none, or a dotfile with no other ".", gets ".BAK" appended (".bashrc.BAK").
std::string BackupPathFor(const std::string& path);
// Copies path to backup through the writer. The backup gets path's mode and
// owner; when its group cannot be kept, the group's permissions are dropped.
// A file that may not be written gets none (its save will be refused).
// Throws TFileError.
void WriteBackupCopy(const std::string& path, const std::string& backup);

// A file whose in-place save was cut off (a crash, a kill, a power cut), put
// back as it was before that save. message is the Japanese text to show.
struct TRecoveredSave {
  std::string path;
  bool restored = false;  // false: the old bytes could not be put back; message says where they are
  std::string message;
};
// Looks for a journal left behind for the file at path.
std::vector<TRecoveredSave> RecoverInterruptedSave(const std::string& path);
// Looks for journals left behind for any file in folder.
std::vector<TRecoveredSave> RecoverInterruptedSaves(const std::string& folder);

namespace safewrite_testing {
// Makes in-place writes fail with error once `bytes` bytes have been written,
// as a failing disk would after the room was reserved. SIZE_MAX: no fault.
void FailInPlaceWritesAfter(std::size_t bytes, int error);
// Temporary files younger than this are taken to be in use (default 10 s).
void SetStaleTemporaryAge(int seconds);
// Runs hook once the in-place write has put out `bytes` bytes (a test stops or
// kills the writer there). SIZE_MAX: no hook.
void RunWhenInPlaceWriteReaches(std::size_t bytes, std::function<void()> hook);
}  // namespace safewrite_testing

}  // namespace lumora
