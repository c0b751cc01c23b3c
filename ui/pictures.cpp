/*
 * Loads the eight block symbols from the Qt resources and hands out pointers to them by picture
 * mode or by colour code. The pointers refer to members, so the Pictures object must outlive
 * whatever keeps them.
 */
#include "ui/pictures.hpp"

#include <array>

namespace ui {
namespace {

QPixmap load(const char* name) { return QPixmap(QStringLiteral(":/pictures/%1.xpm").arg(QLatin1String(name))); }

}  // namespace

Pictures::Pictures()
    : arrow(load("arrow")),
      diamond(load("romb")),
      heart(load("heart")),
      club(load("cross")),
      spade(load("vini")),
      ball(load("ball")),
      star(load("zvezda")),
      triangle(load("treug"))
{
}

const QPixmap* Pictures::forMode(int pictureMode) const
{
    const std::array<const QPixmap*, 8> symbols{&arrow, &diamond, &heart, &club, &spade, &ball, &star, &triangle};
    // The list follows the mode constants, so the offset from the first is the index: with symbol
    // modes 3 to 10, mode 5 gives 5 - 3 = 2, the heart.
    if (pictureMode < core::kPictureArrow || pictureMode > core::kPictureTriangle) return nullptr;
    return symbols[static_cast<std::size_t>(pictureMode - core::kPictureArrow)];
}

const QPixmap* Pictures::forColour(int code) const
{
    // blue star, green diamond, cyan heart, red club, magenta spade, yellow ball, white triangle
    const std::array<const QPixmap*, 7> symbols{&star, &diamond, &heart, &club, &spade, &ball, &triangle};
    if (!core::isColourCode(code)) return nullptr;
    return symbols[static_cast<std::size_t>(code - core::kFirstCode)];
}

}  // namespace ui
