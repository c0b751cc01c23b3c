// What assistive technology sees: named controls, buttons that press and
// pass the game's keys on, the score as the score label's text and value,
// the well and the next piece by their colours, no hidden control; and what
// it is told as a game goes.

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "core/well.hpp"
#include "ui/label_button.hpp"
#include "ui/narration.hpp"
#include "ui/playfield.hpp"
#include "ui/twips.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

// Each test looks at the real window through Qt's accessibility interfaces or, for what is told
// during play, through the messages gathered in told_. A game runs inside the call that starts it,
// so that call returns only when the game is over. Hence the order in the tests: pump_.onPump is
// set first, as the only place from which keys and commands reach a running game, then
// answerNextBox is set up for the game-over box, and only then is Start triggered. Checks on the
// messages follow once it returns.
class Accessibility : public WindowTest {
protected:
    // Three colours; what the narration tells is recorded, with the piece,
    // its column, the next piece and the score as they were at that moment.
    void SetUp() override
    {
        // The base set-up comes first, since the lines after it already use form_.
        WindowTest::SetUp();
        core::Choices chosen = form_->choices();
        chosen.colourCount = 3;
        form_->apply(chosen);
        // Connected without a context object, the lambda runs directly inside the signal, so
        // game() is read while the message is being told and not after the game has moved on.
        QObject::connect(form_->findChild<ui::GameNarration*>(), &ui::GameNarration::told, [this](const QString& news) {
            const core::Game& game = form_->game();
            told_.push_back({news, game.piece().colours, game.piece().column, game.nextColours(), game.score()});
        });
    }
    // Holds copies, so that a message can still be compared with later ones when the game is over.
    struct Told {
        QString news;
        std::array<core::ColourCode, 3> piece;
        int column;
        std::array<core::ColourCode, 3> next;
        std::int32_t score;
    };
    std::vector<Told> told_;
};

// The names a player hears for the three colours of a piece, top to bottom.
QString named(const std::array<core::ColourCode, 3>& colours, bool english = false)
{
    // Both lists are indexed by a code's distance from core::kFirstCode, so they must keep the
    // order of the codes and the same length, and a code must lie within the seven. The well test
    // fits this order: 9 reads as blue, 12 as red three places on, 14 as yellow five places on.
    static const char* const russian[] = {"синий", "зелёный", "голубой", "красный", "фиолетовый", "жёлтый", "белый"};
    static const char* const inEnglish[] = {"blue", "green", "cyan", "red", "magenta", "yellow", "white"};
    QStringList names;
    for (const core::ColourCode code : colours)
        names << QString::fromUtf8((english ? inEnglish : russian)[code - core::kFirstCode]);
    return names.join(QStringLiteral(", "));
}
QString capitalised(QString text)
{
    // The text must not be empty. Only its first letter changes: "red, blue, green" becomes "Red,
    // blue, green".
    text[0] = text[0].toUpper();
    return text;
}

QString accessibleText(QObject* object, QAccessible::Text t)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    // An object without an interface yields a text that matches no expected name, so the
    // comparison fails with a readable message instead of a null pointer being followed.
    return accessible ? accessible->text(t) : QStringLiteral("<none>");
}

TEST_F(Accessibility, NamesTheControlsInTheCurrentLanguage)
{
    const std::pair<QObject*, const char*> russian[] = {
        {&form_->playfield(), "Игровое поле"},         {control("Label4"), "Следующая фигура"},
        {control<ui::ScoreLabel>("MyPoint"), "Очки"},  {control<ui::LabelButton>("Label1"), "Старт"},
        {control<ui::LabelButton>("Label2"), "Пауза"},
    };
    for (const auto& [control, name] : russian) EXPECT_EQ(accessibleText(control, QAccessible::Name), name);

    // The language changes while the window is open and the same controls are asked again, so a
    // name fixed when the control was made would fail here.
    item("molEng")->trigger();
    const std::pair<QObject*, const char*> english[] = {
        {&form_->playfield(), "Playfield"},
        {control("Label4"), "Next piece"},
        {control<ui::ScoreLabel>("MyPoint"), "Score"},
        {control<ui::LabelButton>("Label1"), "Start"},
        {control<ui::LabelButton>("Label2"), "Pause"},
    };
    for (const auto& [control, name] : english) EXPECT_EQ(accessibleText(control, QAccessible::Name), name);
}

TEST_F(Accessibility, TheScoresDigitsAreItsTextAndValue)
{
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(control<ui::ScoreLabel>("MyPoint"));
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->textInterface(), nullptr);
    // The label keeps its leading zeros in both text and value, unlike the spoken score: "001600"
    // here would be told as "Score 1600."
    for (const char* digits : {"000000", "001600"}) {
        form_->drawing().showScore(digits);
        EXPECT_EQ(score->textInterface()->text(0, score->textInterface()->characterCount()), digits);
        EXPECT_EQ(score->text(QAccessible::Value), digits);
    }
    EXPECT_TRUE(score->state().readOnly);
}

TEST_F(Accessibility, TheClientAreaListsOnlyTheControlsItShows)
{
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form_->centralWidget());
    ASSERT_NE(client, nullptr);
    QList<QObject*> listed;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        ASSERT_NE(child, nullptr);
        // child() and indexOfChild() must be inverses, as a client may walk the tree in either
        // direction.
        EXPECT_EQ(client->indexOfChild(child), i);
        listed << child->object();
    }
    EXPECT_TRUE(listed.contains(control<ui::ScoreLabel>("MyPoint")));
    EXPECT_TRUE(listed.contains(control<ui::LabelButton>("Label1")));
    EXPECT_FALSE(listed.contains(control("Speed")));
    EXPECT_FALSE(listed.contains(control("Label5")));
}

TEST_F(Accessibility, LabelButtonsAreButtonsThatPress)
{
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(control<ui::LabelButton>("Label1"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->role(), QAccessible::Button);
    ASSERT_NE(start->actionInterface(), nullptr);

    // Pressing Start runs a whole game: answer its game-over box.
    QString overText;
    // Set up before the press, because doAction does not return until the game has ended and its
    // box has been answered.
    answerNextBox([&](QWidget* box) { overText = boxText(box); });
    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(overText, "Вот и приплыли!");

    // Pause is unavailable while no game runs, and pressing it then opens no box.
    QAccessibleInterface* pause = QAccessible::queryAccessibleInterface(control<ui::LabelButton>("Label2"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->state().disabled);
    // No answer is set up this time, so a box opened by mistake would not be dismissed by the
    // test.
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Accessibility, StartAndPausePassTheGamesKeysOnAndPressOnReturn)
{
    auto* start = control<ui::LabelButton>("Label1");
    auto* pause = control<ui::LabelButton>("Label2");
    int column = 0;
    bool paused = false;
    // One step per pump: Left at 3, the column read at 4 once the key has had a pump to act, Pause
    // at 5, Stop at 6. Each answer is set up before the key that opens its box.
    pump_.onPump = [&](int pump) {
        if (pump == 3) QTest::keyClick(start, Qt::Key_Left);  // a game key from the focused Start (Stop) button
        if (pump == 4) column = form_->game().piece().column;
        if (pump == 5) {
            answerNextBox([&](QWidget* box) { paused = boxText(box).contains(QStringLiteral("Пауза")); });
            QTest::keyClick(pause, Qt::Key_Return);
        }
        if (pump == 6) {
            answerNextBox();                         // the game-over box
            QTest::keyClick(start, Qt::Key_Return);  // Stop
        }
    };
    QTest::keyClick(start, Qt::Key_Return);
    // One press of Left moves the piece one column from where it enters, which shows that the
    // button handed the key to the game.
    EXPECT_EQ(column, core::kEntryColumn - 1);
    EXPECT_TRUE(paused);
    EXPECT_FALSE(form_->game().isRunning());
    // A game played to its end is not running either, so the pump count is what proves that Return
    // on the button stopped it.
    EXPECT_LT(pump_.pumps, 20) << "the game was not stopped from the button";
}

// A piece is its colours top to bottom, three words; a move where it will
// land (the row counted from the bottom, what lies under it); a cycle the
// new colours; nothing while it only falls.
TEST_F(Accessibility, TellsEachPieceByItsColoursEachMoveByWhereItLandsAndTheStop)
{
    pump_.onPump = [&](int pump) {
        if (pump == 5) form_->game().keyDown(core::Key::Left);
        if (pump == 15) form_->game().keyDown(core::Key::Up);
        if (pump == 40) form_->game().startCommand();  // Stop, long before the piece lands
    };
    QString over;
    answerNextBox([&](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) over = label->accessibleName();
    });
    item("mgStart")->trigger();

    ASSERT_EQ(told_.size(), 4u) << "told: " << (told_.empty() ? QString() : told_.back().news).toStdString();
    EXPECT_EQ(told_[0].news,
              capitalised(named(told_[0].piece).replace(QStringLiteral(", "), QStringLiteral(" "))) + ".");
    EXPECT_EQ(told_[1].news, "Ряд 1, дно.");
    const auto& [top, middle, bottom] = told_[0].piece;
    EXPECT_EQ(told_[2].news,
              capitalised(named({bottom, top, middle}).replace(QStringLiteral(", "), QStringLiteral(" "))) + ".");
    EXPECT_EQ(told_[3].news, "Игра остановлена.");
    EXPECT_EQ(over, "Вот и приплыли! Очки 0.");
}

// Asked for with a key, in either keyboard layout: the next piece; where the
// piece will land with the heights of the six columns. An option key says
// what it chose.
TEST_F(Accessibility, TellsTheNextPieceTheLandingAndTheChoiceWhenAsked)
{
    item("molEng")->trigger();
    told_.clear();
    std::array<core::ColourCode, 3> next{};
    pump_.onPump = [&](int pump) {
        if (pump == 3) {
            next = form_->game().nextColours();
            QTest::keyClick(&form_->playfield(), Qt::Key_N);
            QTest::keyClick(&form_->playfield(), Qt::Key_L);
            QKeyEvent te(QEvent::KeyPress, 0x0422, Qt::NoModifier, QStringLiteral("т"));  // where N is
            QApplication::sendEvent(&form_->playfield(), &te);
        }
        if (pump == 6) form_->game().startCommand();
    };
    answerNextBox();
    item("mgStart")->trigger();
    ASSERT_GE(told_.size(), 4u);
    EXPECT_EQ(told_[1].news, "Next: " + named(next, true) + ".");
    EXPECT_EQ(told_[2].news, "Column 3, row 1, floor. Heights 0 0 0 0 0 0.");
    EXPECT_EQ(told_[3].news, told_[1].news);

    told_.clear();
    item("mopColors")->trigger();
    item("mocc7")->trigger();
    item("mpaHalf")->trigger();
    ASSERT_EQ(told_.size(), 3u);
    EXPECT_EQ(told_[0].news, "Picture: to Colors.");
    EXPECT_EQ(told_[1].news, "Custom: 7.");
    EXPECT_EQ(told_[2].news, "Pace: Half speed.");
}

// What a screen reader is shown as the game is told: each message is a
// notification of its own in the status bar, and keeps its words after the
// next one is out, since a screen reader may read it only then and keeps
// what it has read of an object.
std::vector<QAccessibleInterface*> shownNews;
// Qt takes a plain function as its update handler, which cannot capture a test's state, so the
// interfaces go into a variable outside the fixture that the test must clear first.
void recordShownNews(QAccessibleEvent* event)
{
    QAccessibleInterface* shown = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && shown && shown->role() == QAccessible::Notification)
        shownNews.push_back(shown);
}
// As when a screen reader is listening.
void setScreenReaderActive(bool active)
{
    // This goes through Qt's private headers, which carry no promise of compatibility between Qt
    // releases.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

TEST_F(Accessibility, EachMessageIsANotificationOfItsOwnThatKeepsItsWords)
{
    shownNews.clear();
    // The handler and the active state belong to the whole process, so both are put back after the
    // game and before the first assertion, which could leave the test early.
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(recordShownNews);
    setScreenReaderActive(true);
    pump_.onPump = [&](int pump) {
        if (pump == 5) form_->game().keyDown(core::Key::Left);
        if (pump == 10) form_->game().keyDown(core::Key::Right);
        if (pump == 15) form_->game().keyDown(core::Key::Up);
        if (pump == 40) form_->game().startCommand();
    };
    answerNextBox();
    item("mgStart")->trigger();
    setScreenReaderActive(false);
    QAccessible::installUpdateHandler(before);

    // Both sizes are asserted, not just expected, because the loop uses one index for both lists.
    // The five messages are start, left, right, turn and stop.
    ASSERT_EQ(shownNews.size(), told_.size());
    ASSERT_EQ(told_.size(), 5u);
    for (std::size_t i = 0; i < told_.size(); ++i) {
        QAccessibleInterface* news = shownNews[i];
        // Names are read only after the last message is out, so an object reused for later news
        // would show the wrong words here.
        EXPECT_EQ(news->text(QAccessible::Name).toStdString(), told_[i].news.toStdString())
            << "message " << i << " changed its words";
        ASSERT_NE(news->parent(), nullptr) << i;
        EXPECT_EQ(news->parent()->role(), QAccessible::StatusBar) << i;
        // Matching words are not enough: each message must also be a different object from all
        // those before it.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(news, shownNews[j]) << i << " is " << j << " shown again";
    }
    QAccessibleInterface* statusBar = shownNews.back()->parent();
    // The link is one-way for old news: every message still names the status bar as its parent,
    // but the bar lists only the latest, so the first one has index -1.
    EXPECT_EQ(statusBar->childCount(), 1);
    EXPECT_EQ(statusBar->child(0), shownNews.back()) << "the status bar does not tell the last news";
    EXPECT_EQ(statusBar->indexOfChild(shownNews.back()), 0);
    EXPECT_EQ(statusBar->indexOfChild(shownNews.front()), -1);
}

// Each new piece is the one shown next; a clear comes after the piece's
// colours, pass by pass with the blocks of each colour it removed, then the
// new score, which those passes make.
TEST_F(Accessibility, TellsEachNewPieceAndEachClearByWhatItRemovedAndTheFinalScore)
{
    item("molEng")->trigger();
    told_.clear();
    // Each piece is dropped at once, spread over the well: 0, 2 left, 1 left, 1 right, 2 right, 3 right.
    std::string lastPiece;
    int dropped = 0;
    pump_.onPump = [&](int) {
        core::Game& game = form_->game();
        if (game.piece().names[0] == lastPiece) return;
        lastPiece = game.piece().names[0];
        static constexpr int kShifts[] = {0, -2, -1, 1, 2, 3};
        const int shift = kShifts[dropped++ % 6];
        for (int i = 0; i < std::abs(shift); ++i) game.keyDown(shift < 0 ? core::Key::Left : core::Key::Right);
        game.keyDown(core::Key::Down);
    };
    QString over;
    answerNextBox([&](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) over = label->accessibleName();
    });
    item("mgStart")->trigger();  // a whole game, to the end

    const QRegularExpression pass(QStringLiteral("^(?:chain (\\d+): )?((?:[a-z]+ \\d+(?:, )?)+)$"));
    std::int32_t scoreTold = 0;
    int pieces = 0, clears = 0;
    const Told* before = nullptr;
    for (std::size_t i = 0; i < told_.size(); ++i) {
        const Told& now = told_[i];
        QStringList sentences = now.news.split(QStringLiteral(". "));
        sentences.last().chop(1);                                  // the full stop
        if (now.news.startsWith(QLatin1String("Row "))) continue;  // a move
        EXPECT_EQ(sentences.front(),
                  capitalised(named(now.piece, true).replace(QStringLiteral(", "), QStringLiteral(" "))))
            << "message " << i;
        if (before) {
            EXPECT_EQ(now.piece, before->next) << "message " << i << ": not the piece shown next";
        }
        before = &now;
        ++pieces;
        if (sentences.size() == 1) continue;
        // The passes, then the score.
        ASSERT_GE(sentences.size(), 3) << now.news.toStdString();
        std::int32_t points = 0;
        for (qsizetype s = 1; s + 1 < sentences.size(); ++s) {
            const QRegularExpressionMatch match = pass.match(sentences[s].toLower());
            ASSERT_TRUE(match.hasMatch()) << sentences[s].toStdString();
            EXPECT_EQ(match.captured(1).isEmpty() ? 1 : match.captured(1).toInt(), s) << now.news.toStdString();
            int removed = 0;
            for (const QString& colour : match.captured(2).split(QStringLiteral(", ")))
                removed += colour.section(u' ', 1).toInt();
            points += core::pointsFor(removed);
        }
        EXPECT_EQ(sentences.last(), "Score " + QString::number(now.score)) << "no leading zeros";
        EXPECT_EQ(now.score - scoreTold, points) << now.news.toStdString();
        scoreTold = now.score;
        ++clears;
    }
    EXPECT_GT(pieces, 5);
    EXPECT_GT(clears, 0) << "no block cleared in the whole game";
    EXPECT_EQ(scoreTold, form_->game().score());
    EXPECT_EQ(over, "Game Over! Score " + QString::number(form_->game().score()) + ".");
}

// The rows read the blocks drawn over their cells' middles, each by its
// column and colour, by the rules' codes: the falling piece where it falls,
// the well's blocks where they lie. Rows are counted from the bottom.
TEST_F(Accessibility, TheWellReadsRowByRowAndTheNextPieceByItsColours)
{
    ui::Playfield& field = form_->playfield();
    QAccessibleInterface* well = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(well, nullptr);
    ASSERT_EQ(well->childCount(), core::kRows);
    const auto row = [&](int fromTop) { return well->child(fromTop - 1); };
    const auto read = [&](int fromTop) { return row(fromTop)->text(QAccessible::Name); };
    QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(control("Label4"));
    EXPECT_EQ(preview->text(QAccessible::Name), "Следующая фигура") << "no next piece before the first game";

    const QRect fieldOnScreen(field.mapToGlobal(QPoint(0, 0)), field.size());
    std::array<core::ColourCode, 3> first{};
    std::vector<QStringList> falling, landed;
    QString nextRead;
    std::array<core::ColourCode, 3> next{};
    std::string firstName;
    pump_.onPump = [&](int pump) {
        core::Game& game = form_->game();
        if (pump == 1) {
            first = game.piece().colours;
            firstName = game.piece().names[0];
            // A tenth of a cell down: each block still shows in its cell.
            falling.push_back({read(1), read(2), read(3), read(4)});
            game.keyDown(core::Key::Left);
            game.keyDown(core::Key::Left);
            game.keyDown(core::Key::Down);
        } else if (game.piece().names[0] != firstName && landed.empty()) {
            landed.push_back({read(9), read(10), read(11), read(12)});
            nextRead = preview->text(QAccessible::Name);
            next = game.nextColours();
            game.startCommand();
        }
    };
    answerNextBox();
    item("mgStart")->trigger();

    const QStringList colours = named(first).split(QStringLiteral(", "));
    ASSERT_EQ(falling.size(), 1u);
    EXPECT_EQ(falling[0], QStringList({"Ряд 12: 3 " + colours[0], "Ряд 11: 3 " + colours[1], "Ряд 10: 3 " + colours[2],
                                       "Ряд 9: пусто"}));
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0], QStringList({"Ряд 4: пусто", "Ряд 3: 1 " + colours[0], "Ряд 2: 1 " + colours[1],
                                      "Ряд 1: 1 " + colours[2]}));
    EXPECT_EQ(nextRead, "Следующая фигура: " + named(next));
    for (int fromTop : {1, 7, 12}) {
        QAccessibleInterface* one = row(fromTop);
        EXPECT_EQ(well->childAt(one->rect().center().x(), one->rect().center().y()), one);
        EXPECT_TRUE(fieldOnScreen.contains(one->rect()));
        EXPECT_EQ(one->rect().size(), ui::pixelRect(0, 0, core::kColumns * core::kCellTwips, core::kCellTwips).size());
    }
    item("molEng")->trigger();
    EXPECT_EQ(read(12), "Row 1: 1 " + named(first, true).split(QStringLiteral(", ")).back());
}

// Orca's review reads a text again where it first found it, as many
// characters as it found, and puts texts whose middles are a few pixels
// apart on one line: every text of the review keeps its length as it
// changes, and the texts beside the well lie on the row beside them, within
// their controls' width.
TEST_F(Accessibility, TheReviewsTextsKeepTheirLengthsAndLieOnTheRowsBesideThem)
{
    ui::Playfield& field = form_->playfield();
    QAccessibleInterface* well = QAccessible::queryAccessibleInterface(&field);
    const auto textOf = [](QAccessibleInterface* one) { return one->textInterface(); };
    struct Beside {
        const char* control;
        int rowFromTop;
    };
    const Beside beside[] = {{"Label4", 1}, {"Label1", 1}, {"Label2", 2}, {"MyPoint", 3}, {"Label3", 3}};
    const auto lengths = [&] {
        std::vector<int> counts;
        counts.reserve(core::kRows + std::size(beside));
        for (int row = 0; row < core::kRows; ++row) counts.push_back(textOf(well->child(row))->characterCount());
        for (const Beside& one : beside)
            counts.push_back(textOf(QAccessible::queryAccessibleInterface(control(one.control)))->characterCount());
        return counts;
    };
    const std::vector<int> idle = lengths();
    std::vector<int> playing;
    QString startRead;
    pump_.onPump = [&](int pump) {
        if (pump != 1) return;
        playing = lengths();
        startRead = textOf(QAccessible::queryAccessibleInterface(control("Label1")))->text(0, idle[core::kRows + 1]);
        form_->game().startCommand();
    };
    answerNextBox();
    item("mgStart")->trigger();
    EXPECT_EQ(playing, idle) << "a text of the review changed its length";
    EXPECT_EQ(startRead.trimmed(), "Стоп");

    for (const Beside& one : beside) {
        QWidget* widget = control(one.control);
        QAccessibleTextInterface* text = textOf(QAccessible::queryAccessibleInterface(widget));
        const QRect band = well->child(one.rowFromTop - 1)->rect();
        const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        int right = onScreen.left();
        for (int offset = 0; offset < text->characterCount(); ++offset) {
            const QRect character = text->characterRect(offset);
            EXPECT_EQ(character.top(), band.top()) << one.control << offset;
            EXPECT_EQ(character.height(), band.height()) << one.control << offset;
            EXPECT_GE(character.left(), right) << one.control << offset << ": the characters overlap or go back";
            EXPECT_LE(character.right(), onScreen.right()) << one.control << offset;
            right = character.left();
        }
    }
}

}  // namespace
}  // namespace uitest
