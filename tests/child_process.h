// Runs a piece of a test in a forked child: for resource limits and for
// another user, which must not reach the test process itself.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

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

}  // namespace lumora::testing_support
