#pragma once

#include "Glass.h"

#include <string>
#include <string_view>

// The glass as a small picture: one line a row, '.' for an empty cell and a digit 1 to 7
// for a colour. Used by tests and for readable failure messages.
//
//     ..........
//     ....7.....
//     2222222222
//
// GlassFromText reads up to 23 lines of 10 cells, blank lines and leading blanks ignored,
// and stands them on the floor: the last line is row 23, rows above the picture are empty.
// A first line "row N:" hangs the picture from row N instead, the rows it does not give
// empty; a later "row M:" line goes on at row M further down:
//
//     row 1:
//     ....7.....
//     row 23:
//     2222222222
//
// Anything after the tenth cell of a line (a comment, say) is ignored. It returns false,
// leaving `glass` alone, for a line that is too short, a cell that is not '.' or 1 to 7,
// a row number outside 1 to 23 or above the rows already given, or a picture that does not
// fit in the 23 rows.
bool GlassFromText(std::string_view picture, Glass& glass);

// All 23 rows, top first, each ending in a newline.
std::string GlassToText(const Glass& glass);
