#include "ui/narration.hpp"

#include <QWidget>

#include "core/game.hpp"
#include "core/well.hpp"

namespace ui {
namespace {

// "blue, green, red" -> "Blue, green, red.": each piece of news is a sentence.
QString sentence(QString text)
{
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text + u'.';
}

QString withoutAccessKey(QString text) { return text.remove(u'&'); }

}  // namespace

GameNarration::GameNarration(QWidget& window, const core::Game& game, Texts texts)
    : game_(game), texts_(std::move(texts))
{
    setParent(&window);  // for the accessible interfaces to find; the window's owner deletes it first
}

QString GameNarration::colourName(core::ColourCode code) const
{
    return core::isColourCode(code) ? texts_(static_cast<core::TextId>(core::kTextColourBlue + code - core::kFirstCode))
                                    : texts_(core::kTextEmptyCell);
}

QString GameNarration::colours(const std::array<core::ColourCode, 3>& codes, const QString& between) const
{
    QStringList names;
    for (const core::ColourCode code : codes) names << colourName(code);
    return names.join(between);
}

QString GameNarration::nextPiece() const
{
    return core::isColourCode(game_.nextColours()[0]) ? colours(game_.nextColours(), QStringLiteral(", ")) : QString();
}

// Blocks lie on one another from the floor up, with no gap.
int GameNarration::height(int column) const
{
    int row = 1;
    while (row <= core::kRows && !core::isColourCode(game_.well().cellColour[column][row])) ++row;
    return core::kFloorRow - row;
}

// "row 5, yellow": rows are counted from the bottom, as the heights are.
QString GameNarration::landing() const
{
    const int column = game_.piece().column;
    const int under = height(column);
    const QString below = under == 0 ? texts_(core::kTextFloorSpoken)
                                     : colourName(game_.well().cellColour[column][core::kFloorRow - under]);
    return texts_(core::kTextLandingSpoken).arg(under + 1).arg(below);
}

// "column 4, row 5, yellow"
QString GameNarration::columnAndLanding() const
{
    return texts_(core::kTextColumnSpoken).arg(game_.piece().column) + QStringLiteral(", ") + landing();
}

QString GameNarration::heights() const
{
    QStringList counts;
    for (int column = 1; column <= core::kColumns; ++column) counts << QString::number(height(column));
    return texts_(core::kTextHeightsSpoken).arg(counts.join(u' '));
}

QString GameNarration::scoreNews() const { return texts_(core::kTextScoreSpoken).arg(game_.score()); }

QString GameNarration::summary() const
{
    if (!game_.isRunning()) return {};
    return QStringList{sentence(colours(game_.piece().colours, QStringLiteral(", "))), sentence(columnAndLanding()),
                       sentence(texts_(core::kTextNextSpoken).arg(nextPiece())), sentence(scoreNews()),
                       sentence(heights())}
        .join(u' ');
}

// Three words, no commas: every pause costs the player time to move.
void GameNarration::pieceSpawned()
{
    pieceColours_ = colours(game_.piece().colours, QStringLiteral(" "));
    newPiece_ = true;
}

void GameNarration::pieceCycled() { pieceColours_ = colours(game_.piece().colours, QStringLiteral(" ")); }

void GameNarration::pieceMoved() { landing_ = landing(); }

// "Blue 3, red 4" for one pass; "chain 2: red 4" for the next ones.
void GameNarration::passCleared(int pass, const std::array<int, core::kLastCode + 1>& removed)
{
    QStringList colours;
    for (core::ColourCode code = core::kFirstCode; code <= core::kLastCode; ++code)
        if (removed[static_cast<std::size_t>(code)] > 0)
            colours << colourName(code) + u' ' + QString::number(removed[static_cast<std::size_t>(code)]);
    const QString what = colours.join(QStringLiteral(", "));
    cleared_ << (pass > 1 ? texts_(core::kTextChainSpoken).arg(pass) + QStringLiteral(": ") + what : what);
}

void GameNarration::gameOver()
{
    // The game-over box tells the score: nothing of the game is left to tell,
    // and what is still being said of it is cut short, silently.
    forgetNews();
    emit hushed();
}

void GameNarration::forgetNews()
{
    pieceColours_.clear();
    newPiece_ = false;
    landing_.clear();
    cleared_.clear();
}

void GameNarration::fieldShown()
{
    if (!running_ || !game_.isRunning() || game_.clearing()) return;
    // Dropped: where it lands is heard as it lands, and the next piece's
    // words must not wait behind a landing already past.
    if (game_.fastDrop()) landing_.clear();
    QStringList news;
    for (const QString& item : {pieceColours_, landing_})
        if (!item.isEmpty()) news << item;
    news += cleared_;
    if (!cleared_.isEmpty()) news << scoreNews();
    const bool supersedes = newPiece_;
    forgetNews();
    tell(news, supersedes);
}

void GameNarration::runningShown(bool running)
{
    if (running == running_) return;
    running_ = running;
    forgetNews();
    // A Stop; a game that ends by itself says so in its box.
    if (!running && !game_.isRunning()) tell({texts_(core::kTextGameStopped)});
}

bool GameNarration::keyPressed(int qtKey)
{
    // Qt names a letter key by its capital letter: the same keys in the Russian layout.
    constexpr int kCyrillicTe = 0x0422;  // Т, where N is
    constexpr int kCyrillicDe = 0x0414;  // Д, where L is
    const bool next = qtKey == Qt::Key_N || qtKey == kCyrillicTe;
    const bool landed = qtKey == Qt::Key_L || qtKey == kCyrillicDe;
    if (!next && !landed) return false;
    if (!game_.isRunning()) return true;
    if (next) tell({texts_(core::kTextNextSpoken).arg(nextPiece())});
    if (landed) tell({columnAndLanding(), heights()});
    return true;
}

void GameNarration::choiceMade(const QString& menu, const QString& item)
{
    tell({withoutAccessKey(menu) + QStringLiteral(": ") + withoutAccessKey(item)});
}

QString GameNarration::spokenBox(const QString& shown) const
{
    if (shown != texts_(core::kTextGameOver)) return shown;
    return shown + u' ' + sentence(scoreNews());
}

void GameNarration::tell(const QStringList& news, bool supersedes)
{
    if (news.isEmpty()) return;
    QStringList sentences;
    for (const QString& item : news) sentences << sentence(item);
    emit told(sentences.join(u' '), supersedes);
}

}  // namespace ui
