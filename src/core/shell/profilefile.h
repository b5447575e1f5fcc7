// A settings file in the INI form, read and written key by key. Several running
// copies share one file without locking, so every write reads the file afresh
// and changes only its own keys: the last writer of a key wins, and no copy
// overwrites the others' keys with a stale picture of the file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class TProfileFile {
 public:
  // At most this many characters of a value are returned by a read.
  static constexpr std::size_t kReadLimit = 2047;

  explicit TProfileFile(std::string path = {}) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }
  bool Exists() const;

  // A missing key (or file) gives nullopt. One pair of double quotes enclosing
  // the whole value is removed; section and key names match without regard to
  // ASCII case.
  std::optional<std::string> Read(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Decimal, or hexadecimal after "0x"; anything else reads as def.
  long long ReadInteger(const std::string& section, const std::string& key, long long def) const;
  // True for any non-zero integer.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  std::vector<std::string> ReadKeys(const std::string& section) const;

  // Each write is one read-modify-write of the file; the file and its section
  // are created when missing. Throws TFileError when the file cannot be written.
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
    struct Op {
      std::string section, key;
      std::optional<std::string> value;  // nullopt: delete
    };
    std::vector<Op> ops_;
  };
  void Write(const TBatch& batch);

  // Parses a whole file's text (for tests and tools).
  static std::optional<std::string> Lookup(const std::string& text, const std::string& section,
                                           const std::string& key);

 private:
  std::string Load() const;
  std::string path_;
};

// Integer parsing of the settings file: decimal with an optional sign, or 0x
// hexadecimal; nullopt for anything else (trailing garbage included).
std::optional<long long> ParseProfileInteger(const std::string& text);

}  // namespace lumora
