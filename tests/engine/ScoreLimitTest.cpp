// The score at the top of its range: every way of scoring stops at the largest value the
// score holds, and the level stays 7. Under the sanitizer build an overflow here would
// stop the test.

#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

using falquin_test::MakeFigure;
using falquin_test::Rig;
using falquin_test::StateWith;

constexpr std::int32_t Top = std::numeric_limits<std::int32_t>::max();

enum class Scoring { Landing, StepDown, Drop };

struct ScoreCase {
    const char* name;
    Scoring scoring;
    std::int32_t before;
    std::int32_t after;
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// A T (10 points) resting on the floor, in play: the next tick lands it; a step down or a
// drop is refused and still scores 5.
GameState TResting(std::int32_t score) {
    const Figure resting = MakeFigure(0, 3, 0, GlassRows - 2);
    GameState state = StateWith("", &resting);
    state.Score = score;
    state.Level = 1;
    return state;
}

class ScoreLimit : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreLimit, StopsAtTheTopAndTheLevelIsSeven) {
    const ScoreCase& c = GetParam();
    Rig rig(TResting(c.before));
    switch (c.scoring) {
    case Scoring::Landing:
        rig.game.Tick();
        ASSERT_FALSE(rig.State().FigureInPlay) << "the tick should have landed the T";
        EXPECT_EQ(rig.State().Level, 7);
        break;
    case Scoring::StepDown: rig.game.StepDown(); break;
    case Scoring::Drop: rig.game.DropFigure(); break;
    }
    EXPECT_EQ(rig.State().Score, c.after);
}

INSTANTIATE_TEST_SUITE_P(NearTheTop, ScoreLimit, ::testing::Values(
    ScoreCase{"LandingJustBelow", Scoring::Landing, Top - 11, Top - 1},
    ScoreCase{"LandingOntoTheTop", Scoring::Landing, Top - 10, Top},
    ScoreCase{"LandingPastTheTop", Scoring::Landing, Top - 9, Top},
    ScoreCase{"LandingAtTheTop", Scoring::Landing, Top, Top},
    ScoreCase{"StepDownPastTheTop", Scoring::StepDown, Top - 4, Top},
    ScoreCase{"StepDownAtTheTop", Scoring::StepDown, Top, Top},
    ScoreCase{"DropPastTheTop", Scoring::Drop, Top - 1, Top},
    ScoreCase{"DropAtTheTop", Scoring::Drop, Top, Top}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
