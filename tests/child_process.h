// Runs a piece of a test in a forked child: for resource limits and for
// another user, which must not reach the test process itself.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace lumora::testing_support {

// The child's exit code; 128 + the signal when a signal ended it (an alarm
// after timeoutSeconds ends a child that hangs). An exception in fn gives 99.
inline int RunInChild(const std::function<int()>& fn, unsigned timeoutSeconds = 30) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::alarm(timeoutSeconds);
    int rc = 99;
    try {
      rc = fn();
    } catch (...) {
    }
    ::_exit(rc);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline constexpr uid_t kNobody = 65534;

// In a child run as root: go on as the user nobody, so that permissions hold.
// False when that is not possible.
inline bool DropRootToNobody() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// A child stopped in the middle of a write, to be killed there: Stop() runs in
// the child and waits; the parent returns from Started() once it got there.
class TStoppedChild {
 public:
  TStoppedChild() {
    if (::pipe(pipe_) != 0) pipe_[0] = pipe_[1] = -1;
  }
  ~TStoppedChild() {
    Kill();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
  }
  // In the child: tells the parent and waits to be killed.
  void Stop() const {
    const char c = 's';
    if (::write(pipe_[1], &c, 1) != 1) ::_exit(7);
    for (;;) ::pause();
  }
  // Forks fn into a child; true once the child reached Stop().
  bool Start(const std::function<void()>& fn) {
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::alarm(30);
      try {
        fn();
      } catch (...) {
      }
      ::_exit(9);  // finished without stopping
    }
    char c = 0;
    return pid_ > 0 && ::read(pipe_[0], &c, 1) == 1 && c == 's';
  }
  // SIGKILL, as a crash or a power cut would end it; true when that is what ended it.
  bool Kill() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
    }
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A file that another process keeps appending to while the test reads it:
// written with `chunk` `initial` times, then a child appends it up to 128
// times more. Construction returns once the file has begun to grow (ten
// seconds at most; `ok` says whether it did), with `before` its size then;
// the child is killed when the object goes.
class TGrowingFile {
 public:
  TGrowingFile(const std::string& path, const std::string& chunk, int initial) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      for (int k = 0; k < initial; ++k) out << chunk;
    }
    std::fflush(nullptr);
    writer_ = ::fork();
    if (writer_ == 0) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
      for (int k = 0; k < 128 && fd >= 0; ++k) {
        if (::write(fd, chunk.data(), chunk.size()) < 0) break;
      }
      ::_exit(0);
    }
    if (writer_ < 0) return;
    const std::size_t start = chunk.size() * static_cast<std::size_t>(initial);
    struct stat st {};
    for (int wait = 0; wait < 10000; ++wait) {
      if (::stat(path.c_str(), &st) != 0) return;
      if (static_cast<std::size_t>(st.st_size) > start) {
        before = static_cast<std::size_t>(st.st_size);
        ok = true;
        return;
      }
      ::usleep(1000);
    }
  }
  ~TGrowingFile() { Stop(); }
  TGrowingFile(const TGrowingFile&) = delete;
  TGrowingFile& operator=(const TGrowingFile&) = delete;
  void Stop() {
    if (writer_ <= 0) return;
    ::kill(writer_, SIGKILL);
    ::waitpid(writer_, nullptr, 0);
    writer_ = 0;
  }

  bool ok = false;
  std::size_t before = 0;

 private:
  pid_t writer_ = 0;
};

}  // namespace lumora::testing_support
