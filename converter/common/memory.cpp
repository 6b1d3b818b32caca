/*
 * Raises malloc's mmap and trim thresholds process-wide, or does nothing where they are undefined.
 */
#include "common/memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tessel {

void keep_freed_memory() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)  // glibc
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace tessel
