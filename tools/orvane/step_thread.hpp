#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace orvane::tool {

// Starts a thread running body; std::system_error when the system cannot start one. Tests stand a
// failing one in for a machine out of threads.
using ThreadStart = std::function<std::thread(std::function<void()> body)>;

// Starts an ordinary std::thread.
std::thread startThread(std::function<void()> body);

// A thread of its own that runs one task at a time for a script, so that objects and per-thread
// state made by one task are there for the next task handed to the same thread.
class StepThread {
 public:
  // Starts the thread with start; what start throws (std::system_error) leaves no thread.
  explicit StepThread(const ThreadStart& start = startThread);
  // Lets the thread finish and joins it.
  ~StepThread();
  StepThread(const StepThread&) = delete;
  StepThread& operator=(const StepThread&) = delete;

  // Runs the task on this thread and waits for it to end; an exception it throws is rethrown here.
  void run(std::function<void()> task);

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::packaged_task<void()> pending_;
  bool stopping_ = false;
  // Declared last: the thread starts once the members it uses exist.
  std::thread thread_;
};

}  // namespace orvane::tool
