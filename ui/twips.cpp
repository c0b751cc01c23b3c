/*
 * Centres a window by halving the size difference in twips, then rounding to pixels.
 */
#include "ui/twips.hpp"

#include <cmath>
#include <cstdint>

namespace ui {

int centredOffsetTwips(double screenTwips, double windowTwips)
{
    const float difference = static_cast<float>(screenTwips) - static_cast<float>(windowTwips);
    const auto rounded = static_cast<std::int32_t>(std::nearbyint(difference));  // half to even
    // Integer division truncates: 15 becomes 7, and -15 becomes -7.
    return rounded / 2;
}

QPoint centredTopLeft(const QRect& screen, const QSize& window)
{
    const int top = centredOffsetTwips(toTwips(screen.height()), toTwips(window.height()));
    const int left = centredOffsetTwips(toTwips(screen.width()), toTwips(window.width()));
    // The screen's corner is added because a second monitor need not start at 0,0.
    return screen.topLeft() + QPoint(qRound(toPixels(left)), qRound(toPixels(top)));
}

}  // namespace ui
