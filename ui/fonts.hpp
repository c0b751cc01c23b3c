#pragma once
// The window's fonts. The designed "MS Sans Serif" and "Arial Black" do not
// exist on Linux: the nearest sans with Cyrillic stands in. Sizes are set in
// pixels (points at 15 twips a pixel) so that text keeps step with the layout.

#include <QFont>

namespace ui {

QFont designedFont(const QString& family, double points, bool bold = true);

}  // namespace ui
