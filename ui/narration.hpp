#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include "core/palette.hpp"
#include "core/text_ids.hpp"

class QWidget;

namespace core {
class Game;
}

namespace ui {

class QtHost;

// The game told as it goes, in the window's language. Orca drops a label's
// text changes, and Qt 6.4 sends a changed name or description without the
// new text, so each piece of news is a new notification, shown in a status
// bar that no one sees; screen readers speak that wherever the focus is.
// The news is gathered from what the rules show and told at the redraws of
// the fall, one message for each moment, so that one message never cuts off
// another: nothing during a clearing pass, nothing while a piece only falls.
// Sending never waits for the screen reader.
class GameNarration final : public QObject {
    Q_OBJECT

public:
    GameNarration(QWidget& window, const core::Game& game, const QtHost& host);

    // After each redraw of the playfield.
    void fieldShown();
    // The Start/Stop state shown on the window's commands.
    void runningShown(bool running);
    // What a box that shows `text` says to a screen reader: the game-over
    // box adds the final score.
    QString spokenBox(const QString& text) const;

    // Read on demand.
    QString colourName(core::ColourCode code) const;  // an empty cell for 0
    QString nextPiece() const;                        // "blue, green, red", or empty before the first game
    QString summary() const;                          // the piece, its column, the next one and the score

    // The narration of the window that holds `widget`, or null.
    static const GameNarration* of(const QWidget* widget);

signals:
    // Each message as it is told.
    void told(const QString& news);

private:
    QString text(core::TextId id) const;
    QString colours(const std::array<core::ColourCode, 3>& codes) const;
    QString pieceNews() const;
    QString scoreNews() const;
    void tell(const QStringList& news);

    QWidget& window_;
    const core::Game& game_;
    const QtHost& host_;
    // What has been told.
    bool running_ = false;
    bool startTold_ = true;
    std::string pieceName_;
    int column_ = 0;
    std::array<core::ColourCode, 3> colours_{};
    std::int32_t score_ = 0;
};

}  // namespace ui
