// The dictionary conversation over a local socket: the pokes and the request
// that a dictionary program (PDIC, or a peer speaking the same items) answers,
// carried in length-prefixed frames. docs/dictionary-link.md describes the wire
// format for whoever writes a peer.
//
// A window never uses this header directly: TDictionaryLink (dictlink.h) opens
// the conversation, tries the peer first and the built-in dictionary after it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

inline constexpr const char* kDictService = "PDICW";
inline constexpr const char* kDictTopic = "Dictionary";
// The largest answer the link accepts from a peer; a peer that sends more has
// the conversation cut off.
inline constexpr std::size_t kMaxDictAnswerBytes = 1u << 20;
// Items and pokes a client sends are far smaller; this bounds what a peer reads.
inline constexpr std::size_t kMaxDictFrameBytes = kMaxDictAnswerBytes + 256;

// "<service>.<topic>.dde" in the runtime folder. Not "*.sock": those are the
// sockets of running Lumora copies.
std::string DictSocketPath(const std::string& runtimeFolder, std::string_view service = kDictService,
                           std::string_view topic = kDictTopic);

// One message: a verb byte and its fields.
//   client: 'H' service topic format | 'P' item data | 'R' item
//   peer:   'A' (accepted) | 'N' (refused, or no data) | 'D' data
struct TDictFrame {
  char verb = 0;
  std::vector<std::string> fields;
  bool operator==(const TDictFrame&) const = default;
};

// The frame with its 4-byte big-endian length in front.
std::string EncodeDictFrame(const TDictFrame& frame);
// A frame body (the bytes after the length); nullopt when the field lengths do
// not add up to the body exactly.
std::optional<TDictFrame> DecodeDictFrameBody(std::string_view body);

enum class TWireStatus { Ok, Timeout, Closed, TooLarge, Malformed, Error };
using TDeadline = std::chrono::steady_clock::time_point;

// Blocking-with-deadline I/O on a connected socket (any mode).
TWireStatus WriteDictFrame(int fd, const TDictFrame& frame, TDeadline deadline);
TWireStatus ReadDictFrame(int fd, TDictFrame& frame, std::size_t maxBody, TDeadline deadline);

enum class TCallStatus { Ok, Refused, Failed };

// The client's side of one conversation, whoever answers it.
class TDictConversation {
 public:
  virtual ~TDictConversation() = default;
  virtual TCallStatus Poke(std::string_view item, std::string_view data) = 0;
  // Ok with answer set (UTF-8, possibly empty); Refused when the peer has no
  // data for the item.
  virtual TCallStatus Request(std::string_view item, std::string& answer) = 0;
  // Why the last call failed, in Japanese.
  virtual std::string FailureText() const { return {}; }
};

// The answering side of a conversation: the built-in dictionary implements it
// and is reached in-process through TDirectConversation.
class TDictTopic {
 public:
  virtual ~TDictTopic() = default;
  virtual bool Poke(std::string_view item, std::string_view data) = 0;
  virtual std::optional<std::string> Request(std::string_view item) = 0;
};

class TDirectConversation : public TDictConversation {
 public:
  explicit TDirectConversation(TDictTopic& topic) : topic_(topic) {}
  TCallStatus Poke(std::string_view item, std::string_view data) override;
  TCallStatus Request(std::string_view item, std::string& answer) override;

 private:
  TDictTopic& topic_;
};

// A conversation with a peer process over its socket. Every call waits at most
// timeoutMs; after a call has failed the socket is closed and every further
// call fails at once.
class TSocketConversation : public TDictConversation {
 public:
  ~TSocketConversation() override;
  // Why no conversation came about.
  enum class TOpenFailure {
    None,
    NoPeer,   // nothing listens on the socket
    Foreign,  // the peer is another user's process
    Refused,  // the peer does not serve this service and topic
    Broken,   // the peer took the connection but stopped answering
  };
  // Connects, checks that the peer is the same user and greets it with service
  // and topic. nullptr (with *failure and *reason set) when that fails.
  static std::unique_ptr<TSocketConversation> Open(const std::string& socketPath, int timeoutMs,
                                                   TOpenFailure* failure = nullptr, std::string* reason = nullptr,
                                                   std::string_view service = kDictService,
                                                   std::string_view topic = kDictTopic);
  TCallStatus Poke(std::string_view item, std::string_view data) override;
  TCallStatus Request(std::string_view item, std::string& answer) override;
  std::string FailureText() const override { return failure_; }

 private:
  TSocketConversation(int fd, int timeoutMs) : fd_(fd), timeoutMs_(timeoutMs) {}
  TCallStatus Call(const TDictFrame& out, TDictFrame& in);
  void Fail(TWireStatus status);

  int fd_;
  int timeoutMs_;
  std::string failure_;
};

// Text from outside made valid UTF-8: each byte that does not start a
// well-formed sequence becomes U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace lumora
