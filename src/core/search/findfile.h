// TFindFile: the files of a folder tree whose names fit a list of masks.
//
// The walk is depth first: each folder's entries in byte order of their names
// (so the same tree gives the same order every time), a subfolder walked as
// soon as it comes. Folders whose names begin with "." are not entered;
// symbolic links to folders are never followed, and a folder met twice (by
// device and inode) is walked once. Only regular files are reported (a link
// to a regular file counts as one); FIFOs, sockets and devices never are.
// Entries that cannot be read are collected in Unreadable() instead of
// stopping the walk. Names are bytes: a name that is not valid UTF-8 is kept
// as it is, and masks see its stray bytes as one character each.
//
// A window sets the fields, then calls Execute on a worker thread; OnFind runs
// there for each file and returns false to end the walk, as does the stop flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TTimeFunc { tmNone, tmOlder, tmNewer };
enum class TTimeKind { tmCreate, tmLastWrite, tmLastAccess };

struct TFoundFile {
  std::string FileName;  // without folder
  std::string Path;      // the folder, with a trailing "/"
  std::string FullPath() const { return Path + FileName; }
};

struct TUnreadable {
  std::string path;
  int error = 0;
};

// "*.doc;*.txt;*.rtf;*.htm;*.html;*.wri"
inline constexpr const char* kDefaultFileMasks = "*.doc;*.txt;*.rtf;*.htm;*.html;*.wri";

// The masks of a list: split at ";" by the comma-list rule (blanks separate
// masks too; a mask in double quotes may hold them).
std::vector<std::string> SplitMaskList(std::string_view list);
// One mask against one file name, on characters, without regard to case:
// both split at their last "." into base and extension; an empty base on
// either side never fits; "*" and "*.*" fit every other name; otherwise each
// part is compared from its start up to the mask's first "*" and from its end
// back to the mask's last "*" ("?" is any one character), and what lies
// between two "*" is not compared.
bool MaskFits(std::string_view mask, std::string_view fileName);

class TFindFile {
 public:
  TFindFile();

  std::string FolderName;
  std::vector<std::string> FileMask;
  bool IsFindSub = true;
  TTimeFunc CheckTimeIs = TTimeFunc::tmNone;
  TTimeKind CheckTimeKind = TTimeKind::tmLastWrite;
  std::int64_t CheckedTime = 0;  // nanoseconds since the epoch; the creation of the object by default
  std::function<bool(const TFoundFile&)> OnFind;  // false ends the walk
  const std::atomic<bool>* Stop = nullptr;

  // The number of files reported, or -1 when FolderName is empty.
  long long Execute();
  const std::vector<TUnreadable>& Unreadable() const { return unreadable_; }
  bool Cancelled() const { return cancel_; }

 private:
  bool Fits(std::string_view name) const;
  bool TimeFits(const std::string& path) const;

  std::vector<TUnreadable> unreadable_;
  long long count_ = 0;
  bool cancel_ = false;
};

}  // namespace lumora
