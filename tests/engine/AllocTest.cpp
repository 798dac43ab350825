// The engine allocates nothing after start-up: a long seeded game runs inside a region
// that counts every operator new and delete (AllocationCounter.h).

#include "AllocationCounter.h"
#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <random>
#include <string>

namespace {

using falquin_test::NullHost;

// Storing a pointer here makes it observable, so the compiler cannot leave out a new and delete
// pair that nothing else uses.
void* volatile sink = nullptr;

TEST(AllocationCounter, SeesAnAllocationInsideTheRegionOnly) {
    {
        MeasuredRegion region;
        void* p = ::operator new(64);
        sink = p;
        ::operator delete(p);
        // Over-aligned new and delete go through overloads of their own, so this pair checks that
        // they are counted too: 1 plain and 1 aligned make the 2 expected below.
        auto* q = new (std::align_val_t{64}) char[128];
        sink = q;
        ::operator delete[](q, std::align_val_t{64});
        // Stopped before the checks, whose own allocations must not count; the totals stay
        // readable afterwards.
        region.Stop();
        EXPECT_EQ(MeasuredRegion::Allocations(), 2);
        EXPECT_EQ(MeasuredRegion::Deallocations(), 2);
    }
    {
        MeasuredRegion region;
        region.Stop();
        // 1000 characters are too long for the string's internal buffer, so this does allocate.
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
            // Taken before the step, because Tick and ResetGame can change them and the counts
            // below come from comparing before with after.
            const bool inPlay = game.State().FigureInPlay;
            const std::int32_t score = game.State().Score;
            // Of 1000 rolls, 1 resets, 449 tick and 550 give a command, so 300000 steps hold about
            // 300 resets.
            const std::uint32_t roll = player() % 1000;
            if (roll < 1) {
                game.ResetGame();
                ++resets;
            } else if (roll < 450) {
                game.Tick();
                if (inPlay && !game.State().FigureInPlay) ++landings;
                if (!inPlay) {
                    ++newFigures;
                    // A tick without a figure in play tries to bring in the next one; if it cannot
                    // enter, the game ends and the score falls from above 0 to 0. Resets have a
                    // branch of their own and are not mistaken for this.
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
