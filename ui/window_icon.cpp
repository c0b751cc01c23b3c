#include "ui/window_icon.hpp"

#include <QPixmap>

namespace ui {

QImage pixelArtScaled(const QImage& art, int size)
{
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    QImage scaled(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            scaled.setPixel(x, y, source.pixel(x * source.width() / size, y * source.height() / size));
    return scaled;
}

QIcon programIcon(const QImage& art)
{
    QIcon icon;
    for (const int size : kWindowIconSizes) icon.addPixmap(QPixmap::fromImage(pixelArtScaled(art, size)));
    return icon;
}

}  // namespace ui
