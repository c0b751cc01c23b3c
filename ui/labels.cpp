/*
 * Changes a widget's palette by copying it, setting one colour and putting it back.
 */
#include "ui/labels.hpp"

namespace ui {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour, QPalette::ColorGroup group)
{
    QPalette palette = widget->palette();
    palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

}  // namespace ui
