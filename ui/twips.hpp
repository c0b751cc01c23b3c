#pragma once
// Geometry is kept in twips, as the rules give it; the screen has 15 twips to
// a logical pixel, and Qt's own HiDPI scaling maps logical to device pixels.

#include <QPoint>
#include <QRect>
#include <QRectF>

#include "core/view.hpp"

namespace ui {

constexpr double kTwipsPerPixel = 15.0;

constexpr double toPixels(double twips) { return twips / kTwipsPerPixel; }
constexpr double toTwips(double pixels) { return pixels * kTwipsPerPixel; }

// Whole logical pixels for widget geometry (the designed twips are multiples of 15).
inline QRect pixelRect(int left, int top, int width, int height)
{
    return {qRound(toPixels(left)), qRound(toPixels(top)), qRound(toPixels(width)), qRound(toPixels(height))};
}
inline QRect pixelRect(const QRect& twips) { return pixelRect(twips.x(), twips.y(), twips.width(), twips.height()); }

inline QRectF toPixels(const core::Rect& r)
{
    return {toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height)};
}

// The window centring rule: the difference of the sizes in twips, taken in
// single precision, rounded half to even, halved toward zero.
int centredOffsetTwips(double screenTwips, double windowTwips);
// Top-left corner, in pixels, that centres a window of outer size `window` on `screen`.
QPoint centredTopLeft(const QRect& screen, const QSize& window);

}  // namespace ui
