// The layout tables' own test: the sizes, places, names and texts the windows are made
// of, written out once. Every other test reads them from the tables.

#include "HelpLayout.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// One row of the place table: a control and the rectangle the layout must give for it, as left,
// top, width and height in pixels. Each row runs as a test of its own, so one misplaced control
// fails without hiding the others.
struct PlaceCase {
    Control control;
    PixelRect place;  // a width and height of 0: a label, sized to fit its text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlaceCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << NameOf(c.control); }

class MainWindowPlaces : public ::testing::TestWithParam<PlaceCase> {};

// The whole rectangle is compared, so a label that gained a fixed size would fail here even if its
// corner stayed put.
TEST_P(MainWindowPlaces, EachControlStandsWhereTheWindowHasIt) {
    EXPECT_EQ(MainWindowLayout.Place(GetParam().control), GetParam().place);
}

// The generator at the end makes the control's name the test's suffix, which GoogleTest requires
// to be unique, so a control can have one row at most. The arrow-like group stands on a grid of 22
// pixels, 21 for the button and 1 for the gap: 154, 176 and 198 across, and 126 then 148 down.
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
    // The preview's corner lies 4 pixels inside Bevel4 both ways, 167 + 4 = 171 and 96 + 4 = 100,
    // so the frame and this point have to move together. The outer parentheses keep the macro from
    // splitting its arguments at the comma between the braces.
    EXPECT_EQ(MainWindowLayout.PreviewTopLeft, (PixelPoint{171, 100}));
    EXPECT_EQ(MainWindowLayout.HeadingHeight, 12);
    EXPECT_EQ(WindowFontFamily, "Liberation Sans");
    EXPECT_EQ(WindowFontHeight, 11);
}

// The buttons by what they do, with the names the window keeps for them.
TEST(MainWindowNames, ButtonsReadoutsAndHeadingsHaveTheirControls) {
    const std::pair<Button, std::string_view> buttons[]{
        {Button::MoveLeft, "SpeedButton1"}, {Button::Rotate, "SpeedButton2"},
        {Button::MoveRight, "SpeedButton3"}, {Button::Put, "SpeedButton4"},
        {Button::Start, "SpeedButton5"},    {Button::Pause, "SpeedButton6"},
        {Button::Reset, "SpeedButton7"},    {Button::Close, "SpeedButton8"},
        {Button::Help, "SpeedButton9"},
    };
    for (const auto& [button, name] : buttons) {
        EXPECT_EQ(NameOf(button), name);
        // Follows the link from button to control: one that led to a label or a frame would fail
        // here.
        EXPECT_EQ(KindOf(ControlOf(button)), ControlKind::Button) << name;
    }
    EXPECT_EQ(NameOf(Readout::Level), "Label3");
    EXPECT_EQ(NameOf(Readout::Score), "Label4");
    EXPECT_EQ(KindOf(Control::Label1), ControlKind::Heading);
    EXPECT_EQ(KindOf(Control::Label3), ControlKind::Readout);
    EXPECT_EQ(KindOf(Control::Bevel4), ControlKind::Frame);
    EXPECT_EQ(MainWindowName, "Form1");
    EXPECT_EQ(TimerName, "Timer1");

    // The set starts with the window's and the timer's names, so a control that repeats one of
    // those is caught as well as two controls sharing a name. The second member of insert's result
    // is false for a name already present.
    std::set<std::string_view> names{MainWindowName, TimerName};
    for (const NamedControl& row : ControlNames) EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
}

TEST(MainWindowTexts, TitleHeadingsFacesAndBoxes) {
    EXPECT_EQ(WindowTitle, "Falquin");
    EXPECT_EQ(LevelHeading, "Level");
    EXPECT_EQ(ScoreHeading, "Score");
    EXPECT_EQ(ReadoutNames[IndexOf(Readout::Level)], LevelHeading);
    EXPECT_EQ(ReadoutNames[IndexOf(Readout::Score)], ScoreHeading);
    // Compared byte for byte, so the encoding of this file and both question marks count.
    EXPECT_EQ(CloseQuestion, "프로그램을 끝내시겠습니까??");
    EXPECT_EQ(GameOverNotice, "Glass is full... Game over!");
    // Caption and hint, looked up by IndexOf(button) below. The rows must therefore follow the
    // order of the enumeration, and a new button needs a row at its own index.
    const std::pair<std::string_view, std::string_view> faces[]{
        {"", "Move left"},         {"", "Rotate"},           {"", "Move right"},
        {"", "Put"},               {"&Start", "Start game"}, {"&Pause", "Pause game"},
        {"&Reset", "Reset game"},  {"&Close", "Exit program"}, {"&Help", "Show help"},
    };
    for (Button button : ValuesOf<Button>()) {
        EXPECT_EQ(FaceOf(button).Caption, faces[IndexOf(button)].first) << NameOf(button);
        EXPECT_EQ(FaceOf(button).Hint, faces[IndexOf(button)].second) << NameOf(button);
    }
    EXPECT_FALSE(FaceOf(Button::Pause).Picture.has_value());
    EXPECT_FALSE(FaceOf(Button::Reset).Picture.has_value());
    // Picture is an optional: comparing it with a plain Glyph is false when it is empty, so no
    // has_value check is needed first.
    EXPECT_EQ(FaceOf(Button::Start).Picture, Glyph::Start);
}

// The state table: the timer, then the buttons from SpeedButton1 to SpeedButton9.
TEST(StateTable, TimerAndEnabledButtonsOfEachState) {
    // Puts a whole row of the table into one string, so a single comparison covers the timer and
    // the nine buttons, and a failure shows both rows in full.
    const auto text = [](WindowState state) {
        std::string shown = ControlsOf(state).TimerRunning ? "on " : "off ";
        for (bool on : ControlsOf(state).Enabled) shown += on ? '1' : '0';
        return shown;
    };
    // Digits 5, 8 and 9 are set: Start, Close and Help.
    EXPECT_EQ(text(WindowState::Idle), "off 000010011");
    // The one 0 is digit 5: Start is off while a game runs.
    EXPECT_EQ(text(WindowState::Running), "on 111101111");
    // Digits 6, 8 and 9 are set. Pause stays enabled because the same button resumes the game.
    EXPECT_EQ(text(WindowState::Paused), "off 000001011");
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
    // Compared with HelpItems index by index, so the order counts as well as the content. A key
    // name and its description share a top: "Left Arrow" and "move figure left" both stand at 8,
    // one at 60 and the other at 189 across.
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
        {"BitBtn1", HelpKind::CancelButton, {104, 98, 69, 23}, ""},
    };
    // Has to be fatal: the loop runs to HelpItems.size() and would read past the end of rows if
    // that table were longer.
    ASSERT_EQ(HelpItems.size(), std::size(rows));
    for (std::size_t i = 0; i < HelpItems.size(); ++i) {
        EXPECT_EQ(HelpItems[i].Name, rows[i].name);
        EXPECT_EQ(HelpItems[i].Kind, rows[i].kind) << rows[i].name;
        EXPECT_EQ(HelpItems[i].Place, rows[i].place) << rows[i].name;
        // TextOf takes the item's index, not the item. Frames, the picture and the button give an
        // empty text; the button's caption is held in HelpCancelFace, checked below.
        EXPECT_EQ(TextOf(i), rows[i].text) << rows[i].name;
    }
    EXPECT_EQ(HelpCancelFace.Caption, "&Cancel");
    EXPECT_EQ(HelpCancelFace.Hint, "Close help");
}

}  // namespace
