// The window model allocates nothing after start-up: a long seeded session of ticks,
// keys, clicks and modal answers runs inside a region that counts every operator new.
// The replacement of the global operator new and delete follows the engine's allocation
// test; replacing them affects the whole binary, so this is an executable of its own, and
// nothing inside the region uses GoogleTest's assertions.

#include "CellPainter.h"
#include "Layout.h"
#include "WindowFrontEnd.h"
#include "WindowModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size, std::size_t align = 0) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    if (align < sizeof(void*)) align = 0;
    for (;;) {
        void* p = align == 0 ? std::malloc(size) : std::aligned_alloc(align, (size + align - 1) / align * align);
        if (p != nullptr) return p;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* AllocateNoThrow(std::size_t size, std::size_t align = 0) noexcept {
    try {
        return Allocate(size, align);
    } catch (...) {
        return nullptr;
    }
}

std::size_t Align(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t a) { return Allocate(size, Align(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return Allocate(size, Align(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, Align(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(size, Align(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// A front end that shows nothing and answers no modal window itself: the session below
// answers them later, as a page does. It counts what it is asked, without allocating.
struct CountingFrontEnd final : WindowFrontEnd {
    long notices{};
    long drawn{};
    long readouts{};
    void ShowEnabled(const ButtonsEnabled&) override {}
    void SetTimerRunning(bool) override {}
    void SetTimerInterval(std::uint16_t) override {}
    void SetReadout(Readout, std::string_view) override { ++readouts; }
    void AskClose() override {}
    void ShowGameOverNotice() override { ++notices; }
    void ShowHelp() override {}
    void EndProgram() override {}
    void ShowDrawn(PixelRect, PixelRect) override { ++drawn; }
};

void* volatile sink = nullptr;

TEST(AllocationCounter, SeesAnAllocationInsideTheRegion) {
    allocations = 0;
    counting = true;
    void* p = ::operator new(64);
    sink = p;
    counting = false;
    ::operator delete(p);
    EXPECT_EQ(allocations.load(), 1);
}

TEST(NoAllocation, ALongSessionOfTheWindowModelAllocatesNothing) {
    CountingFrontEnd frontEnd;
    CellPainter painter;
    const WindowLayout& layout = MainWindowLayout;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    WindowModel model(frontEnd, painter, 20240601u);  // start-up, before the region
    std::mt19937 player(11u);
    allocations = 0;
    counting = true;
    for (long step = 0; step < 300000; ++step) {
        const std::uint32_t roll = player() % 100;
        if (roll < 45) {
            model.Timer1Timer();
        } else if (roll < 85) {
            constexpr std::uint16_t keys[] = {32, 37, 38, 39, 40, 36};
            model.FormKeyDown(keys[player() % 6]);
        } else if (roll < 97) {
            model.Click(static_cast<Button>(player() % ButtonCount));
        } else if (roll < 98) {
            model.FormPaint();
        } else {
            model.CloseAnswered(false);
            model.HelpClosed();
        }
        model.GameOverClosed();
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // The session went through what a session does.
    EXPECT_GT(frontEnd.notices, 10);
    EXPECT_GT(frontEnd.readouts, 100);
    EXPECT_GT(frontEnd.drawn, 10000);
}

}  // namespace
