/*
 * Turns the game's state into spoken sentences. fieldShown() compares the game with what was last
 * told and passes the differences to tell(), which emits them and hands them to showNews().
 * runningShown() must report a start first: it resets that memory, and without it fieldShown()
 * stays silent.
 */
#include "ui/narration.hpp"

#include <QWidget>

#include "core/game.hpp"
#include "ui/accessibility.hpp"
#include "ui/qt_host.hpp"

namespace ui {
namespace {

// "blue, green, red" -> "Blue, green, red": each piece of news is a sentence.
QString sentence(QString text)
{
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + u'.';
}

}  // namespace

GameNarration::GameNarration(QWidget& window, const core::Game& game, const QtHost& host)
    : window_(window), game_(game), host_(host)
{
    setParent(&window);  // for the accessible interfaces to find; the window's owner deletes it first
}

const GameNarration* GameNarration::of(const QWidget* widget)
{
    // A dialog is a window of its own, so a widget inside one gets null here.
    return widget ? widget->window()->findChild<GameNarration*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString GameNarration::text(core::TextId id) const { return host_.caption(id); }

QString GameNarration::colourName(core::ColourCode code) const
{
    // The colour texts must stand in the order of the codes: kFirstCode gives kTextColourBlue,
    // kFirstCode + 1 the text after it.
    return core::isColourCode(code) ? text(static_cast<core::TextId>(core::kTextColourBlue + code - core::kFirstCode))
                                    : text(core::kTextEmptyCell);
}

QString GameNarration::colours(const std::array<core::ColourCode, 3>& codes) const
{
    QStringList names;
    for (const core::ColourCode code : codes) names << colourName(code);
    return names.join(QStringLiteral(", "));
}

QString GameNarration::nextPiece() const
{
    return core::isColourCode(game_.nextColours()[0]) ? colours(game_.nextColours()) : QString();
}

QString GameNarration::pieceNews() const
{
    return colours(game_.piece().colours) + QStringLiteral(", ") +
           text(core::kTextColumnSpoken).arg(game_.piece().column);
}

QString GameNarration::scoreNews() const { return text(core::kTextScoreSpoken).arg(game_.score()); }

QString GameNarration::summary() const
{
    if (!game_.isRunning()) return {};
    return QStringList{sentence(pieceNews()), sentence(text(core::kTextNextSpoken).arg(nextPiece())),
                       sentence(scoreNews())}
        .join(u' ');
}

void GameNarration::fieldShown()
{
    // Returning early leaves the remembered values alone, so a score gained during clearing is
    // told at the first call after it.
    if (!running_ || !game_.isRunning() || game_.clearing()) return;
    const core::Piece& piece = game_.piece();
    QStringList news;
    if (!startTold_) news << text(core::kTextGameStarted);
    startTold_ = true;
    if (game_.score() != score_) news << scoreNews();
    score_ = game_.score();
    // A new name means a new piece, told in full with the one after it. For the same piece, just a
    // changed colour order or column is told.
    if (piece.names[0] != pieceName_) {
        news << pieceNews() << text(core::kTextNextSpoken).arg(nextPiece());
    } else {
        if (piece.colours != colours_) news << colours(piece.colours);
        if (piece.column != column_) news << text(core::kTextColumnSpoken).arg(piece.column);
    }
    pieceName_ = piece.names[0];
    colours_ = piece.colours;
    column_ = piece.column;
    tell(news);
}

void GameNarration::runningShown(bool running)
{
    if (running == running_) return;
    running_ = running;
    if (running) {
        startTold_ = false;
        // With no name remembered, the first piece is told in full; a score of 0 goes unmentioned
        // until it changes.
        pieceName_.clear();
        score_ = 0;
        return;
    }
    // A Stop; a game that ends by itself says so in its box.
    if (!game_.isRunning()) tell({text(core::kTextGameStopped)});
}

QString GameNarration::spokenBox(const QString& shown) const
{
    // Compared in the current language, so `shown` must come from the same text table.
    if (shown != text(core::kTextGameOver)) return shown;
    return shown + u' ' + sentence(scoreNews());
}

void GameNarration::tell(const QStringList& news)
{
    if (news.isEmpty()) return;
    QStringList sentences;
    for (const QString& item : news) sentences << sentence(item);
    const QString message = sentences.join(u' ');
    emit told(message);
    showNews(window_, message);
}

}  // namespace ui
