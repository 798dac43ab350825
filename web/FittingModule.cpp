// The fitting rule alone, as a module of a few hundred bytes that the page compiles at
// once, before its first frame, to fit the window to the viewport: the page's script
// then keeps no rule of its own for the factor.

#include "WholeFactor.h"

extern "C" __attribute__((used, visibility("default"))) int falquin_fitting_factor(int width, int height,
                                                                                    int roomWidth, int roomHeight) {
    return FittingFactor(width, height, roomWidth, roomHeight);
}
