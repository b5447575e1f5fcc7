// A settings file in the INI form, read and written key by key. Several running
// copies share one file: every write takes an exclusive lock, reads the file
// afresh, changes only its own keys and replaces the file whole, so no copy
// loses another's keys and the last writer of a key wins. Reads come from the
// parsed file, which is parsed again only when the file on disk changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace lumora {

// A change of one key: a value to write, or nullopt to delete the key.
struct TProfileChange {
  std::string section, key;
  std::optional<std::string> value;
};

// The parsed text of a settings file. Lines before the first section and
// lines longer than kLineLimit are no keys; every line is kept as it is when
// keys are changed.
class TProfileText {
 public:
  static constexpr std::size_t kLineLimit = 64 * 1024;
  // At most this many characters of a value are returned by a read.
  static constexpr std::size_t kReadLimit = 2047;

  TProfileText() = default;
  explicit TProfileText(std::string text);

  const std::string& Text() const { return text_; }
  // The first key of that name in any section of that name; one pair of
  // double quotes enclosing the whole value is removed; names match without
  // regard to ASCII case.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  // The keys of a section in file order.
  std::vector<std::string> Keys(std::string_view section) const;
  // The text with the changes made, in order. A changed key keeps its line, a
  // new key goes after the last line of its section, a new section at the end.
  std::string Apply(const std::vector<TProfileChange>& changes) const;

 private:
  struct Span {
    std::uint32_t offset = 0, length = 0;
  };
  struct Entry {
    std::uint32_t section = 0;  // index into sections_ of the section's first header
    Span key, value;
    std::uint32_t lineBegin = 0, lineEnd = 0;  // the whole line with its line break
  };
  struct Section {
    Span name;
    std::uint32_t canonical = 0;  // the first header of the same name
    std::uint32_t end = 0;        // after the last non-blank line of the section (all its headers)
  };
  std::string_view View(Span s) const { return std::string_view(text_).substr(s.offset, s.length); }
  std::optional<std::uint32_t> FindSection(std::string_view name) const;
  const Entry* FindEntry(std::uint32_t section, std::string_view key) const;

  std::string text_;
  std::vector<Section> sections_;
  std::vector<std::uint32_t> sectionOrder_;  // canonical sections sorted by folded name
  std::vector<Entry> entries_;               // in file order
  std::vector<std::uint32_t> entryOrder_;    // by section, folded key, then file order
};

class TProfileFile {
 public:
  static constexpr std::size_t kReadLimit = TProfileText::kReadLimit;
  // A larger file is not a settings file of ours: it is refused, not read.
  static constexpr std::uint64_t kSizeLimit = 8 * 1024 * 1024;
  // How long a write waits for another copy's write to finish.
  static constexpr int kLockWaitMs = 3000;

  enum class TState { Missing, Readable, Unreadable };

  explicit TProfileFile(std::string path = {}) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  void setPath(std::string path);
  bool Exists() const;
  // Looks at the file as it is now. Unreadable: it exists but cannot be read
  // (a folder or other non-regular file, no permission, an I/O error, too
  // large); Problem() then says so in Japanese. Reads then give the defaults
  // and writes throw TFileError without touching the file.
  TState State() const;
  const std::string& Problem() const { return problem_; }

  // A missing key (or file) gives nullopt.
  std::optional<std::string> Read(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal, or hexadecimal after "0x"; anything else reads as def.
  long long ReadInteger(const std::string& section, const std::string& key, long long def) const;
  // True for any non-zero integer.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  std::vector<std::string> ReadKeys(const std::string& section) const;

  // Each write is one locked read-modify-replace of the file; the file and its
  // section are created when missing. Throws TFileError when the file cannot
  // be read or written, or another copy holds the lock too long.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, long long value);
  void WriteBool(const std::string& section, const std::string& key, bool value);
  void DeleteKey(const std::string& section, const std::string& key);

  // Several keys in one read-modify-write; still only the keys set are changed.
  class TBatch {
   public:
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, long long value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    void DeleteKey(const std::string& section, const std::string& key);

   private:
    friend class TProfileFile;
    std::vector<TProfileChange> changes_;
  };
  void Write(const TBatch& batch);
  // A read-modify-write as one step under the lock: change is given the file
  // as it is now and says what to write, so that a list kept in several keys
  // (the recent files) loses no other copy's change made meanwhile.
  void Update(const std::function<TBatch(const TProfileText& current)>& change);

  // Parses a whole file's text (for tests and tools).
  static std::optional<std::string> Lookup(const std::string& text, const std::string& section,
                                           const std::string& key);

 private:
  struct Stamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const struct stat& st);
  // The parsed file, read again when its stamp changed.
  const TProfileText& Current() const;

  std::string path_;
  mutable TProfileText parsed_;
  mutable std::optional<Stamp> stamp_;  // of the file parsed_ holds; none when missing or unreadable
  mutable TState state_ = TState::Missing;
  mutable std::string problem_;
  mutable int error_ = 0;
};

// Integer parsing of the settings file: decimal with an optional sign, or 0x
// hexadecimal; nullopt for anything else (trailing garbage included).
std::optional<long long> ParseProfileInteger(const std::string& text);

}  // namespace lumora
