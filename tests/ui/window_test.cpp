// The main window: its controls, the block sprites and their styling, the
// rendered pixels, the centring rule, and whole games through the window.

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "ui/label_button.hpp"
#include "ui/playfield.hpp"
#include "ui/twips.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

// Loads a block symbol from the program's resources, so "romb" is :/pictures/romb.xpm.
QImage symbol(const char* name) { return QImage(QStringLiteral(":/pictures/%1.xpm").arg(QLatin1String(name))); }

// Both images are brought to one format first, because images in different formats do not compare
// equal. A sprite without a picture shows no symbol at all, whatever the name.
bool shows(const ui::Sprite& sprite, const char* name)
{
    const auto argb = [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); };
    return sprite.picture && argb(sprite.picture->toImage()) == argb(symbol(name));
}

// Reads the active colour group, so a disabled label such as Label2 at start still gives its
// designed colour and not a greyed one.
QColor textColor(const QLabel* label) { return label->palette().color(QPalette::Active, QPalette::WindowText); }

// Where one control is expected, and whether it shows and has a box frame.
struct ControlRow {
    const char* name;
    QRect pixels;  // the designed twips over 15
    bool visible;
    bool border;
};

class MainWindow : public WindowTest {};

TEST_F(MainWindow, LaysOutEveryControlAtItsDesignedPlace)
{
    const ControlRow rows[] = {
        {"Picture1", {0, 0, 205, 400}, true, false}, {"Label4", {208, 0, 33, 65}, true, true},
        {"Label1", {248, 0, 89, 25}, true, true},    {"Label2", {248, 32, 89, 25}, true, true},
        {"MyPoint", {248, 64, 89, 25}, true, true},  {"Speed", {272, 96, 65, 25}, false, true},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Looked up as a plain widget because the controls are of several classes; the frame is
        // then checked only for those that are a QFrame.
        auto* control = form_->findChild<QWidget*>(QLatin1String(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), row.pixels);
        EXPECT_EQ(control->isVisibleTo(form_.get()), row.visible);
        if (auto* frame = qobject_cast<QFrame*>(control)) {
            EXPECT_EQ(frame->frameShape() == QFrame::Box, row.border);
        }
    }
    const QList<QLabel*> previewCells = form_->findChildren<QLabel*>(QStringLiteral("pre"));
    ASSERT_EQ(previewCells.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The cells are 17 pixels high but 16 apart, at 8, 24 and 40, so neighbours overlap by one
        // pixel row.
        EXPECT_EQ(previewCells[i]->geometry(), QRect(216, 8 + 16 * i, 17, 17));
        EXPECT_EQ(previewCells[i]->palette().color(QPalette::Window), QColor(Qt::black));
    }
    EXPECT_EQ(control("Label3")->pos(), QPoint(208, 72));
    EXPECT_EQ(control("Label5")->pos(), QPoint(208, 104));
    EXPECT_FALSE(control("Label5")->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->centralWidget()->size(), QSize(338, 401));
    EXPECT_EQ(form_->windowTitle(), "Stakari");
    // Equal minimum and maximum sizes mean that the player can't resize the window.
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindow, StartsIdleWithTheDesignedTextsAndColours)
{
    EXPECT_EQ(control<ui::LabelButton>("Label1")->text(), "Старт");
    EXPECT_EQ(control<ui::LabelButton>("Label2")->text(), "Пауза");
    EXPECT_FALSE(control<ui::LabelButton>("Label2")->isEnabled());
    EXPECT_EQ(control<ui::ScoreLabel>("MyPoint")->text(), "000000");
    EXPECT_EQ(control("Label3")->text(), "Очки:");
    EXPECT_EQ(textColor(control<ui::LabelButton>("Label1")), QColor(0, 0, 255));
    EXPECT_EQ(textColor(control<ui::LabelButton>("Label2")), QColor(255, 0, 255));
    EXPECT_EQ(textColor(control<ui::ScoreLabel>("MyPoint")), QColor(0, 192, 0));
    EXPECT_EQ(textColor(control("Label3")), QColor(0, 192, 0));
    EXPECT_EQ(textColor(control("Speed")), QColor(192, 0, 0));
    EXPECT_TRUE(control<ui::LabelButton>("Label1")->font().bold());
    EXPECT_EQ(control<ui::LabelButton>("Label1")->font().pixelSize(), 16);
    EXPECT_EQ(control("Label3")->font().pixelSize(), 11);
    EXPECT_TRUE(form_->playfield().sprites().empty());
}

// A picture mode and the look it gives a new block.
struct StyleRow {
    int mode;
    const char* picture;  // nullptr: none
    bool border;
};

// Mode 2 is missing from the rows because its symbol depends on the block's colour; the next test
// covers it. All blocks here have colour code 12, so the red must come through whatever the
// picture mode.
TEST_F(MainWindow, StylesNewBlocksByTheCheckedPictureMode)
{
    const StyleRow rows[] = {
        {1, nullptr, true}, {3, "arrow", false}, {4, "romb", false},   {5, "heart", false},  {6, "cross", false},
        {7, "vini", false}, {8, "ball", false},  {9, "zvezda", false}, {10, "treug", false},
    };
    for (const StyleRow& row : rows) {
        SCOPED_TRACE(row.mode);
        choosePicture(row.mode);
        const core::SpriteRef ref = form_->drawing().addBlock("lbl" + std::to_string(row.mode), 1000, 500, 12);
        const ui::Sprite& sprite = *form_->playfield().find(ref);
        EXPECT_EQ(sprite.color, QColor(255, 0, 0));
        EXPECT_EQ(sprite.border, row.border);
        EXPECT_EQ(sprite.rect, (core::Rect{1000, 500, 500, 500}));
        if (row.picture)
            EXPECT_TRUE(shows(sprite, row.picture));
        else
            EXPECT_EQ(sprite.picture, nullptr);
    }
}

// The window starts in Colours mode, so no mode is chosen first. The symbol and the fill colour
// both follow from the colour code, and the border is absent because a symbol takes its place.
TEST_F(MainWindow, GivesEachColourItsOwnSymbolInColoursMode)
{
    const std::pair<core::ColourCode, const char*> rows[] = {
        {9, "zvezda"}, {10, "romb"}, {11, "heart"}, {12, "cross"}, {13, "vini"}, {14, "ball"}, {15, "treug"},
    };
    for (const auto& [code, picture] : rows) {
        SCOPED_TRACE(code);
        const ui::Sprite& sprite =
            *form_->playfield().find(form_->drawing().addBlock("lbl" + std::to_string(code), 0, 0, code));
        EXPECT_TRUE(shows(sprite, picture));
        EXPECT_FALSE(sprite.border);
        const core::Rgb rgb = core::rgbOf(code);
        EXPECT_EQ(sprite.color, QColor(rgb.red, rgb.green, rgb.blue));
    }
}

// Repainting always changes the colour, but the symbol changes with it only while Colours mode is
// chosen. In a fixed mode such as 8 the ball stays, and in None mode no symbol appears. The mode
// that counts is the one in force at the repaint, while the border is settled when the block is
// made.
TEST_F(MainWindow, RepaintCarriesSymbolsOnlyInColoursMode)
{
    const core::SpriteRef colours = form_->drawing().addBlock("lbl1", 0, 0, 9);
    form_->drawing().paintBlock(colours, 10);
    EXPECT_TRUE(shows(*form_->playfield().find(colours), "romb"));

    choosePicture(8);
    const core::SpriteRef ball = form_->drawing().addBlock("lbl2", 0, 0, 9);
    form_->drawing().paintBlock(ball, 13);
    EXPECT_TRUE(shows(*form_->playfield().find(ball), "ball"));
    EXPECT_EQ(form_->playfield().find(ball)->color, QColor(255, 0, 255));

    choosePicture(1);
    const core::SpriteRef bordered = form_->drawing().addBlock("lbl3", 0, 0, 9);
    form_->drawing().paintBlock(bordered, 11);
    EXPECT_EQ(form_->playfield().find(bordered)->picture, nullptr);

    // A piece made in None mode takes its colours' symbols once Colours is chosen, and keeps its border.
    choosePicture(2);
    form_->drawing().paintBlock(bordered, 14);
    EXPECT_TRUE(shows(*form_->playfield().find(bordered), "ball"));
    EXPECT_TRUE(form_->playfield().find(bordered)->border);
}

// Blocks can be addressed by name as well as by the reference addBlock returns; this test goes by
// name throughout.
TEST_F(MainWindow, MovesFindsAndRemovesSpritesByName)
{
    form_->drawing().addBlock("lbl7", 0, 0, 9);
    form_->drawing().setBlockRect("lbl7", {25, 75, 450, 450});
    EXPECT_EQ(form_->drawing().blockRect("lbl7"), (core::Rect{25, 75, 450, 450}));
    form_->drawing().removeBlock("lbl7");
    EXPECT_EQ(form_->playfield().find(QStringLiteral("lbl7")), nullptr);
    form_->drawing().clearBlocks();  // nothing left to remove: does nothing
    EXPECT_TRUE(form_->playfield().sprites().empty());
}

// ---- rendered pixels --------------------------------------------------------

TEST_F(MainWindow, DrawsBlocksCrispWithTheDitheredSymbolUnscaled)
{
    // The empty field is kept so that pixels just outside the block can be compared with the
    // background they should still show.
    const QImage empty = form_->playfield().grab().toImage();
    // Added before the mode changes, so this block gets the symbol of its colour, while the next
    // one gets a border and no symbol. Its left edge is 1000 / 15 = 66.67, drawn from column 67,
    // and its top 500 / 15 = 33.33, drawn from row 33.
    form_->drawing().addBlock("lbl1", 1000, 500, 10);  // green, the diamond
    choosePicture(1);
    form_->drawing().addBlock("lbl2", 0, 5500, 12);  // red, bordered
    const QImage field = form_->playfield().grab().toImage();
    const QImage diamond = symbol("romb");

    // The 33 x 33 pixel cell at (67, 33): symbol pixels black, all others the block's own green.
    int black = 0;
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x) {
            const QColor pixel = field.pixelColor(67 + x, 33 + y);
            // The symbol covers 32 pixels each way and is not stretched to the cell, so the last
            // row and column must be plain block colour. The bounds are tested first to keep the
            // lookup inside the symbol's image.
            const bool symbolPixel = x < 32 && y < 32 && diamond.pixelColor(x, y).alpha() == 255;
            EXPECT_EQ(pixel, symbolPixel ? QColor(Qt::black) : QColor(0, 255, 0)) << x << "," << y;
            black += symbolPixel;
        }
    EXPECT_GT(black, 100);  // the diamond shows, dithered
    // One point on each side of the block: left, right, above and below. A block drawn a pixel too
    // wide or blurred at its edges would show at the left or right one.
    for (const QPoint outside : {QPoint(66, 40), QPoint(100, 40), QPoint(80, 32), QPoint(80, 67)})
        EXPECT_EQ(field.pixelColor(outside), empty.pixelColor(outside)) << outside.x() << "," << outside.y();

    // The bordered block: black edge, red inside.
    EXPECT_EQ(field.pixelColor(0, 367), QColor(Qt::black));
    EXPECT_EQ(field.pixelColor(16, 383), QColor(255, 0, 0));
}

TEST_F(MainWindow, ShowsTheStarfieldBehindTheWell)
{
    const QImage field = form_->playfield().grab().toImage();
    const QImage starfield(QStringLiteral(":/starfield.png"));
    ASSERT_EQ(starfield.size(), QSize(202, 397));
    // The same coordinates in both images show that the picture starts at the field's top left
    // corner and is not scaled.
    EXPECT_EQ(field.pixelColor(150, 40), starfield.pixelColor(150, 40));
    // At 202 by 397 pixels the picture ends short of this point, which lies past both its right
    // and bottom edges.
    EXPECT_EQ(field.pixelColor(203, 398), QColor(Qt::black));  // the strips it leaves uncovered
}

// ---- centring -----------------------------------------------------------------

TEST(Centring, HalvesTheRoundedDifferenceTowardZero)
{
    // A screen and a window length in twips, with the offset that centres one in the other.
    struct Row {
        double screen, window;
        int expected;
    };
    const Row rows[] = {
        {19200, 5160, 7020},  // 1280 px wide screen
        {5161, 5160, 0},      // 1 / 2 truncates to 0
        {5163, 5160, 1},
        {4000, 5161, -580},  // a window larger than the screen overhangs: -1161 / 2
        {4000, 5163, -581},
        {100.5, 0, 50},  // halves go to the even neighbour
        {101.5, 0, 51},
        {16777217, 0, 8388608},  // beyond single precision's whole numbers: 16777217 becomes 16777216
    };
    // The difference is rounded to a whole number first and halved afterwards, dropping any
    // remainder. So 101.5 becomes 102 and then 51, while 100.5 becomes 100 and then 50.
    for (const Row& row : rows) EXPECT_EQ(ui::centredOffsetTwips(row.screen, row.window), row.expected);
    // The same rule in pixels: (1280 - 338) / 2 is 471, and (1024 - 421) / 2 is 301.5, which comes
    // out as 301.
    EXPECT_EQ(ui::centredTopLeft(QRect(0, 0, 1280, 1024), QSize(338, 421)), QPoint(471, 301));
}

TEST_F(MainWindow, OpensCentredOnItsScreen)
{
    const QRect screen = form_->screen()->geometry();
    // The size includes the window's frame, so the whole window is centred and not just its
    // contents.
    EXPECT_EQ(form_->pos(), ui::centredTopLeft(screen, form_->frameGeometry().size()));
}

// ---- games through the window -----------------------------------------------

TEST_F(MainWindow, PlaysAGameToItsEndFromTheStartLabel)
{
    int pieces = 0;
    QString overText, labelDuringBox;
    // Queued before the start because the game runs to its end inside the start command. The
    // answer looks at the window while the game-over box is still open, when the label must still
    // offer Stop.
    answerNextBox([&](QWidget* box) {
        overText = boxText(box);
        // Each piece names three sprites, so a third of the names given is the number of pieces.
        pieces = form_->game().spritesNamed() / 3;
        labelDuringBox = control<ui::LabelButton>("Label1")->text();
        EXPECT_EQ(box->windowTitle(), "Stakari");
    });
    // A direct connection runs the command at once in this thread, so the whole game is over when
    // the call returns and the checks below see its final state.
    QMetaObject::invokeMethod(
        form_.get(), [this] { form_->startCommand(); }, Qt::DirectConnection);
    EXPECT_EQ(overText, "Вот и приплыли!");
    EXPECT_EQ(labelDuringBox, "Стоп");
    EXPECT_EQ(control<ui::LabelButton>("Label1")->text(), "Старт");
    EXPECT_FALSE(control<ui::LabelButton>("Label2")->isEnabled());
    EXPECT_FALSE(form_->game().isRunning());
    // The field is 400 pixels or 6000 twips high, which is twelve blocks of 500, or four upright
    // pieces of three.
    EXPECT_GE(pieces, 5);  // four fill the entry column, a fifth finds no room
}

TEST_F(MainWindow, NextGameClearsTheOldSpritesAndNamesGoOnCounting)
{
    answerNextBox();
    form_->startCommand();
    const auto afterFirst = static_cast<int>(form_->game().spritesNamed());
    ASSERT_GT(afterFirst, 0);
    ASSERT_FALSE(form_->playfield().sprites().empty());  // the last game stays displayed

    std::vector<QString> firstNames;
    // Records the names once, at the first wait of the second game that finds sprites. By then the
    // old field must be cleared and the first new piece in place.
    pump_.onPump = [&](int) {
        if (firstNames.empty())
            for (const ui::Sprite& s : form_->playfield().sprites()) firstNames.push_back(s.name);
    };
    answerNextBox();
    form_->startCommand();
    ASSERT_EQ(firstNames.size(), 3u);  // only the new piece: the old sprites are gone
    // Numbering continues across games, so a name from the last game is not used again: after 15
    // sprites, the first new one is lbl16.
    EXPECT_EQ(firstNames[0], QStringLiteral("lbl%1").arg(afterFirst + 1));  // bottom block first
    EXPECT_NE(form_->findChild<QLabel*>(QStringLiteral("Label1")), nullptr);
}

// Escape ends the program but writes no settings file, unlike closing the window, which the next
// test covers.
TEST_F(MainWindow, EscapeEndsTheProgramWithoutSaving)
{
    form_->playfield().setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered synchronously and without taking ownership, so the event may live on the stack and
    // its effect can be checked straight away.
    QApplication::sendEvent(&form_->playfield(), &escape);
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(MainWindow, ClosingTheWindowSavesAndEnds)
{
    form_->close();
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(std::filesystem::exists(iniPath()));
}

// Whether a pause box comes after one of the program's boxes has closed and
// the program has been without the keyboard for `awayMs` (-1: it does not
// come back): when the desktop hands it back within a moment, as mutter
// does after a box, the player has not left and no pause box comes.
TEST_F(MainWindow, CountsAFocusLossOnlyWhenTheKeyboardStaysAway)
{
    struct Row {
        int awayMs;
        int pauseBoxes;
    };
    int boxes = 0;
    QTimer answering;  // runs inside a box's own loop too
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->button(QMessageBox::Ok)->click();
        }
    });
    answering.start(20);
    const auto pumpFor = [](int ms, const std::function<void()>& each = {}) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (each) each();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    };
    for (const Row row : {Row{0, 0}, Row{100, 0}, Row{-1, 1}}) {
        SCOPED_TRACE(row.awayMs);
        form_->recordsCommand();
        pumpFor(100);
        ASSERT_EQ(QApplication::activeWindow(), form_.get());
        boxes = 0;
        QApplication::setActiveWindow(nullptr);
        QElapsedTimer away;
        away.start();
        pumpFor(1000, [&] {
            if (row.awayMs >= 0 && away.elapsed() >= row.awayMs && !QApplication::activeWindow())
                QApplication::setActiveWindow(form_.get());
        });
        EXPECT_EQ(boxes, row.pauseBoxes);
        QApplication::setActiveWindow(form_.get());
    }
}

// The player switching to another program counts as a focus loss wherever
// the keyboard is in the window: on the playfield, or on Start reached with
// Tab (no game runs, so the pause box comes; the second loss follows the
// first one's box, and counts once the keyboard has stayed away a moment).
TEST_F(MainWindow, CountsAFocusLossWhereverTheKeyboardIsInTheWindow)
{
    int boxes = 0;
    QTimer answering;  // runs inside the box's own loop
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->button(QMessageBox::Ok)->click();
        }
    });
    answering.start(20);
    for (const char* holder : {"Picture1", "Label1"}) {
        SCOPED_TRACE(holder);
        QApplication::setActiveWindow(form_.get());
        QWidget* widget = control<QWidget>(holder);
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget->hasFocus());
        boxes = 0;
        QApplication::setActiveWindow(nullptr);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(boxes, 1);
    }
}

// However the desktop's close reaches the window, once its platform window
// is going the game ends in the wait it was in: no piece falls on, nothing
// is drawn.
TEST_F(MainWindow, ThePlatformWindowGoingDuringAGameEndsIt)
{
    int piecesAtClose = -1;
    pump_.onPump = [&](int pump) {
        if (pump == 30) {
            piecesAtClose = form_->game().spritesNamed();
            form_->windowHandle()->destroy();
        } else if (pump == 3000) {
            ADD_FAILURE() << "the game went on";
            form_->game().requestEnd();
        }
    };
    form_->startCommand();
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(form_->game().endRequested());
    EXPECT_EQ(form_->game().spritesNamed(), piecesAtClose);
    EXPECT_TRUE(std::filesystem::exists(iniPath()));
}

}  // namespace
}  // namespace uitest
