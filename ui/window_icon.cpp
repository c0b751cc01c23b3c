/*
 * Builds one icon from the PNG resources, one pixmap per listed size.
 */
#include "ui/window_icon.hpp"

#include <QPixmap>

namespace ui {

QIcon programIcon()
{
    QIcon icon;
    for (const int size : kWindowIconSizes) icon.addPixmap(QPixmap(QStringLiteral(":/icons/%1.png").arg(size)));
    return icon;
}

}  // namespace ui
