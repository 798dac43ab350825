// The window model and its painter without any toolkit: what a key press costs before a
// front end shows the changed pixels, and what a full paint of the buffer costs.

#include "CellPainter.h"
#include "Layout.h"
#include "NullFrontEnd.h"
#include "WindowModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

struct Session {
    NullFrontEnd frontEnd;
    CellPainter painter;
    WindowModel model;

    Session() : painter(Placed()), model(frontEnd, painter, 20240601u) {
        frontEnd.model = &model;
        model.FormPaint();
        model.Click(Button::Start);
        for (int tick = 0; tick < 6; ++tick) model.Timer1Timer();  // a figure well inside
    }

    static CellPainter Placed() {
        CellPainter painter;
        const WindowLayout& layout = MainWindowLayout;
        painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
        return painter;
    }
};

// Left, then Right: each press moves the figure and redraws the cells it left and entered.
void BM_KeyPressMovesAndPaints(benchmark::State& state) {
    Session session;
    const std::uint16_t keys[] = {static_cast<std::uint16_t>(KeyCode::Left),
                                  static_cast<std::uint16_t>(KeyCode::Right)};
    std::size_t i = 0;
    for (auto _ : state) {
        session.model.FormKeyDown(keys[i++ & 1]);
        benchmark::DoNotOptimize(session.painter.Pixels());
    }
    state.counters["cells_drawn"] = session.painter.DrawnGlassCells();
}
BENCHMARK(BM_KeyPressMovesAndPaints);

// A paint the window system asks for: all 230 glass cells and the preview.
void BM_FullPaint(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        session.model.FormPaint();
        benchmark::DoNotOptimize(session.painter.Pixels());
    }
}
BENCHMARK(BM_FullPaint);

}  // namespace
