#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "core/palette.hpp"
#include "core/text_ids.hpp"
#include "ui/read_aloud.hpp"

class QWidget;

namespace core {
class Game;
}

namespace ui {

// The game told as it goes, in the window's language, in as few words as a
// player needs to keep up with a screen reader's voice: a new piece is its
// colours top to bottom, a move where it will land, a clear what it removed
// and the score; the next piece and the heights of the columns come when
// asked for. What is fast (a landing, a refused move, each pass of a chain)
// is heard as event sounds instead. The news of one moment is gathered and
// told in one message at the next redraw of the fall, the essential words
// first. Why it is told so: HACKING.md, "What a screen reader gets".
class GameNarration final : public ReadAloud {
    Q_OBJECT

public:
    using Texts = std::function<QString(core::TextId)>;  // a table text in the window's language

    // Tells of `game` as a direct child of `window`, in the words of `texts`.
    GameNarration(QWidget& window, const core::Game& game, Texts texts);

    // What happened, as the rules' view tells it.
    void pieceSpawned();
    void pieceMoved();
    void pieceCycled();
    void passCleared(int pass, const std::array<int, core::kLastCode + 1>& removed);
    void gameOver();
    // After each redraw of the playfield: the gathered news is told.
    void fieldShown();
    // The Start/Stop state shown on the window's commands.
    void runningShown(bool running);
    // A key the game's rules leave alone: the next piece (N) or where the
    // piece will land with the columns' heights (L) are told at once, as
    // the same keys of a Russian layout do. Whether it was one of them.
    bool keyPressed(int qtKey);
    // A choice the player made in the menus, told as its menu and item say it.
    void choiceMade(const QString& menu, const QString& item);
    // What a box that shows `text` says to a screen reader: the game-over
    // box adds the final score.
    QString spokenBox(const QString& text) const;

    QString colourName(core::ColourCode code) const override;
    QString nextPiece() const override;
    QString summary() const override;
    QString phrase(core::TextId id) const override { return texts_(id); }

signals:
    // Each message as it is told; news of a new piece `supersedes` all
    // that was told before it, which no longer holds.
    void told(const QString& news, bool supersedes);
    // The game has ended: what is still being said of it no longer holds
    // (its box tells the end).
    void hushed();

private:
    QString colours(const std::array<core::ColourCode, 3>& codes, const QString& between) const;
    QString landing() const;
    QString columnAndLanding() const;
    QString heights() const;
    QString scoreNews() const;
    int height(int column) const;
    void forgetNews();
    void tell(const QStringList& news, bool supersedes = false);

    const core::Game& game_;
    Texts texts_;
    bool running_ = false;
    // What the present moment has to tell, the essential first.
    QString pieceColours_;
    bool newPiece_ = false;
    QString landing_;
    QStringList cleared_;
};

}  // namespace ui
