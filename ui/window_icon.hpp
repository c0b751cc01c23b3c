#pragma once
// The window icon at the sizes docks, task switchers and title bars ask for.
// A single 32 px image would be scaled by each of them, blurring the pixel
// art; these are scaled by whole source pixels, as the packaged icons are.

#include <QIcon>
#include <QImage>

namespace ui {

inline constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128};

// The picture at `size` px square: each target pixel takes the source pixel
// its top-left corner falls in (nearest neighbour, no smoothing).
QImage pixelArtScaled(const QImage& art, int size);

QIcon programIcon(const QImage& art);

}  // namespace ui
