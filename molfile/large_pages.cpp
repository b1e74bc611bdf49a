#include "molfile/large_pages.hpp"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace molfile {

void in_large_pages(void* p, std::size_t n) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // 2 MiB, the large page of x86-64 and of arm64 with 4 KiB pages.
  constexpr std::uintptr_t large = std::uintptr_t{1} << 21;
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (at + large - 1) & ~(large - 1);
  const std::uintptr_t last = (at + n) & ~(large - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)n;
#endif
}

}  // namespace molfile
