// Work split over threads: items [0, n) in contiguous blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace rotlines_py {

// The threads to use for `requested` (0: every core the machine has).
inline unsigned thread_count(unsigned requested) {
  if (requested > 0) return requested;
  return std::max(1u, std::thread::hardware_concurrency());
}

// Calls body(block, begin, end) on `threads` blocks (numbered from 0) of [0, n) at once and waits
// for all; an exception thrown by one is thrown again here.  Each item is
// handled by exactly one call, so results written per item do not depend
// on the number of threads.
template <class Body>
void parallel_blocks(std::size_t n, unsigned threads, const Body& body) {
  const std::size_t blocks = std::min<std::size_t>(threads, std::max<std::size_t>(n, 1));
  if (blocks <= 1) {
    body(std::size_t{0}, std::size_t{0}, n);
    return;
  }
  std::vector<std::exception_ptr> errors(blocks);
  std::vector<std::thread> workers;
  workers.reserve(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t begin = n * b / blocks, end = n * (b + 1) / blocks;
    workers.emplace_back([&, b, begin, end] {
      try {
        body(b, begin, end);
      } catch (...) {
        errors[b] = std::current_exception();
      }
    });
  }
  for (std::thread& t : workers) t.join();
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace rotlines_py
