// Large memory blocks backed by large pages where the system gives them.
#pragma once

#include <cstddef>

namespace molfile {

// Asks the system to back the memory [p, p + n) with large pages where it
// can (Linux: transparent huge pages, on request), before the memory is
// first written: a block of 100 MB then costs some fifty page faults, not
// 25,000.  Only whole large pages inside the block are asked for; a
// request refused, or a system without them, changes nothing.
void in_large_pages(void* p, std::size_t n) noexcept;

}  // namespace molfile
