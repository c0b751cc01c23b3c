#pragma once
// The window icon at the sizes docks, task switchers and title bars ask for.
// They are the packaged icons (packaging/make_icons.py): the program icon at
// 32 px, scaled by whole pixels above, and drawn for their size below, where
// the program icon's small squares would shrink to specks.

#include <QIcon>

namespace ui {

inline constexpr int kWindowIconSizes[] = {16, 22, 24, 32, 48, 64, 128};

QIcon programIcon();

}  // namespace ui
