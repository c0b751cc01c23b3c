#include "ui/pictures.hpp"

#include <array>

namespace ui {
namespace {

QPixmap load(const char* name) { return QPixmap(QStringLiteral(":/pictures/%1.xpm").arg(QLatin1String(name))); }

}  // namespace

Pictures::Pictures()
    : bmp1(load("icon")),
      bmp2(load("arrow")),
      bmp3(load("romb")),
      bmp4(load("heart")),
      bmp5(load("cross")),
      bmp6(load("vini")),
      bmp7(load("ball")),
      bmp8(load("zvezda")),
      bmp9(load("treug"))
{
}

const QPixmap* Pictures::forMode(int pictMode) const
{
    const std::array<const QPixmap*, 8> symbols{&bmp2, &bmp3, &bmp4, &bmp5, &bmp6, &bmp7, &bmp8, &bmp9};
    if (pictMode < kPictArrow || pictMode > kPictTreug) return nullptr;
    return symbols[static_cast<std::size_t>(pictMode - kPictArrow)];
}

const QPixmap* Pictures::forColor(int code) const
{
    // blue star, green diamond, cyan heart, red club, magenta spade, yellow ball, white triangle
    const std::array<const QPixmap*, 7> symbols{&bmp8, &bmp3, &bmp4, &bmp5, &bmp6, &bmp7, &bmp9};
    if (!core::isColorCode(code)) return nullptr;
    return symbols[static_cast<std::size_t>(code - core::kFirstCode)];
}

}  // namespace ui
