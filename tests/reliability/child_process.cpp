/*
 * Runs a function in a forked process, either collecting its text through a pipe (inChild) or
 * leaving it running (startChild). A process from startChild should be handed to killChild, which
 * also reaps it.
 */
#include "reliability/child_process.hpp"

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "db/pool.hpp"

namespace orvane::test {

namespace {

// The unprivileged user and group of Debian, "nobody" and "nogroup".
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

ChildResult inChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("no pipe for the child");
  db::clearThreadPool();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    close(pipeFds[0]);
    const std::string output = body();
    std::size_t done = 0;
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (done < output.size()) {
      const ssize_t n = write(pipeFds[1], output.data() + done, output.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  // With this end left open in the parent, the read loop below would never see the end of the
  // output.
  close(pipeFds[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after reading, because a child with more output than the pipe holds blocks until
  // it is read.
  waitpid(child, &status, 0);
  result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

pid_t startChild(const std::function<void()>& body) {
  db::clearThreadPool();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    body();
    _exit(0);
  }
  return child;
}

void killChild(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

void dropRoot() {
  if (geteuid() != 0) return;
  // The user must change last: without root's rights the groups could no longer be changed.
  if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0) {
    _exit(3);
  }
}

}  // namespace orvane::test
