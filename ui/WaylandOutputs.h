#pragma once

#include <QSize>
#include <QString>

#include <vector>

// The Wayland outputs as the compositor gives them, read over the application's own
// connection on a queue of its own: their current modes in the output's pixels, which Qt
// does not tell once it has an output's logical size. Empty on any other platform.
struct WaylandOutput {
    QString name;   // empty where the compositor names no output
    QSize mode;     // the current mode, turned as the output is
};
std::vector<WaylandOutput> WaylandOutputs();

// The scale at which a compositor shows an output whose current mode is `mode` in a
// logical size of `logical`: a fraction where it scales clients' buffers down.
double CompositorScale(QSize mode, QSize logical);
