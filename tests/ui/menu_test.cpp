// The menu bar: the tree, the option commands and their check marks, the
// enabling rules, the two languages and the About window.

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionMenuItem>

#include <map>

#include "ui/about.hpp"
#include "ui/label_button.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

// Fixture for the menu tests: it reads captions and check marks back from the live form, and runs
// a piece of a test in the middle of a game.
class Menus : public WindowTest {
protected:
    // Captions of a menu's entries in display order; "-" for a separator.
    static QStringList entries(const QMenu* menu)
    {
        QStringList captions;
        for (const QAction* action : menu->actions()) captions << (action->isSeparator() ? "-" : action->text());
        return captions;
    }
    // Names of the checked items among the colour-count and picture items.
    QStringList checkedOptions() const
    {
        QStringList names;
        // Walks the form's whole object tree, so items in nested menus are found too. The language
        // items (mol) and the mpa items are left out by prefix; what remains is the colour levels,
        // the colour counts and the pictures.
        for (QAction* item : form_->findChildren<QAction*>())
            if (item->isChecked() && !item->objectName().startsWith("mol") && !item->objectName().startsWith("mpa"))
                names << item->objectName();
        // Sorted so that comparisons don't depend on the order of the object tree. The sort is
        // case-sensitive, capitals first: expected lists must put mocEasy before mocc5.
        names.sort();
        return names;
    }
    // Runs `during` inside the first wait of a game, then stops the game.
    void duringAGame(const std::function<void()>& during)
    {
        // The hook gets the number of the wait. Only wait 1 acts, so `during` and the Stop command
        // run once even if the game waits again while it ends.
        pump_.onPump = [this, during](int pump) {
            if (pump != 1) return;
            during();
            // Must be set up before the Stop command, which opens the game-over box from inside
            // that call. `during` must have used up its own box answers by now, or this one would
            // meet the wrong box.
            answerNextBox();
            form_->startCommand();  // the Stop command
        };
        // Returns when the game has ended, because the game runs inside this call. The hook
        // therefore has to be in place before it, and is cleared after it so that a later game in
        // the same test doesn't run it.
        form_->startCommand();
        pump_.onPump = nullptr;
    }
};

TEST_F(Menus, HoldTheDesignedTreeAtStart)
{
    const QMenuBar* bar = form_->menuBar();
    EXPECT_EQ(entries(menu("mGame")), QStringList({"&Старт", "&Пауза", "-", "&Рекорды", "-", "&Выход"}));
    QStringList top;
    for (const QAction* menu : bar->actions()) top << menu->text();
    EXPECT_EQ(top, QStringList({"&Игра", "&Опции", "&Хэлп!"}));
    // The designed items, then the pace for a player who listens to the game.
    EXPECT_EQ(entries(menu("mOptions")), QStringList({"&Кол-во цветов", "Ка&ртинка", "-", "&Язык", "-", "&Темп"}));
    EXPECT_EQ(entries(menu("moPace")), QStringList({"&Обычный", "В &2 раза медленнее", "В &4 раза медленнее"}));
    EXPECT_EQ(entries(menu("moColors")),
              QStringList({"&5 (Легко!)", "&6 (Уже что-то)", "&7 (Сложновато)", "-", "&По выбору"}));
    EXPECT_EQ(entries(menu("mocc")), QStringList({"&3", "&4", "&5", "&6", "&7"}));
    EXPECT_EQ(entries(menu("moPict")), QStringList({"&Нету", "-", "По &цветам", "-", "&Стрела", "&Буби", "&Черви",
                                                    "&Крести", "&Пики", "&Шарик", "&Звезда", "&Треугольник"}));
    EXPECT_EQ(entries(menu("moLanguage")), QStringList({"&Русский", "&English"}));
    EXPECT_EQ(entries(menu("mHelp")), QStringList({"&Индекс...", "-", "&О программе..."}));

    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {item("mhIndex"), Qt::Key_F1},   {item("mgStart"), Qt::Key_F2}, {item("mgTabRec"), Qt::Key_F3},
        {item("mopColors"), Qt::Key_F4}, {item("mocc5"), Qt::Key_F5},   {item("mocc6"), Qt::Key_F6},
        {item("mocc7"), Qt::Key_F7},
    };
    for (const auto& [item, key] : shortcuts) EXPECT_EQ(item->shortcut(), key) << item->objectName().toStdString();
    // Five colours carry two marks, the level's (mocEasy) and the count's (mocc5); the third is
    // the picture's.
    EXPECT_EQ(checkedOptions(), QStringList({"mocEasy", "mocc5", "mopColors"}));
    EXPECT_TRUE(item("molRus")->isChecked());
    EXPECT_FALSE(item("molEng")->isChecked());
    EXPECT_TRUE(item("mpaNormal")->isChecked());
    EXPECT_FALSE(item("mhIndex")->isEnabled());
}

// What a menu's items are drawn as: each caption with the kind of mark the
// style is asked to draw beside it when the menu paints.
std::map<QString, QStyleOptionMenuItem::CheckType> drawnMarks(QMenu* menu)
{
    // Passes the drawing on to the normal style and notes each menu item on the way. The map is
    // mutable because drawControl is const.
    class RecordingStyle final : public QProxyStyle {
    public:
        mutable std::map<QString, QStyleOptionMenuItem::CheckType> marks;
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override
        {
            // Separators have no text and are skipped. A shortcut follows its caption after a tab,
            // so the key is cut there: "&Старт", a tab and "F2" is stored as "&Старт", which is
            // what the action's text() gives.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && element == CE_MenuItem && !item->text.isEmpty())
                marks[item->text.section(QLatin1Char('\t'), 0, 0)] = item->checkType;
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    } style;
    menu->setStyle(&style);
    // Grabbing paints the menu into a picture without opening it, which is enough to make the
    // style draw the items.
    menu->grab();
    // setStyle takes no ownership and the style is a local object, so the menu must let go of it
    // before this function returns.
    menu->setStyle(nullptr);
    return style.marks;
}

TEST_F(Menus, ExclusiveChoicesAreRadioItemsAndNoOtherItemHasAMark)
{
    // One row for each exclusive group, in the order the actions were added to it: the comparison
    // below checks the order as well as the names.
    const QStringList groups[] = {
        {"mocEasy", "mocNorm", "mocHard"},
        {"mocc3", "mocc4", "mocc5", "mocc6", "mocc7"},
        {"mopNone", "mopColors", "mopArrow", "mopRomb", "mopHeart", "mopCross", "mopVini", "mopBall", "mopZvezda",
         "mopTreug"},
        {"molRus", "molEng"},
    };
    QStringList radioItems;
    for (const QStringList& names : groups) {
        SCOPED_TRACE(names.join(' ').toStdString());
        const QActionGroup* group = item(names.front().toLatin1().constData())->actionGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->isExclusive());
        QStringList members;
        for (const QAction* member : group->actions()) members << member->objectName();
        EXPECT_EQ(members, names);
        // Gathers the names from the groups, so that the second half of the test knows which
        // entries should be drawn with a radio mark.
        radioItems << names;
    }
    for (const char* name : {"mGame", "mOptions", "moColors", "mocc", "moPict", "moLanguage", "mHelp"}) {
        const auto marks = drawnMarks(menu(name));
        for (const QAction* entry : menu(name)->actions()) {
            if (entry->isSeparator()) continue;
            SCOPED_TRACE(entry->text().toStdString());
            // Checked first because at() throws on a missing key. It also shows that the entry was
            // really painted.
            ASSERT_EQ(marks.count(entry->text()), 1U);
            // Entries that open a submenu are in none of the groups, so they too are expected to
            // have no mark.
            EXPECT_EQ(marks.at(entry->text()), radioItems.contains(entry->objectName())
                                                   ? QStyleOptionMenuItem::Exclusive
                                                   : QStyleOptionMenuItem::NotCheckable);
        }
    }
}

TEST_F(Menus, ColourCommandsMoveTheirMarksAndSetTheCount)
{
    struct Row {
        QAction* item;
        QStringList checked;
        int colourCount;
    };
    // The rows run in order on one form, each starting from the marks the last one left. Counts 3
    // and 4 belong to no level, so mocEasy loses its mark there and none takes its place; 5, 6 and
    // 7 mark a level and a count together. The picture's mark stays throughout.
    const Row rows[] = {
        {item("mocEasy"), {"mocEasy", "mocc5", "mopColors"}, 5},  // the checked item: nothing changes
        {item("mocc3"), {"mocc3", "mopColors"}, 3},
        {item("mocc3"), {"mocc3", "mopColors"}, 3},  // 3 again re-applies the same marks
        {item("mocc4"), {"mocc4", "mopColors"}, 4},
        {item("mocHard"), {"mocHard", "mocc7", "mopColors"}, 7},
        {item("mocc6"), {"mocNorm", "mocc6", "mopColors"}, 6},  // the custom 6 runs the Norm command
        {item("mocEasy"), {"mocEasy", "mocc5", "mopColors"}, 5},
        {item("mocc5"), {"mocEasy", "mocc5", "mopColors"}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->objectName().toStdString());
        row.item->trigger();
        EXPECT_EQ(checkedOptions(), row.checked);
        EXPECT_EQ(form_->game().colourCount(), row.colourCount);
    }
}

TEST_F(Menus, PictureCommandsKeepOneMarkAndTheStoredMode)
{
    // The order is the numbering of the modes, which start at 1: mode 1 is mopNone at index 0,
    // mode 10 is mopTreug at index 9.
    const std::array<QAction*, 10> pictureItems{item("mopNone"),   item("mopColors"), item("mopArrow"), item("mopRomb"),
                                                item("mopHeart"),  item("mopCross"),  item("mopVini"),  item("mopBall"),
                                                item("mopZvezda"), item("mopTreug")};
    // Starts with the mode already chosen at start and picks 10 twice in a row: choosing the
    // checked picture again must not take its mark away.
    for (int mode : {2, 1, 10, 10, 4, 2}) {
        QAction* chosen = pictureItems[static_cast<std::size_t>(mode - 1)];
        chosen->trigger();
        int marks = 0;
        for (QAction* picture : pictureItems) marks += picture->isChecked();
        EXPECT_EQ(marks, 1);
        EXPECT_TRUE(chosen->isChecked());
        EXPECT_EQ(form_->choices().pictureMode, mode);
    }
}

TEST_F(Menus, OpeningMenusEnablesByWhetherAGameRuns)
{
    // Emitting the signal runs what opening the menu would run, without a popup that waits for the
    // user.
    emit menu("mGame")->aboutToShow();
    EXPECT_FALSE(item("mgPause")->isEnabled());
    emit menu("mOptions")->aboutToShow();
    EXPECT_TRUE(menu("moColors")->menuAction()->isEnabled());

    // Each value starts as the opposite of what is expected after the game, so the test fails if
    // the code inside the game never runs.
    bool pauseDuring = false, colorsDuring = true, pictureDuring = false, labelDuring = false;
    duringAGame([&] {
        emit menu("mGame")->aboutToShow();
        emit menu("mOptions")->aboutToShow();
        pauseDuring = item("mgPause")->isEnabled();
        labelDuring = control<ui::LabelButton>("Label2")->isEnabled();
        colorsDuring = menu("moColors")->menuAction()->isEnabled();
        pictureDuring = menu("moPict")->menuAction()->isEnabled() && menu("moLanguage")->menuAction()->isEnabled();
    });
    EXPECT_TRUE(pauseDuring);
    EXPECT_TRUE(labelDuring);
    EXPECT_FALSE(colorsDuring);
    EXPECT_TRUE(pictureDuring);
    // After the game: Pause is off again, Colours stays off until Options is opened again.
    EXPECT_FALSE(item("mgPause")->isEnabled());
    EXPECT_FALSE(menu("moColors")->menuAction()->isEnabled());
    emit menu("mOptions")->aboutToShow();
    EXPECT_TRUE(menu("moColors")->menuAction()->isEnabled());
}

TEST_F(Menus, RecordsShowsTheRussianNoticeWithABlankTitleInBothLanguages)
{
    for (QAction* language : {item("molRus"), item("molEng")}) {
        language->trigger();
        // The title starts as something no box shows, so a box that never opened isn't mistaken
        // for one with a blank title.
        QString text, title = "unset";
        // Set up before the trigger, which doesn't return until the box is closed.
        answerNextBox([&](QWidget* box) {
            text = boxText(box);
            title = box->windowTitle();
        });
        item("mgTabRec")->trigger();
        EXPECT_EQ(text, "Эта функция ещё разрабатывается! Обратитесь к автору.");
        EXPECT_EQ(title, " ");  // an empty one would show the program's name
    }
}

TEST_F(Menus, SwitchLanguagesAndBack)
{
    item("molRus")->trigger();  // the checked language: not even the designed captions change
    EXPECT_EQ(item("mgExit")->text(), "&Выход");
    EXPECT_EQ(item("mhIndex")->text(), "&Индекс...");

    item("molEng")->trigger();
    EXPECT_EQ(menu("mGame")->title(), "&Game");
    EXPECT_EQ(menu("mOptions")->title(), "&Options");
    EXPECT_EQ(menu("mHelp")->title(), "&Help");
    EXPECT_EQ(item("mgStart")->text(), "&Start");
    EXPECT_EQ(control<ui::LabelButton>("Label1")->text(), "Start");
    EXPECT_EQ(control<ui::LabelButton>("Label2")->text(), "Pause");
    EXPECT_EQ(control("Label3")->text(), "Score:");
    EXPECT_EQ(control("Label5")->text(), "Speed:");
    EXPECT_EQ(item("mgExit")->text(), "E&xit");
    // Index 2 because the separator after the first entry counts as an entry.
    EXPECT_EQ(entries(menu("moPict")).at(2), "to &Colors");
    // The right edge stays put while the width follows the language: 248 + 89 = 337 here, and 272
    // + 65 = 337 in Russian below.
    EXPECT_EQ(control("Speed")->geometry(), QRect(248, 96, 89, 25));
    // Asks whether the control would show if the form did, so the answer doesn't depend on the
    // form being on screen.
    EXPECT_FALSE(control("Speed")->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->choices().language, core::Language::English);
    EXPECT_TRUE(item("molEng")->isChecked());
    EXPECT_FALSE(item("molRus")->isChecked());
    EXPECT_EQ(entries(menu("mocc")), QStringList({"&3", "&4", "&5", "&6", "&7"}));

    // Switching back doesn't restore the designed captions: "&Выход" becomes "&Всем пока!" and
    // "&Индекс..." loses its dots. The checks at the top of this test hold only before the first
    // real switch.
    item("molRus")->trigger();
    EXPECT_EQ(item("mgExit")->text(), "&Всем пока!");
    EXPECT_EQ(item("mhIndex")->text(), "&Индекс");
    EXPECT_EQ(control("Label3")->text(), "Очки:");
    EXPECT_EQ(control("Speed")->geometry(), QRect(272, 96, 65, 25));
    EXPECT_EQ(form_->choices().language, core::Language::Russian);
    EXPECT_EQ(form_->windowTitle(), "Stakari");
}

TEST_F(Menus, SwitchingDuringAGameShowsTheStopTextUntilTheGameEnds)
{
    QString startText, label, pauseText;
    duringAGame([&] {
        item("molEng")->trigger();
        startText = item("mgStart")->text();
        label = control<ui::LabelButton>("Label1")->text();
        // Answers the pause box inside the running game. It is used up by the trigger below,
        // before duringAGame sets up the answer for the game-over box.
        answerNextBox([&](QWidget* box) { pauseText = boxText(box); });
        item("mgPause")->trigger();
    });
    EXPECT_EQ(startText, "&Stop");
    EXPECT_EQ(label, "Stop");
    EXPECT_EQ(pauseText, "         Pause ! ");
    // The end of the game puts the Start text back in the language chosen during it, not in the
    // one the game began with.
    EXPECT_EQ(item("mgStart")->text(), "&Start");
    EXPECT_EQ(control<ui::LabelButton>("Label1")->text(), "Start");
}

TEST_F(Menus, AboutWindowCaptionFollowsTheLanguage)
{
    for (auto [language, caption] :
         {std::pair{item("molRus"), "О программе..."}, std::pair{item("molEng"), "About..."}}) {
        language->trigger();
        QString title, text;
        answerNextBox([&](QWidget* box) {
            title = box->windowTitle();
            text = box->findChild<QLabel*>("abtext")->text();
        });
        item("mhAbout")->trigger();
        EXPECT_EQ(title, caption);
        // The same text is expected in both languages; only the caption changes.
        EXPECT_EQ(text, ui::AboutWindow::textBlockContent());
    }
    EXPECT_TRUE(ui::AboutWindow::textBlockContent().startsWith("\n\n\nЕсли Вы найдете ошибки\nпишите на\n"));
}

TEST_F(Menus, AboutShowsTheWholeContactLinesInsideTheWindow)
{
    answerNextBox([&](QWidget* box) {
        for (const char* name : {"Label2", "Label3"}) {
            const auto* line = box->findChild<QLabel*>(name);
            SCOPED_TRACE(name);
            // A label narrower than its size hint would cut off its text.
            EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
            // The designed width is in twips, 15 to a pixel: 2055 / 15 = 137 pixels.
            EXPECT_GE(line->width(), qRound(2055 / 15.0));  // never narrower than designed
            EXPECT_LE(line->geometry().right(), box->width() - 8);
        }
    });
    item("mhAbout")->trigger();
}

TEST_F(Menus, AboutReopensWhereLeftAfterOkAndCentredAfterClosing)
{
    QPoint opened, reopened, afterClose;
    // Three openings in a fixed order: the first is moved by (40, 30) and left by OK, the second
    // must open at the moved place and is closed by its close box, and the third must be back
    // where the first one opened.
    answerNextBox([&](QWidget* box) {
        opened = box->pos();
        box->move(opened + QPoint(40, 30));
        box->findChild<QPushButton*>("butOK")->click();
    });
    item("mhAbout")->trigger();
    answerNextBox([&](QWidget* box) {
        reopened = box->pos();
        box->close();  // the close box unloads it
    });
    item("mhAbout")->trigger();
    answerNextBox([&](QWidget* box) { afterClose = box->pos(); });
    item("mhAbout")->trigger();
    EXPECT_EQ(reopened, opened + QPoint(40, 30));
    EXPECT_EQ(afterClose, opened);
}

TEST_F(Menus, IndexDoesNothing)
{
    item("mhIndex")->trigger();  // disabled: Qt ignores it
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ended_, 0);
}

}  // namespace
}  // namespace uitest
