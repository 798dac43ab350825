#pragma once

// The largest whole factor, at least 1, at which a picture of `width` x `height` fits a
// room of `roomWidth` x `roomHeight`, all in the same pixels. Every front end shows the
// window's pixel art at this factor, so no pixel is ever split or blurred.
constexpr int FittingFactor(int width, int height, int roomWidth, int roomHeight) {
    if (width <= 0 || height <= 0) return 1;
    const int across = roomWidth / width;
    const int down = roomHeight / height;
    const int fitting = across < down ? across : down;
    return fitting > 1 ? fitting : 1;
}
