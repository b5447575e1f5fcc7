/*
 * Carries a dictionary conversation, either straight to an in-process topic object or over a Unix
 * stream socket to a peer. On the socket a message becomes a length-prefixed frame, is written,
 * and is answered by one frame read back, both under one deadline; the greeting, pokes and
 * requests all make this round trip through Call. Open has to finish connecting, checking the
 * peer's user and greeting before a conversation exists. A round trip that fails ends in Fail,
 * which closes the descriptor, because a stream left in the middle of a frame has no findable next
 * frame boundary.
 */
#include "core/langtools/dictwire.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/shell/runtimefolder.h"
#include "core/text/utf8.h"

namespace lumora {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

// The bytes are read as unsigned because plain char may be signed, and a byte such as 0x80 would
// then spread its sign over the upper bits. 00 00 01 02 gives 258.
std::uint32_t GetU32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) | u[3];
}

// The result is meant for poll, which takes a negative timeout as "wait forever", so a deadline
// already passed has to become 0. The upper clamp keeps a distant deadline inside int.
int RemainingMs(TDeadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 1 << 30));
}

// Waits until fd is ready for events; Timeout when the deadline passes first.
TWireStatus WaitFor(int fd, short events, TDeadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    // Worked out afresh on each turn, so signals that interrupt poll cannot stretch the wait
    // beyond the deadline.
    const int ms = RemainingMs(deadline);
    const int r = ::poll(&p, 1, ms);
    // poll also returns a positive count for a hangup or a socket error. That still counts as Ok
    // here; the send or recv that follows reports what happened.
    if (r > 0) return TWireStatus::Ok;
    if (r == 0) return TWireStatus::Timeout;
    if (errno != EINTR) return TWireStatus::Error;
  }
}

TWireStatus WriteAll(int fd, std::string_view bytes, TDeadline deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into EPIPE instead of a SIGPIPE that could end the
    // process. MSG_DONTWAIT keeps the call from blocking even on a blocking descriptor, so all
    // waiting happens in WaitFor.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (const TWireStatus s = WaitFor(fd, POLLOUT, deadline); s != TWireStatus::Ok) return s;
      continue;
    }
    return errno == EPIPE || errno == ECONNRESET ? TWireStatus::Closed : TWireStatus::Error;
  }
  return TWireStatus::Ok;
}

TWireStatus ReadExactly(int fd, char* out, std::size_t n, TDeadline deadline) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, out, n, MSG_DONTWAIT);
    if (got > 0) {
      out += got;
      n -= static_cast<std::size_t>(got);
      continue;
    }
    // n is above zero here, so a zero return can only mean that the peer shut down its side, even
    // if part of the frame has already arrived.
    if (got == 0) return TWireStatus::Closed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (const TWireStatus s = WaitFor(fd, POLLIN, deadline); s != TWireStatus::Ok) return s;
      continue;
    }
    return errno == ECONNRESET ? TWireStatus::Closed : TWireStatus::Error;
  }
  return TWireStatus::Ok;
}

}  // namespace

std::string DictSocketPath(const std::string& runtimeFolder, std::string_view service, std::string_view topic) {
  std::string path = runtimeFolder;
  path += '/';
  path += service;
  path += '.';
  path += topic;
  path += ".dde";
  return path;
}

// The length in front counts the verb and the fields but not itself. Verb 'R' with the field
// "Find" gives a body of 1 + 4 + 4 = 9 bytes and a frame of 13, starting 00 00 00 09.
std::string EncodeDictFrame(const TDictFrame& frame) {
  std::string body(1, frame.verb);
  for (const std::string& f : frame.fields) {
    PutU32(body, static_cast<std::uint32_t>(f.size()));
    body += f;
  }
  std::string out;
  out.reserve(body.size() + 4);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  return out;
}

std::optional<TDictFrame> DecodeDictFrameBody(std::string_view body) {
  if (body.empty()) return std::nullopt;
  TDictFrame frame;
  frame.verb = body[0];
  std::size_t i = 1;
  while (i < body.size()) {
    if (body.size() - i < 4) return std::nullopt;
    const std::uint32_t len = GetU32(body.data() + i);
    i += 4;
    // Compared with what is left rather than by adding len to i, so a huge length cannot wrap
    // around. A field that announces 5 bytes when 4 remain rejects the whole body.
    if (len > body.size() - i) return std::nullopt;
    frame.fields.emplace_back(body.substr(i, len));
    i += len;
  }
  return frame;
}

TWireStatus WriteDictFrame(int fd, const TDictFrame& frame, TDeadline deadline) {
  return WriteAll(fd, EncodeDictFrame(frame), deadline);
}

// Header and body share one deadline, and frame is assigned only on Ok. A length of zero passes
// both reads but has no verb, so it ends as Malformed.
TWireStatus ReadDictFrame(int fd, TDictFrame& frame, std::size_t maxBody, TDeadline deadline) {
  char head[4];
  if (const TWireStatus s = ReadExactly(fd, head, 4, deadline); s != TWireStatus::Ok) return s;
  const std::uint32_t len = GetU32(head);
  // The length is checked before anything is allocated for the body.
  if (len > maxBody) return TWireStatus::TooLarge;
  std::string body(len, '\0');
  if (const TWireStatus s = ReadExactly(fd, body.data(), len, deadline); s != TWireStatus::Ok) return s;
  auto decoded = DecodeDictFrameBody(body);
  if (!decoded) return TWireStatus::Malformed;
  frame = std::move(*decoded);
  return TWireStatus::Ok;
}

TCallStatus TDirectConversation::Poke(std::string_view item, std::string_view data) {
  return topic_.Poke(item, data) ? TCallStatus::Ok : TCallStatus::Refused;
}

TCallStatus TDirectConversation::Request(std::string_view item, std::string& answer) {
  auto got = topic_.Request(item);
  if (!got) return TCallStatus::Refused;
  answer = std::move(*got);
  return TCallStatus::Ok;
}

TSocketConversation::~TSocketConversation() {
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<TSocketConversation> TSocketConversation::Open(const std::string& socketPath, int timeoutMs,
                                                               TOpenFailure* failure, std::string* reason,
                                                               std::string_view service, std::string_view topic) {
  auto refuse = [&](TOpenFailure why, const std::string& text) -> std::unique_ptr<TSocketConversation> {
    if (failure) *failure = why;
    if (reason) *reason = text;
    return nullptr;
  };
  constexpr const char* kNoConnection = "辞書のソケットに接続できません。";
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, since the copy below includes the terminating NUL.
  if (socketPath.empty() || socketPath.size() >= sizeof addr.sun_path) return refuse(TOpenFailure::NoPeer, kNoConnection);
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return refuse(TOpenFailure::NoPeer, kNoConnection);
  // From here conv owns the descriptor, so each later refusal closes it through the destructor.
  std::unique_ptr<TSocketConversation> conv(new TSocketConversation(fd, timeoutMs));
  const TDeadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return refuse(TOpenFailure::NoPeer, kNoConnection);
    int err = 0;
    socklen_t len = sizeof err;
    // A connect in progress reports its outcome through SO_ERROR once the socket turns writable;
    // being writable alone does not mean it succeeded.
    if (WaitFor(fd, POLLOUT, deadline) != TWireStatus::Ok || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
        err != 0)
      return refuse(TOpenFailure::NoPeer, kNoConnection);
  }
  // Only a dictionary run by this same user is talked to.
  if (!PeerIsSameUser(fd)) return refuse(TOpenFailure::Foreign, "辞書のソケットが別のユーザーのものです。");
  TDictFrame hello{'H', {std::string(service), std::string(topic), "text"}};
  TDictFrame reply;
  // Call starts a timeout of its own, separate from the one spent on connecting. On failure refuse
  // copies failure_ into the caller's string before conv is destroyed.
  if (conv->Call(hello, reply) != TCallStatus::Ok) return refuse(TOpenFailure::Broken, conv->failure_);
  if (reply.verb != 'A') return refuse(TOpenFailure::Refused, "辞書が会話を受け付けません。");
  if (failure) *failure = TOpenFailure::None;
  return conv;
}

void TSocketConversation::Fail(TWireStatus status) {
  switch (status) {
    case TWireStatus::Timeout: failure_ = "辞書の応答がありません（時間切れ）。"; break;
    case TWireStatus::TooLarge: failure_ = "辞書の答えが大きすぎます。"; break;
    case TWireStatus::Closed: failure_ = "辞書との接続が切れました。"; break;
    default: failure_ = "辞書との通信に失敗しました。"; break;
  }
  if (fd_ >= 0) ::close(fd_);
  // With -1 in place, later calls return Failed at once while failure_ keeps the original cause,
  // and the destructor does not close the descriptor a second time.
  fd_ = -1;
}

TCallStatus TSocketConversation::Call(const TDictFrame& out, TDictFrame& in) {
  if (fd_ < 0) return TCallStatus::Failed;
  const TDeadline deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  TWireStatus s = WriteDictFrame(fd_, out, deadline);
  if (s == TWireStatus::Ok) s = ReadDictFrame(fd_, in, kMaxDictFrameBytes, deadline);
  // These three are the only verbs a peer may answer with. Another one suggests the two sides are
  // out of step, so it ends the conversation like a wire failure.
  if (s == TWireStatus::Ok && in.verb != 'A' && in.verb != 'N' && in.verb != 'D') s = TWireStatus::Malformed;
  if (s != TWireStatus::Ok) {
    Fail(s);
    return TCallStatus::Failed;
  }
  return TCallStatus::Ok;
}

TCallStatus TSocketConversation::Poke(std::string_view item, std::string_view data) {
  TDictFrame reply;
  if (Call({'P', {std::string(item), std::string(data)}}, reply) != TCallStatus::Ok) return TCallStatus::Failed;
  return reply.verb == 'A' ? TCallStatus::Ok : TCallStatus::Refused;
}

TCallStatus TSocketConversation::Request(std::string_view item, std::string& answer) {
  TDictFrame reply;
  if (Call({'R', {std::string(item)}}, reply) != TCallStatus::Ok) return TCallStatus::Failed;
  if (reply.verb != 'D' || reply.fields.empty()) return TCallStatus::Refused;
  // The frame limit is 256 bytes above the answer limit, so a slightly oversized field gets this
  // far: 1048577 bytes make a body of 1048582, which ReadDictFrame accepts.
  if (reply.fields[0].size() > kMaxDictAnswerBytes) {
    Fail(TWireStatus::TooLarge);
    return TCallStatus::Failed;
  }
  answer = SanitizeUtf8(reply.fields[0]);
  return TCallStatus::Ok;
}

// A bad byte advances by one, so decoding picks up again at the very next byte: "A", 0xFF, "B"
// keeps both letters around one U+FFFD. Each replacement takes three bytes, so the result can be
// up to three times as long as the input.
std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t cp = 0;
    const std::size_t n = WellFormedUtf8At(bytes, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace lumora
