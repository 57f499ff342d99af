#pragma once
// Runs numbered jobs on a few threads and finishes them in the order of their
// numbers.
#include <cstddef>
#include <functional>

namespace precipconv {

// Runs `job(i)` for every i below `count` on `workers` threads (the calling
// thread alone for one worker), each job once, on whichever thread is free.
// `finish(i)` is called for every job in the order of i, as soon as job i and
// all before it are done, one call at a time.
void run_jobs(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job,
              const std::function<void(std::size_t)>& finish);

}  // namespace precipconv
