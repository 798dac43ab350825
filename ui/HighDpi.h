#pragma once

// Whole-number scale factors only: the pixel art is drawn in exact square blocks, and a
// fractional factor would blur it. Call before the application object is made.
void ConfigureHighDpi();
