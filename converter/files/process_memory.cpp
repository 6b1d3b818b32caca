// How the process backs its heap: large pages, so a run takes few page faults.
#include "files/process_memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSEL_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSEL_SANITIZED_HEAP 1
#endif

// A sanitizer's allocator is not glibc's: the heap cannot be shaped from here.
#if defined(__linux__) && defined(M_MMAP_THRESHOLD) && !defined(TESSEL_SANITIZED_HEAP)
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#define TESSEL_LARGE_PAGE_HEAP 1
#endif

namespace tessel {

namespace {

#if TESSEL_LARGE_PAGE_HEAP
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Address space the heap grows by at once: more than a conversion of the largest preset uses,
// and below the mmap threshold set below, so it comes from the heap. Untouched pages cost nothing.
constexpr std::size_t kHeapReserve = std::size_t{30} << 20;

// Grows the heap by kHeapReserve, asks for large pages on its aligned part, and leaves the
// unaligned head allocated for good, so that the next allocations begin on a large page. The
// large-page request must come before anything is written there: a region with a small page in
// it stays small. The allocator writes its bookkeeping only at both ends of the reserve, outside
// the aligned part, until the head is cut off.
void back_heap_with_large_pages() {
  void* reserve = std::malloc(kHeapReserve);
  if (reserve == nullptr) return;
  const auto start = reinterpret_cast<std::uintptr_t>(reserve);
  const std::uintptr_t begin = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + kHeapReserve) & ~(kLargePage - 1);
  if (end <= begin || ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) != 0) {
    std::free(reserve);
    return;
  }
  if (begin == start) {
    std::free(reserve);
    return;
  }
  // Shrinking in place returns everything from `begin` on to the heap; the head stays taken.
  [[maybe_unused]] void* head = std::realloc(reserve, begin - start);
}
#endif

}  // namespace

void tune_process_memory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)  // glibc
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
#if TESSEL_LARGE_PAGE_HEAP
  back_heap_with_large_pages();
#endif
}

}  // namespace tessel
