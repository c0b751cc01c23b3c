#pragma once
// Making the windows' labels and colouring widgets, written once for both windows.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>

#include "ui/twips.hpp"

namespace ui {

// A label with its designed object name, its place in twips and its text.
template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, QRect twips, const QString& text = {})
{
    auto* label = new Label(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixelRect(twips));
    return label;
}

// Sets one colour of a widget's palette, in every state or in one.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour,
               QPalette::ColorGroup group = QPalette::All);

}  // namespace ui
