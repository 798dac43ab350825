#pragma once

// Test support for the engine tests, beside the rules in GameRules.h: hosts that do
// nothing or record what the engine asks of the window, figures made to order, glass fixtures drawn as pictures, and printers so
// that a failing comparison shows the glass as a picture rather than 230 bytes.

#include "Figure.h"
#include "Game.h"
#include "GameHost.h"
#include "GameRules.h"
#include "Glass.h"
#include "GlassText.h"
#include "NullHost.h"
#include "ShapeTable.h"
#include "StateText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Printers, found by GoogleTest through argument-dependent lookup (the engine's types live
// in the global namespace). They allocate, so the allocation test never prints inside its
// measured region.
inline void PrintTo(const Glass& glass, std::ostream* os) { *os << "\n" << GlassToText(glass); }

namespace falquin_test {

// The figure's occupied cells as rows of '#' and '.', '/' between rows, trailing empty rows
// and columns left out: ".#./###" is the T as it enters.
inline std::string FigurePicture(const Figure& figure) {
    std::string picture;
    for (int r = 1; r <= figure.FigureHeight(); ++r) {
        if (r > 1) picture += '/';
        for (int c = 1; c <= figure.FigureWidth(); ++c)
            picture += figure.Cell(r, c) != EmptyCell ? '#' : '.';
    }
    return picture;
}

}  // namespace falquin_test

inline void PrintTo(const Figure& figure, std::ostream* os) {
    *os << "{kind " << int{figure.FigureKind} << ", colour " << int{figure.FigureColor}
        << ", turn " << int{figure.Turn} << ", col " << int{figure.FigureCol} << ", row "
        << int{figure.FigureRow} << (figure.InGlass ? ", in glass" : ", out of glass") << ", \""
        << falquin_test::FigurePicture(figure) << "\"}";
}

inline void PrintTo(const GameState& state, std::ostream* os) {
    *os << "\n" << falquin_test::StateText(state);
}

namespace falquin_test {

using ::NullHost;

// How RecordingHost writes down SetTickInterval(ms).
inline std::string IntervalCall(std::uint16_t ms) { return "SetTickInterval(" + std::to_string(ms) + ")"; }

// A host that writes down every call the engine makes, in order, as text:
// "GlassChanged", "InvalidateShown", "ShowGameOver", "EnterIdle", "EnableTimer(true)",
// "EnableTimer(false)", "SetTickInterval(609)". After Watch(game) every entry also says
// whether the glass was empty at that moment ("EnterIdle [glass not empty]"), so the
// order of the calls and of the emptying of the glass is one comparison of two lists.
// OnCall, when set, runs at every call (after recording it), e.g. to take a snapshot.
class RecordingHost final : public GameHost {
public:
    std::vector<std::string> calls;
    std::vector<std::uint16_t> intervals;  // every SetTickInterval argument, in order
    std::function<void(std::string_view call)> OnCall;

    void Watch(const Game& game) { watched_ = &game; }

    void Clear() { calls.clear(); }

    int Count(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls)
            if (c == call) ++n;
        return n;
    }

    // The interval the timer runs at now: the last one the engine set.
    std::uint16_t Interval() const { return intervals.empty() ? 0 : intervals.back(); }

    void GlassChanged() override { Record("GlassChanged"); }
    void InvalidateShown() override { Record("InvalidateShown"); }
    void ShowGameOver() override { Record("ShowGameOver"); }
    void EnterIdle() override { Record("EnterIdle"); }
    void EnableTimer(bool on) override { Record(on ? "EnableTimer(true)" : "EnableTimer(false)"); }
    void SetTickInterval(std::uint16_t ms) override {
        intervals.push_back(ms);
        Record(IntervalCall(ms));
    }

private:
    void Record(std::string call) {
        const std::string name = call;
        if (watched_ != nullptr) {
            bool empty = true;
            for (CellColor cell : watched_->State().Glass.Cells)
                if (cell != EmptyCell) empty = false;
            call += empty ? " [glass empty]" : " [glass not empty]";
        }
        calls.push_back(std::move(call));
        if (OnCall) OnCall(name);
    }

    const Game* watched_ = nullptr;
};

// The colour a test figure gets unless it says otherwise: never 1, so a cell holding 1
// would show that a template was copied without colouring it.
inline std::uint8_t DefaultColor(std::uint8_t kind) { return static_cast<std::uint8_t>(kind % 6 + 2); }

// A figure of `kind` at `turn` (built with BuildFigure), at the offsets given, not in the glass.
inline Figure MakeFigure(std::uint8_t kind, std::uint8_t turn, std::uint8_t col = Game::EntryCol,
                         std::uint8_t row = Game::EntryRow, std::uint8_t color = 0) {
    Figure figure;
    figure.FigureKind = kind;
    figure.Turn = turn;
    figure.FigureColor = color != 0 ? color : DefaultColor(kind);
    figure.BuildFigure();
    figure.FigureCol = col;
    figure.FigureRow = row;
    figure.InGlass = false;
    return figure;
}

// A glass from a picture (see GlassText.h: rows of '.' and colour digits, standing on the
// floor, text after the tenth cell ignored). A picture that does not read is a test failure.
inline Glass GlassOf(std::string_view picture) {
    Glass glass{};
    if (!GlassFromText(picture, glass)) ADD_FAILURE() << "glass picture does not read:\n" << picture;
    return glass;
}

// Writes the figure's cells into the glass, without any test, and marks it in the glass:
// how a fixture puts the figure in play. A cell that is not free is a test failure.
inline void Stamp(Glass& glass, Figure& figure) {
    ForEachFigureCell(figure, [&](int r, int c, CellColor color) {
        if (!InGlassBounds(r, c)) {
            ADD_FAILURE() << "fixture figure outside the glass at (" << r << ", " << c << ")";
            return;
        }
        if (glass.Cell(r, c) != EmptyCell)
            ADD_FAILURE() << "fixture figure over a settled cell at (" << r << ", " << c << ")";
        glass.Cell(r, c) = color;
    });
    figure.InGlass = true;
}

// A game state with the settled cells of `picture` and, when given, a falling figure
// stamped into the glass (in play, in the glass). Level 1, score 0; the next figure is
// kind `nextKind` in colour `nextColor`.
inline GameState StateWith(std::string_view picture, const Figure* falling = nullptr,
                           std::uint8_t nextKind = 6, std::uint8_t nextColor = 4) {
    GameState state;
    state.Glass = GlassOf(picture);
    state.NextKind = nextKind;
    state.NextColor = nextColor;
    state.Level = 1;
    state.Score = 0;
    if (falling != nullptr) {
        state.Figure = *falling;
        Stamp(state.Glass, state.Figure);
        state.FigureInPlay = true;
    }
    return state;
}

// Side-by-side picture of two glasses, differing rows marked, for failure messages.
inline std::string SideBySide(const Glass& expected, const Glass& actual) {
    std::istringstream e(GlassToText(expected));
    std::istringstream a(GlassToText(actual));
    std::ostringstream out;
    out << "row  expected     actual\n";
    std::string le;
    std::string la;
    for (int r = 1; std::getline(e, le) && std::getline(a, la); ++r) {
        out << (r < 10 ? " " : "") << r << "   " << le << "   " << la << (le != la ? "   <--" : "") << "\n";
    }
    return out.str();
}

// EXPECT_TRUE(GlassIs(glass, picture)): the whole glass equals the picture (standing on the floor).
inline ::testing::AssertionResult GlassIs(const Glass& actual, std::string_view picture) {
    const Glass expected = GlassOf(picture);
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the glass differs from the picture:\n"
                                         << SideBySide(expected, actual);
}

inline ::testing::AssertionResult GlassIs(const Glass& actual, const Glass& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the glass differs:\n" << SideBySide(expected, actual);
}

// A game with a recording host and a fixed seed; the start-up call is already forgotten.
struct Rig {
    explicit Rig(std::uint32_t seed = 1) : game(host, seed) { host.Clear(); }
    explicit Rig(const GameState& state, std::uint32_t seed = 1) : game(host, seed) {
        game.SetState(state);
        host.Clear();
    }
    const GameState& State() const { return game.State(); }

    RecordingHost host;
    Game game;
};

}  // namespace falquin_test
