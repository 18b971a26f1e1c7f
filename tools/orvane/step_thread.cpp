#include "step_thread.hpp"

#include <utility>

namespace orvane::tool {

std::thread startThread(std::function<void()> body) { return std::thread(std::move(body)); }

StepThread::StepThread(const ThreadStart& start) : thread_(start([this] { serve(); })) {}

StepThread::~StepThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StepThread::run(std::function<void()> task) {
  std::packaged_task<void()> job(std::move(task));
  std::future<void> done = job.get_future();
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(job);
  }
  wake_.notify_one();
  done.get();
}

void StepThread::serve() {
  for (;;) {
    std::packaged_task<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || pending_.valid(); });
      // A task already stored still runs when stopping_ is set; the loop ends once none is left.
      if (!pending_.valid()) return;
      job = std::move(pending_);
    }
    job();
  }
}

}  // namespace orvane::tool
