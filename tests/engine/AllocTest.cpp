// The engine allocates nothing after start-up.
//
// This executable replaces the global operator new and delete, in all their forms, with
// versions that count while a measured region is open and otherwise behave as usual
// (malloc and free underneath). Replacing them affects the whole binary, so this is an
// executable of its own. GoogleTest allocates too: only the measured region counts, and
// nothing inside a region uses GoogleTest's assertions.
//
// Under AddressSanitizer (FALQUIN_SANITIZE) the replacement still applies: a definition in
// the executable takes precedence over the sanitizer runtime's operator new, and malloc
// and free underneath are still the sanitizer's, so leaks and bad accesses are still caught.

#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> deallocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    size = size == 0 ? align : (size + align - 1) / align * align;  // aligned_alloc wants a multiple
    for (;;) {
        if (void* p = std::aligned_alloc(align, size)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void Free(void* p) noexcept {
    if (p == nullptr) return;
    if (counting.load(std::memory_order_relaxed)) deallocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

// Counts the allocations and deallocations between its construction and Stop().
class MeasuredRegion {
public:
    MeasuredRegion() {
        allocations.store(0);
        deallocations.store(0);
        counting.store(true);
    }
    ~MeasuredRegion() { counting.store(false); }
    void Stop() { counting.store(false); }
    static long Allocations() { return allocations.load(); }
    static long Deallocations() { return deallocations.load(); }
};

}  // namespace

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
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }

namespace {

using falquin_test::NullHost;

void* volatile sink = nullptr;

TEST(AllocationCounter, SeesAnAllocationInsideTheRegionOnly) {
    {
        MeasuredRegion region;
        void* p = ::operator new(64);
        sink = p;
        ::operator delete(p);
        auto* q = new (std::align_val_t{64}) char[128];
        sink = q;
        ::operator delete[](q, std::align_val_t{64});
        region.Stop();
        EXPECT_EQ(MeasuredRegion::Allocations(), 2);
        EXPECT_EQ(MeasuredRegion::Deallocations(), 2);
    }
    {
        MeasuredRegion region;
        region.Stop();
        std::string outside(1000, 'x');  // after the region: not counted
        sink = outside.data();
        EXPECT_EQ(MeasuredRegion::Allocations(), 0);
    }
}

TEST(NoAllocation, StartingTheEngineAllocatesNothing) {
    NullHost host;
    long seeded = 0;
    long clocked = 0;
    {
        MeasuredRegion region;
        Game game(host, 12345);
        sink = &game;
        region.Stop();
        seeded = MeasuredRegion::Allocations();
    }
    {
        MeasuredRegion region;
        Game game(host);
        sink = &game;
        region.Stop();
        clocked = MeasuredRegion::Allocations();
    }
    EXPECT_EQ(seeded, 0);
    EXPECT_EQ(clocked, 0);
}

TEST(NoAllocation, ALongSeededGameOfTicksAndCommandsAllocatesNothing) {
    NullHost host;
    Game game(host, 20240601u);  // start-up, before the region
    std::mt19937 player(7u);
    long steps = 0;
    long landings = 0;
    long newFigures = 0;
    long gameOvers = 0;
    long resets = 0;
    {
        MeasuredRegion region;
        for (; steps < 300000; ++steps) {
            const bool inPlay = game.State().FigureInPlay;
            const std::int32_t score = game.State().Score;
            const std::uint32_t roll = player() % 1000;
            if (roll < 1) {
                game.ResetGame();
                ++resets;
            } else if (roll < 450) {
                game.Tick();
                if (inPlay && !game.State().FigureInPlay) ++landings;
                if (!inPlay) {
                    ++newFigures;
                    if (score > 0 && game.State().Score == 0) ++gameOvers;
                }
            } else {
                switch (player() % 5) {
                    case 0: game.MoveLeft(); break;
                    case 1: game.MoveRight(); break;
                    case 2: game.TurnFigure(); break;
                    case 3: game.StepDown(); break;
                    default: game.DropFigure(); break;
                }
            }
        }
        region.Stop();
    }
    EXPECT_EQ(MeasuredRegion::Allocations(), 0);
    EXPECT_EQ(MeasuredRegion::Deallocations(), 0);
    // The measured game went through everything a game does.
    EXPECT_GT(landings, 1000);
    EXPECT_GT(newFigures, 1000);
    EXPECT_GT(gameOvers, 10);
    EXPECT_GT(resets, 10);
}

}  // namespace
