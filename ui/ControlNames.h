#pragma once

#include "HelpLayout.h"
#include "Layout.h"

#include <QString>

#include <string_view>

// The model's names of the windows and their controls as Qt object names: the windows
// name their controls with these, and tests and probes find them by them.
inline QString ObjectName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}
inline QString ObjectName(Control control) { return ObjectName(NameOf(control)); }
inline QString ObjectName(Button button) { return ObjectName(NameOf(button)); }
inline QString ObjectName(Readout readout) { return ObjectName(NameOf(readout)); }
