// Counts every allocation of the benchmark process. Kept in its own file so that the replaced
// operators are never inlined next to the library's own new/delete pairs.
#include <atomic>
#include <cstdlib>
#include <new>

std::atomic<size_t> allocations{0};

void* operator new(size_t n)
{
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
