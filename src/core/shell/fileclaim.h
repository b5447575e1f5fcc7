// A running copy's claim on the document it is about to show. Copies started
// at the same moment for the same file both find no copy showing it yet; the
// claim is what settles which one opens it: a lock on a small file named after
// the document's path in the private runtime folder, taken before the file is
// loaded and held while the copy shows it. The lock goes with the process, so
// a copy that ends in any way leaves no claim behind.
#pragma once

#include <string>

namespace lumora {

class TFileClaim {
 public:
  TFileClaim() = default;
  ~TFileClaim() { Release(); }
  TFileClaim(const TFileClaim&) = delete;
  TFileClaim& operator=(const TFileClaim&) = delete;

  enum class TResult {
    Claimed,      // this object holds the claim now (or held it already)
    HeldByOther,  // another claim holds it; holder tells whose
    Unavailable,  // no claim can be made here (no folder, no locks): nobody is kept out
  };

  // Claims path (giving up the claim held so far only once the new one is
  // had). holder: what others read of this claim, such as the copy's bus
  // address; the other's, when another holds it (it may be empty for a moment
  // while that claim is being made).
  TResult Claim(const std::string& folder, const std::string& path, const std::string& holder,
                std::string* other = nullptr);
  // Whether a claim other than this one holds path, and whose it is.
  bool HeldElsewhere(const std::string& folder, const std::string& path, std::string* other = nullptr) const;
  void Release();
  const std::string& Path() const { return path_; }

  // The claim file of a path in folder.
  static std::string ClaimFileName(const std::string& folder, const std::string& path);

 private:
  int fd_ = -1;
  std::string path_, file_;
};

}  // namespace lumora
