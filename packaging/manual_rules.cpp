// Writes the manual page from its template with the game's rules filled in from the
// engine's tables, so that the page says what the game does whatever the tables hold.
//
//   falquin_manual_rules TEMPLATE OUTPUT
//
// copies TEMPLATE to OUTPUT, putting in place of each line `.\" rules: NAME` the sentences
// NAME stands for: points (by shape), levels (the score's thresholds), intervals (the fall
// interval at each level and at start-up), kept-speed (what a new game starts with) and
// access-key CAPTION (the key, typed with Alt, of the button with that caption).

#include "Game.h"
#include "Layout.h"
#include "ShapeTable.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The letter each shape is called by, by kind.
constexpr std::string_view ShapeNames = "TLJZSIO";
static_assert(ShapeNames.size() == KindCount, "every shape has a name");

constexpr std::string_view Marker = ".\\\" rules: ";

int TopLevel() { return Game::LevelThresholds.back().Level; }

int IntervalAt(int level) { return Game::TickInterval(static_cast<std::uint8_t>(level)); }

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// "10 points for the T, 15 for the I, ... 30 for the L and the J.": shapes of equal
// points together, the fewest points first.
std::string PointsText() {
    std::map<int, std::vector<std::string>> shapesByPoints;
    for (int kind = 0; kind < KindCount; ++kind)
        shapesByPoints[Game::LandingPoints(static_cast<std::uint8_t>(kind))].push_back(
            std::string("the ") + ShapeNames[static_cast<std::size_t>(kind)]);
    std::vector<std::string> groups;
    for (const auto& [points, shapes] : shapesByPoints)
        groups.push_back(std::to_string(points) + (groups.empty() ? " points" : "") + " for " + Listed(shapes));
    std::string text;
    for (const std::string& group : groups) text += (text.empty() ? "" : ", ") + group;
    return text + ".\n";
}

std::string LevelsText() {
    std::vector<std::string> steps;
    for (const Game::LevelThreshold& threshold : Game::LevelThresholds)
        steps.push_back("more than " + std::to_string(threshold.Above) + (steps.empty() ? " points gives" : "") +
                        " level " + std::to_string(threshold.Level));
    return "The score raises the level from 1 to " + std::to_string(TopLevel()) + ": a landing with " +
           Listed(steps) + ".\n";
}

// The step between levels when every level is faster than the one before by the same
// amount, or 0.
int EvenStep() {
    const int step = IntervalAt(1) - IntervalAt(2);
    if (TopLevel() < 2 || step <= 0) return 0;
    for (int level = 2; level <= TopLevel(); ++level)
        if (IntervalAt(level - 1) - IntervalAt(level) != step) return 0;
    return step;
}

std::string IntervalsText() {
    std::ostringstream text;
    text << "A figure falls one row every " << IntervalAt(1) << " milliseconds at level 1";
    if (const int step = EvenStep(); step > 0) {
        text << ", and " << step << " milliseconds faster at each level after that, down to " << IntervalAt(TopLevel())
             << " milliseconds at level " << TopLevel();
    } else {
        std::vector<std::string> others;
        for (int level = 2; level <= TopLevel(); ++level)
            others.push_back(std::to_string(IntervalAt(level)) + " at level " + std::to_string(level));
        if (!others.empty()) text << (others.size() == 1 ? " and " : ", ") << Listed(others);
    }
    text << ";\nthe very first figure after the program starts falls every " << Game::StartInterval
         << " milliseconds.\n";
    return text.str();
}

std::string KeptSpeedText() {
    return "A new game keeps the speed of the last one until its first figure lands: after\na game over at level " +
           std::to_string(TopLevel()) + ", the first figure falls every " + std::to_string(IntervalAt(TopLevel())) +
           " milliseconds.\n";
}

// The button's caption as the window shows it, without the mark before its access key.
std::string ShownCaption(Button button) {
    std::string caption(FaceOf(button).Caption);
    std::erase(caption, '&');
    return caption;
}

// ".B Alt+S" for the button captioned "Start", or "" when no button with an access key
// has that caption.
std::string AccessKeyText(std::string_view caption) {
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        const auto button = static_cast<Button>(i);
        const char letter = AccessKeyOf(button);
        if (letter != 0 && ShownCaption(button) == caption)
            return std::string(".B Alt+") + static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) + "\n";
    }
    return {};
}

// The sentences a marker stands for, or "" for a name it does not know.
std::string Rules(std::string_view name) {
    constexpr std::string_view AccessKey = "access-key ";
    if (name.starts_with(AccessKey)) return AccessKeyText(name.substr(AccessKey.size()));
    if (name == "points") return PointsText();
    if (name == "levels") return LevelsText();
    if (name == "intervals") return IntervalsText();
    if (name == "kept-speed") return KeptSpeedText();
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: falquin_manual_rules TEMPLATE OUTPUT\n");
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "falquin_manual_rules: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream page;
    for (std::string line; std::getline(in, line);) {
        if (!std::string_view(line).starts_with(Marker)) {
            page << line << '\n';
            continue;
        }
        const std::string rules = Rules(std::string_view(line).substr(Marker.size()));
        if (rules.empty()) {
            std::fprintf(stderr, "falquin_manual_rules: no rules are called \"%s\"\n", line.c_str() + Marker.size());
            return 1;
        }
        page << rules;
    }
    std::ofstream out(argv[2]);
    out << page.str();
    if (!out.flush()) {
        std::fprintf(stderr, "falquin_manual_rules: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
