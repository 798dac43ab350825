#include "Figure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Picture(const Figure& f) {
    std::string s;
    for (int r = 1; r <= f.FigureHeight(); ++r) {
        if (r > 1) s += '/';
        for (int c = 1; c <= f.FigureWidth(); ++c) s += f.Cell(r, c) ? '#' : '.';
    }
    return s;
}

}  // namespace

TEST(Figure, Smoke) {
    Figure f;
    f.FigureKind = 0;
    f.FigureColor = 3;
    f.Turn = 2;
    f.BuildFigure();
    EXPECT_EQ(Picture(f), ".#/##/.#");
}
