#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// Child processes for faults that only a process of its own can meet: a smaller file-size limit,
// fewer rights, a kill at any instruction.
namespace orvane::test {

// What a child gave back: the text its body returned and how it ended.
struct ChildResult {
  std::string output;
  bool exited = false;  // it returned normally (not killed by a signal)
};

// Both close the calling thread's idle database connections first: a connection used by two
// processes would corrupt what both write.

// Runs body in a forked child and waits for it; the child ends as soon as body returns, running
// none of the parent's exit handlers.
ChildResult inChild(const std::function<std::string()>& body);

// Starts body in a forked child that runs until it is killed; its process id.
pid_t startChild(const std::function<void()>& body);

// Kills the child with SIGKILL and waits until it is gone.
void killChild(pid_t child);

// Gives up root's rights for those of the unprivileged user "nobody", for a process that must meet
// file permissions (root passes every permission check); does nothing for any other user.
void dropRoot();

}  // namespace orvane::test
