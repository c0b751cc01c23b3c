#pragma once
// What the accessible interfaces read of the game on demand, from the rules'
// own state: the names of colours, the next piece, the state of the game in
// a few words. The window's narration provides it, as a
// direct child of the window, where the accessible interfaces find it.

#include <QObject>
#include <QString>

#include "core/palette.hpp"
#include "core/text_ids.hpp"

class QWidget;

namespace ui {

class ReadAloud : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString colourName(core::ColourCode code) const = 0;  // an empty cell for kEmpty
    virtual QString nextPiece() const = 0;                        // "blue, green, red", or empty before a game
    virtual QString summary() const = 0;                          // the piece, where it lands, the next, the score
    virtual QString phrase(core::TextId id) const = 0;            // a table text in the window's language

    // The one of the window that holds `widget`, or null.
    static const ReadAloud* of(const QWidget* widget);
};

}  // namespace ui
