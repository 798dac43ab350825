// The layout tables' own test: the sizes, places, names and texts the windows are made
// of, written out once. Every other test reads them from the tables.

#include "HelpLayout.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

// Compares the layout tables with expected values typed out a second time, so a changed table
// entry fails here until its copy is changed too. The main window's rectangles go through a
// parameterised suite, one test for each control, while buttons and help items are walked in loops
// that name the row in a failure. The state table is flattened into short strings, which makes a
// whole row readable in one comparison. The rule functions run on invented rows instead, and their
// expected results are row indexes, with the row count 3 standing for no offender.
struct PlaceCase {
    Control control;
    PixelRect place;  // a width and height of 0: a label, sized to fit its text
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PlaceCase. It makes a failing case print its control's name instead of the raw bytes of the
// struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << NameOf(c.control); }

class MainWindowPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MainWindowPlaces, EachControlStandsWhereTheWindowHasIt) {
    EXPECT_EQ(MainWindowLayout.Place(GetParam().control), GetParam().place);
}

// The rectangles read left, top, width, height, and the last pixel is start + size - 1. Bevel4
// thus covers rows 96 to 126, and the three buttons at top 126 share its bottom row. The generator
// at the end turns control names into test names, so they must be unique within the suite and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layout, MainWindowPlaces,
    ::testing::Values(PlaceCase{Control::Bevel3, {1, 2, 148, 330}},
                      PlaceCase{Control::SpeedButton5, {156, 4, 62, 20}},
                      PlaceCase{Control::SpeedButton6, {156, 26, 62, 21}},
                      PlaceCase{Control::SpeedButton7, {156, 49, 62, 20}},
                      PlaceCase{Control::SpeedButton9, {156, 72, 62, 20}},
                      PlaceCase{Control::Bevel4, {167, 96, 44, 31}},
                      PlaceCase{Control::SpeedButton1, {154, 126, 21, 21}},
                      PlaceCase{Control::SpeedButton2, {176, 126, 21, 21}},
                      PlaceCase{Control::SpeedButton3, {198, 126, 21, 21}},
                      PlaceCase{Control::SpeedButton4, {176, 148, 21, 21}},
                      PlaceCase{Control::Bevel1, {156, 185, 62, 18}},
                      PlaceCase{Control::Bevel2, {156, 220, 62, 17}},
                      PlaceCase{Control::SpeedButton8, {156, 247, 62, 21}},
                      PlaceCase{Control::Label1, {156, 171, 0, 0}},
                      PlaceCase{Control::Label3, {160, 188, 0, 0}},
                      PlaceCase{Control::Label2, {156, 206, 0, 0}},
                      PlaceCase{Control::Label4, {160, 223, 0, 0}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(NameOf(info.param.control)); });

TEST(MainWindowLayout, ClientAreaPreviewFontAndHeadings) {
    EXPECT_EQ(MainWindowLayout.ClientWidth, 222);
    EXPECT_EQ(MainWindowLayout.ClientHeight, 338);
    // The preview starts 4 pixels in and 4 down from the corner of Bevel4, (167, 96), so moving
    // that frame means moving this point too. The parentheses keep the comma inside the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(MainWindowLayout.PreviewTopLeft, (PixelPoint{171, 100}));
    EXPECT_EQ(MainWindowLayout.HeadingHeight, 12);
    EXPECT_EQ(WindowFontFamily, "Liberation Sans");
    EXPECT_EQ(WindowFontHeight, 11);
}

// Every button by what it does, with the name the window keeps for it, its face, its
// access key and the command it runs.
TEST(MainWindowButtons, NameFaceAccessKeyAndCommand) {
    // An empty caption goes with a button that shows only a picture, and nullopt with one that
    // shows only text. The access key is the lower-case form of the letter after the & in the
    // caption, and 0 where there is no caption.
    struct ButtonCase {
        Button button;
        std::string_view name, caption, hint;
        std::optional<Glyph> picture;
        char accessKey;
        ButtonCommand does;
    };
    const ButtonCase cases[]{
        {Button::MoveLeft, "SpeedButton1", "", "Move left", Glyph::Left, 0, ButtonCommand::MoveLeft},
        {Button::Rotate, "SpeedButton2", "", "Rotate", Glyph::Rotate, 0, ButtonCommand::Rotate},
        {Button::MoveRight, "SpeedButton3", "", "Move right", Glyph::Right, 0, ButtonCommand::MoveRight},
        {Button::Put, "SpeedButton4", "", "Put", Glyph::Down, 0, ButtonCommand::StepDown},
        {Button::Start, "SpeedButton5", "&Start", "Start game", Glyph::Start, 's', ButtonCommand::Start},
        {Button::Pause, "SpeedButton6", "&Pause", "Pause game", std::nullopt, 'p', ButtonCommand::PauseOrGoOn},
        {Button::Reset, "SpeedButton7", "&Reset", "Reset game", std::nullopt, 'r', ButtonCommand::Reset},
        {Button::Close, "SpeedButton8", "&Close", "Exit program", Glyph::Close, 'c', ButtonCommand::AskClose},
        {Button::Help, "SpeedButton9", "&Help", "Show help", Glyph::Help, 'h', ButtonCommand::ShowHelp},
    };
    // The loop below visits only the rows written above, so a button added to the enum without a
    // row would otherwise go untested.
    EXPECT_EQ(std::size(cases), ButtonCount) << "each button has its case here";
    for (const ButtonCase& c : cases) {
        // The EXPECT checks carry on after a failure, so the trace is what ties each message to
        // its button.
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(NameOf(c.button), c.name);
        EXPECT_EQ(KindOf(ControlOf(c.button)), ControlKind::Button);
        EXPECT_EQ(FaceOf(c.button).Caption, c.caption);
        EXPECT_EQ(FaceOf(c.button).Hint, c.hint);
        EXPECT_EQ(FaceOf(c.button).Picture, c.picture);
        EXPECT_EQ(AccessKeyOf(c.button), c.accessKey);
        EXPECT_EQ(RowOf(c.button).Does, c.does);
    }
}

TEST(MainWindowNames, ReadoutsHeadingsFramesAndTheWindow) {
    EXPECT_EQ(NameOf(Readout::Level), "Label3");
    EXPECT_EQ(NameOf(Readout::Score), "Label4");
    // The label numbers do not pair up in sequence: Label1 heads the level shown in Label3, and
    // Label2 heads the score shown in Label4.
    EXPECT_EQ(HeadingOf(Readout::Level), Control::Label1);
    EXPECT_EQ(HeadingOf(Readout::Score), Control::Label2);
    EXPECT_EQ(KindOf(Control::Label1), ControlKind::Heading);
    EXPECT_EQ(KindOf(Control::Label3), ControlKind::Readout);
    EXPECT_EQ(KindOf(Control::Bevel4), ControlKind::Frame);
    EXPECT_EQ(MainWindowName, "Form1");
    EXPECT_EQ(TimerName, "Timer1");

    // The set starts with the window's and the timer's names, so a control that reuses either is
    // caught as well as two controls that share one. The insert reports false in second when the
    // name is already there.
    std::set<std::string_view> names{MainWindowName, TimerName};
    for (const ControlRow& row : MainControls) EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
}

TEST(MainWindowTexts, TitleHeadingsAndBoxes) {
    EXPECT_EQ(WindowTitle, "Falquin");
    EXPECT_EQ(ReadoutName(Readout::Level), "Level");
    EXPECT_EQ(ReadoutName(Readout::Score), "Score");
    // The comparison is byte by byte, so the Korean text here must keep the same encoding as the
    // table's, and both question marks count.
    EXPECT_EQ(CloseQuestion, "프로그램을 끝내시겠습니까??");
    EXPECT_EQ(GameOverNotice, "Glass is full... Game over!");
    EXPECT_EQ(AnswerCaptions, (std::array<std::string_view, 2>{"&Yes", "&No"}));
}

// The state table: the timer, then the buttons in their order, SpeedButton1 to
// SpeedButton9.
TEST(StateTable, TimerAndEnabledButtonsOfEachState) {
    // Builds the timer word and then one digit per button, so the position of a digit is the
    // number of its SpeedButton.
    const auto text = [](WindowState state) {
        std::string shown = ControlsOf(state).TimerRunning ? "on " : "off ";
        for (bool on : ControlsOf(state).Enabled) shown += on ? '1' : '0';
        return shown;
    };
    // The ones stand at places 5, 8 and 9, which are Start, Close and Help.
    EXPECT_EQ(text(WindowState::Idle), "off 000010011");
    // The only zero is at place 5: Start is disabled while a game runs.
    EXPECT_EQ(text(WindowState::Running), "on 111101111");
    // Place 6 is Pause, which also goes on with the game. Reset, at place 7, is disabled until
    // then.
    EXPECT_EQ(text(WindowState::Paused), "off 000001011");
}

// The rules the build holds every window's table to, on small layouts that break them.
TEST(LayoutRules, NameTheFirstRowThatBreaksThem) {
    const PixelRect glass{1, 1, 20, 20};
    const PixelRect frame{30, 1, 20, 10};
    // The flag in a Footprint marks a frame. Each of the three numbers is the index of the first
    // row that breaks that rule, or 3 when no row does.
    struct RuleCase {
        std::string_view what;
        std::array<Footprint, 3> rows;
        std::size_t offClient, overGlass, overlapping;
    };
    // The frame covers columns 30 to 49 and rows 1 to 10. A button may lie wholly inside it or
    // touch its bottom row 10, but one at columns 45 to 54 crosses its inside and is reported. The
    // label at (20, 20) sits on the last pixel of the glass, 1 + 20 - 1. The two buttons in the
    // last case share just the pixel (34, 5), and the later row is the one named.
    const RuleCase cases[]{
        {"apart", {{{glass, true}, {frame, true}, {{32, 3, 0, 0}, false}}}, 3, 3, 3},
        {"a button inside a frame", {{{glass, true}, {frame, true}, {{31, 2, 10, 5}, false}}}, 3, 3, 3},
        {"a button over a frame's bottom edge", {{{glass, true}, {frame, true}, {{31, 10, 10, 5}, false}}}, 3, 3, 3},
        {"a button across a frame's inside", {{{glass, true}, {frame, true}, {{45, 5, 10, 5}, false}}}, 3, 3, 2},
        {"a label on the glass's edge", {{{glass, true}, {frame, true}, {{20, 20, 0, 0}, false}}}, 3, 2, 3},
        {"a button past the client area", {{{glass, true}, {frame, true}, {{55, 1, 10, 5}, false}}}, 2, 3, 3},
        {"a frame past the client area", {{{glass, true}, {{30, 1, 40, 10}, true}, {{32, 3, 0, 0}, false}}}, 1, 3, 3},
        {"two buttons on one pixel", {{{glass, true}, {{30, 1, 5, 5}, false}, {{34, 5, 5, 5}, false}}}, 3, 3, 2},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        // The client area is 60 by 30, so the button that starts at 55 with width 10 ends at 65
        // and is off it. Row 0 is the glass in every case.
        EXPECT_EQ(FirstOffClient(c.rows, 60, 30), c.offClient);
        EXPECT_EQ(FirstOverGlass(c.rows, 0), c.overGlass);
        EXPECT_EQ(FirstOverlapping(c.rows), c.overlapping);
    }
}

TEST(HelpLayout, TheWindowAndEachControl) {
    EXPECT_EQ(HelpLayout.ClientWidth, 280);
    EXPECT_EQ(HelpLayout.ClientHeight, 125);
    EXPECT_EQ(HelpLayout.FirstFramePosition, (PixelPoint{319, 107}));
    EXPECT_EQ(HelpLayout.KeyNameHeight, 9);
    EXPECT_EQ(HelpWindowName, "FormHelp");
    EXPECT_EQ(HelpTitle, "Help");

    struct Row {
        std::string_view name;
        HelpKind kind;
        PixelRect place;
        std::string_view text;
    };
    // The rows are compared by index, so their order is part of what is checked. Each key name
    // shares its top with the description four rows further on: Label1 and Label5 both stand at 8.
    const Row rows[]{
        {"Label1", HelpKind::KeyName, {60, 8, 0, 0}, "Left Arrow"},
        {"Label2", HelpKind::KeyName, {60, 21, 0, 0}, "Right Arrow"},
        {"Label3", HelpKind::KeyName, {60, 34, 0, 0}, "Down Arrow or Space"},
        {"Label4", HelpKind::KeyName, {60, 48, 0, 0}, "Up Arrow"},
        {"Label5", HelpKind::Description, {189, 8, 0, 0}, "move figure left"},
        {"Label6", HelpKind::Description, {189, 21, 0, 0}, "move figure right"},
        {"Label7", HelpKind::Description, {189, 34, 0, 0}, "put figure"},
        {"Label8", HelpKind::Description, {189, 48, 0, 0}, "rotate figure"},
        {"Bevel1", HelpKind::LoweredFrame, {2, 2, 275, 64}, ""},
        {"Label9", HelpKind::Credit, {6, 69, 268, 17}, "Falquin: stack the figures, fill the rows"},
        {"Bevel2", HelpKind::LoweredFrame, {2, 69, 275, 23}, ""},
        {"Image1", HelpKind::Picture, {16, 20, 32, 32}, ""},
        {"Bevel3", HelpKind::RaisedFrame, {10, 13, 40, 41}, ""},
        {"BitBtn1", HelpKind::CancelButton, {104, 98, 69, 23}, "&Cancel"},
    };
    // This has to be an ASSERT: the loop indexes both arrays by the size of HelpItems and would
    // read past the end of rows if the table were longer.
    ASSERT_EQ(HelpItems.size(), std::size(rows));
    for (std::size_t i = 0; i < HelpItems.size(); ++i) {
        EXPECT_EQ(HelpItems[i].Name, rows[i].name);
        EXPECT_EQ(HelpItems[i].Kind, rows[i].kind) << rows[i].name;
        EXPECT_EQ(HelpItems[i].Place, rows[i].place) << rows[i].name;
        EXPECT_EQ(TextOf(i), rows[i].text) << rows[i].name;
    }
    EXPECT_EQ(HelpCancelFace.Caption, "&Cancel");
    EXPECT_EQ(HelpCancelFace.Hint, "Close help");
    EXPECT_EQ(HelpCancelFace.Picture, Glyph::Close);
}

}  // namespace
