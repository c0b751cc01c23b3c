#include "ui/face.hpp"

#include <cmath>

namespace ui {
namespace {

// The relative luminance of a colour (sRGB, as WCAG's contrast ratio uses it).
double luminance(const QColor& colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Qt's own light palette, as the default theme shows it: the face, black
// text, and the selection colour that the About window's links take. (A
// style's standard palette follows the platform theme, so it is made here.)
QPalette standardLightPalette()
{
    QPalette palette(QColor(239, 239, 239));
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return palette;
}

}  // namespace

QPalette designedFace(const QPalette& desktop)
{
    static const QPalette standard = standardLightPalette();
    const bool lightEnough = luminance(desktop.color(QPalette::Window)) >= luminance(standard.color(QPalette::Window));
    return lightEnough ? desktop : standard;
}

void useDesignedFace(QWidget& area)
{
    area.setPalette(designedFace(area.palette()));
    area.setAutoFillBackground(true);
}

}  // namespace ui
