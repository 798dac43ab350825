/*
 * Replaces the program's global operator new and delete with versions that tally calls while a
 * flag is up. Every new form funnels into Allocate or AllocateAligned and every delete form into
 * Free, so counting lives in three places. A MeasuredRegion raises and lowers the flag; the flag
 * and both counters are shared by the whole process, so a second region opened inside a first
 * would reset its counts.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Constant initialisation makes these usable by an operator new that runs before other static
// objects are constructed.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> deallocations{0};

void* Allocate(std::size_t size) {
    // Counts the request, not its success: one that fails or goes round the loop several times
    // still adds one.
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // new must return a non-null pointer even for zero bytes, while malloc(0) may return null and
    // be taken for a failure.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        // The handler may release memory, so malloc is tried again; it can also leave the loop by
        // throwing.
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    // With align 64, a size of 100 becomes 163 / 64 * 64 = 128.
    size = size == 0 ? align : (size + align - 1) / align * align;  // aligned_alloc wants a multiple
    for (;;) {
        if (void* p = std::aligned_alloc(align, size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void Free(void* p) noexcept {
    // Deleting null releases nothing, so it leaves the count alone.
    if (p == nullptr) return;
    if (counting.load(std::memory_order_relaxed)) deallocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}


}  // namespace

MeasuredRegion::MeasuredRegion() {
    // Counters are zeroed before the flag goes up, so no counted call is wiped.
    allocations.store(0);
    deallocations.store(0);
    counting.store(true);
}
// Harmless after Stop(); the totals stay readable until the next region is constructed.
MeasuredRegion::~MeasuredRegion() { counting.store(false); }
void MeasuredRegion::Stop() { counting.store(false); }
long MeasuredRegion::Allocations() { return allocations.load(); }
long MeasuredRegion::Deallocations() { return deallocations.load(); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
// free takes blocks from malloc and aligned_alloc alike, so the alignment can be ignored.
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
