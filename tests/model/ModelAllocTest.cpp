// The window model allocates nothing after start-up: a long seeded session of ticks,
// keys, clicks and modal answers runs inside a region that counts every operator new and
// delete (AllocationCounter.h).

#include "AllocationCounter.h"
#include "CellPainter.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "WindowFrontEnd.h"
#include "WindowModel.h"
#include "WindowPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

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

// The counter is linked into this executable: otherwise the session below would pass
// without anything counting.
TEST(AllocationCounter, SeesAnAllocationInsideTheRegion) {
    MeasuredRegion region;
    void* p = ::operator new(64);
    sink = p;
    ::operator delete(p);
    region.Stop();
    EXPECT_EQ(MeasuredRegion::Allocations(), 1);
}

TEST(NoAllocation, ALongSessionOfTheWindowModelAllocatesNothing) {
    CountingFrontEnd frontEnd;
    CellPainter painter;
    const WindowLayout& layout = MainWindowLayout;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    WindowModel model(frontEnd, painter, 20240601u);  // start-up, before the region
    std::mt19937 player(11u);
    MeasuredRegion region;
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
    region.Stop();
    EXPECT_EQ(MeasuredRegion::Allocations(), 0);
    // The session went through what a session does.
    EXPECT_GT(frontEnd.notices, 10);
    EXPECT_GT(frontEnd.readouts, 100);
    EXPECT_GT(frontEnd.drawn, 10000);
}

// The window's painter reads its pictures once, when it is made: painting either window
// and every button in every look allocates nothing after that.
TEST(NoAllocation, PaintingTheWindowsAndTheirButtonsAllocatesNothing) {
    const WindowPainter painter;  // start-up, before the region
    PixelBuffer main;
    PixelBuffer help;
    main.Allocate(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight, PixelFormat::Rgba8888);
    help.Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    MeasuredRegion region;
    for (ButtonLook look : ValuesOf<ButtonLook>()) {
        painter.PaintMainWindow(main, {});
        for (Button button : ValuesOf<Button>()) painter.PaintButton(main, button, look);
        painter.PaintHelpWindow(help, look);
        painter.PaintHelpCancel(help, look);
    }
    region.Stop();
    EXPECT_EQ(MeasuredRegion::Allocations(), 0);
}

}  // namespace
