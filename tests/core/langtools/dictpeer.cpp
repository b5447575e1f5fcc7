// A dictionary peer for the tests: listens on a socket, speaks the wire format
// of the dictionary link, writes every message it gets to a log, and can be
// told to misbehave.
//
//   dictpeer --socket PATH [--log FILE] [--mode normal|slow|hang|mute|huge|bigframe|garbage]
//            [--as-user NAME]
//
// normal: a Find or ForwardSearch request answers "peer:<word>|<format>|<config>",
// except for the word "unknown", which has no data. slow answers after 300 ms,
// hang never answers a request, mute never answers at all, huge answers with more than the link accepts,
// bigframe announces a 2 GB answer and sends none of it,
// garbage answers with a frame that does not decode. --as-user listens as
// another user (needs root). "ready" on stdout once it listens.
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "core/langtools/dictwire.h"

using namespace lumora;

namespace {

TDeadline Later() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

void Serve(int fd, const std::string& mode, std::ofstream& log) {
  std::string format, config, word;
  for (;;) {
    TDictFrame in;
    if (ReadDictFrame(fd, in, kMaxDictFrameBytes, Later()) != TWireStatus::Ok) break;
    std::string line(1, in.verb);
    for (const auto& f : in.fields) line += " " + f;
    log << line << std::endl;
    if (mode == "mute") continue;
    TDictFrame out{'A', {}};
    if (in.verb == 'P' && in.fields.size() == 2) {
      if (in.fields[0] == "Format") format = in.fields[1];
      if (in.fields[0] == "Config") config = in.fields[1];
      if (in.fields[0] == "Find" || in.fields[0] == "ForwardSearch") word = in.fields[1];
    } else if (in.verb == 'R') {
      if (mode == "hang") std::this_thread::sleep_for(std::chrono::seconds(60));
      if (mode == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (mode == "huge") {
        out = {'D', {std::string(kMaxDictAnswerBytes + 1, 'x')}};
      } else if (mode == "bigframe") {
        const char claim[] = {0x7F, -1, -1, -1, 'D'};
        ::send(fd, claim, sizeof claim, MSG_NOSIGNAL);
        continue;
      } else if (mode == "garbage") {
        const char bad[] = {0, 0, 0, 5, 'D', 0, 0, 0, 9};
        ::send(fd, bad, sizeof bad, MSG_NOSIGNAL);
        continue;
      } else if (word == "unknown") {
        out = {'N', {}};
      } else {
        out = {'D', {"peer:" + word + "|" + format + "|" + config}};
      }
    }
    if (WriteDictFrame(fd, out, Later()) != TWireStatus::Ok) break;
  }
  log << "END" << std::endl;
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  std::string socketPath, logPath = "/dev/null", mode = "normal", asUser;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--socket") socketPath = argv[i + 1];
    if (a == "--log") logPath = argv[i + 1];
    if (a == "--mode") mode = argv[i + 1];
    if (a == "--as-user") asUser = argv[i + 1];
  }
  const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  ::unlink(socketPath.c_str());
  if (::bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    std::perror("bind");
    return 1;
  }
  // The credentials a client sees are those of the listen() call.
  if (!asUser.empty()) {
    const passwd* pw = ::getpwnam(asUser.c_str());
    if (!pw || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0) {
      std::perror("setuid");
      return 1;
    }
  }
  if (::listen(server, 8) != 0) {
    std::perror("listen");
    return 1;
  }
  std::ofstream log(logPath, std::ios::app);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    const int fd = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd, mode, log);
  }
}
