#pragma once

// Icons of pixel art that stay sharp at any whole scale factor, where QIcon's own engine
// would smooth a small picture up to the size it is asked for.

#include <QIcon>
#include <QImage>

// The picture `factor` times as large, each pixel copied into a square block, so that
// transparent and opaque pixels stay exactly as drawn.
QImage Enlarged(const QImage& art, int factor);

// Shows `normal`, or `disabled` while its widget is disabled, enlarged by the largest
// whole factor that fits the size asked for.
QIcon PixelArtIcon(const QImage& normal, const QImage& disabled = {});
