#pragma once

#include <QString>

// The main window's buttons and read-outs by what they do, for whatever finds them from
// outside the window (the tests, the probes). The window keeps the control names of its
// design, SpeedButton1 to SpeedButton9 and Label1 to Label4; these say which is which.
enum class WindowButton { MoveLeft = 1, Rotate, MoveRight, Put, Start, Pause, Reset, Close, Help };
enum class WindowLabel { LevelCaption = 1, ScoreCaption, Level, Score };

inline QString ObjectName(WindowButton control) {
    return QStringLiteral("SpeedButton%1").arg(static_cast<int>(control));
}
inline QString ObjectName(WindowLabel readOut) {
    return QStringLiteral("Label%1").arg(static_cast<int>(readOut));
}
