/*
 * Finds a window's ReadAloud child starting from any widget inside it.
 */
#include "ui/read_aloud.hpp"

#include <QWidget>

namespace ui {

const ReadAloud* ReadAloud::of(const QWidget* widget)
{
    return widget ? widget->window()->findChild<ReadAloud*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace ui
