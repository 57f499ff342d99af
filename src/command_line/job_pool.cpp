/*
 * Hands out job numbers from an atomic counter and reports finished jobs in number order. The
 * threads share one OrderedJobs: jobs run outside its lock, the done marks and the `finish` calls
 * under it. run_jobs joins its threads before returning, so the references to the caller's
 * functions stay valid.
 */
#include "command_line/job_pool.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace precipconv {

namespace {

class OrderedJobs {
 public:
  OrderedJobs(std::size_t count, const std::function<void(std::size_t)>& job,
              const std::function<void(std::size_t)>& finish)
      : count_(count), job_(job), finish_(finish), done_(count, false) {}

  void work() {
    for (std::size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) {
      job_(i);
      mark_done(i);
    }
  }

 private:
  // When jobs 1 and 2 end before job 0 they are just marked; the thread that ends job 0 then
  // finishes 0, 1 and 2.
  void mark_done(std::size_t i) {
    const std::lock_guard lock(mutex_);
    done_[i] = true;
    while (next_to_finish_ < count_ && done_[next_to_finish_]) finish_(next_to_finish_++);
  }

  const std::size_t count_;
  const std::function<void(std::size_t)>& job_;
  const std::function<void(std::size_t)>& finish_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::vector<bool> done_;
  std::size_t next_to_finish_ = 0;
};

}  // namespace

void run_jobs(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job,
              const std::function<void(std::size_t)>& finish) {
  OrderedJobs jobs(count, job, finish);
  // Eight workers for three jobs give three threads; no jobs give 0, and work() returns at once.
  const std::size_t threads = std::min<std::size_t>(std::max(workers, 1u), count);
  if (threads <= 1) {
    jobs.work();
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back([&jobs] { jobs.work(); });
  for (std::thread& thread : pool) thread.join();
}

}  // namespace precipconv
