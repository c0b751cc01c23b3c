#include "ui/fonts.hpp"

#include <QStringList>

#include "ui/twips.hpp"

namespace ui {

QFont designedFont(const QString& family, double points, bool bold)
{
    static const bool substituted = [] {
        const QStringList nearest{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), nearest);
        QFont::insertSubstitutions(QStringLiteral("Arial Black"), nearest);
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(family);
    font.setBold(bold);
    // At 15 twips a pixel, 12 points become 16 pixels and 8.25 points become 11.
    font.setPixelSize(qRound(points * 20.0 / kTwipsPerPixel));
    return font;
}

}  // namespace ui
