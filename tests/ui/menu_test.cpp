// The menu bar: the tree, the option commands and their check marks, the
// enabling rules, the two languages and the About window.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "ui/about.hpp"
#include "ui/label_button.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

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
        for (QAction* item : form_->findChildren<QAction*>())
            if (item->isChecked() && !item->objectName().startsWith("mol")) names << item->objectName();
        names.sort();
        return names;
    }
    // Runs `during` inside the first wait of a game, then stops the game.
    void duringAGame(const std::function<void()>& during)
    {
        pump_.onPump = [this, during](int pump) {
            if (pump != 1) return;
            during();
            answerNextBox();
            form_->startCommand();  // the Stop command
        };
        form_->startCommand();
        pump_.onPump = nullptr;
    }
};

TEST_F(Menus, HoldTheDesignedTreeAtStart)
{
    const QMenuBar* bar = form_->menuBar();
    EXPECT_EQ(entries(form_->gameMenu), QStringList({"&Старт", "&Пауза", "-", "&Рекорды", "-", "&Выход"}));
    QStringList top;
    for (const QAction* menu : bar->actions()) top << menu->text();
    EXPECT_EQ(top, QStringList({"&Игра", "&Опции", "&Хэлп!"}));
    EXPECT_EQ(entries(form_->optionsMenu), QStringList({"&Кол-во цветов", "Ка&ртинка", "-", "&Язык"}));
    EXPECT_EQ(entries(form_->coloursMenu),
              QStringList({"&5 (Легко!)", "&6 (Уже что-то)", "&7 (Сложновато)", "-", "&По выбору"}));
    EXPECT_EQ(entries(form_->customColoursMenu), QStringList({"&3", "&4", "&5", "&6", "&7"}));
    EXPECT_EQ(entries(form_->pictureMenu), QStringList({"&Нету", "-", "По &цветам", "-", "&Стрела", "&Буби", "&Черви",
                                                        "&Крести", "&Пики", "&Шарик", "&Звезда", "&Треугольник"}));
    EXPECT_EQ(entries(form_->languageMenu), QStringList({"&Русский", "&English"}));
    EXPECT_EQ(entries(form_->helpMenu), QStringList({"&Индекс...", "-", "&О программе..."}));

    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {form_->indexItem, Qt::Key_F1},
        {form_->startItem, Qt::Key_F2},
        {form_->recordsItem, Qt::Key_F3},
        {form_->pictureItems[1], Qt::Key_F4},
        {form_->customColourItems[2], Qt::Key_F5},
        {form_->customColourItems[3], Qt::Key_F6},
        {form_->customColourItems[4], Qt::Key_F7},
    };
    for (const auto& [item, key] : shortcuts) EXPECT_EQ(item->shortcut(), key) << item->objectName().toStdString();
    EXPECT_EQ(checkedOptions(), QStringList({"mocEasy", "mocc5", "mopColors"}));
    EXPECT_TRUE(form_->russianItem->isChecked());
    EXPECT_FALSE(form_->englishItem->isChecked());
    EXPECT_FALSE(form_->indexItem->isEnabled());
}

TEST_F(Menus, ColourCommandsMoveTheirMarksAndSetTheCount)
{
    struct Row {
        QAction* item;
        QStringList checked;
        int colourCount;
    };
    const Row rows[] = {
        {form_->easyItem, {"mocEasy", "mocc5", "mopColors"}, 5},  // the checked item: nothing changes
        {form_->customColourItems[0], {"mocc3", "mopColors"}, 3},
        {form_->customColourItems[0], {"mocc3", "mopColors"}, 3},  // 3 again re-applies the same marks
        {form_->customColourItems[1], {"mocc4", "mopColors"}, 4},
        {form_->hardItem, {"mocHard", "mocc7", "mopColors"}, 7},
        {form_->customColourItems[3], {"mocNorm", "mocc6", "mopColors"}, 6},  // the custom 6 runs the Norm command
        {form_->easyItem, {"mocEasy", "mocc5", "mopColors"}, 5},
        {form_->customColourItems[2], {"mocEasy", "mocc5", "mopColors"}, 5},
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
    for (int mode : {2, 1, 10, 10, 4, 2}) {
        form_->pictureItems[static_cast<std::size_t>(mode - 1)]->trigger();
        int marks = 0;
        for (QAction* item : form_->pictureItems) marks += item->isChecked();
        EXPECT_EQ(marks, 1);
        EXPECT_TRUE(form_->pictureItems[static_cast<std::size_t>(mode - 1)]->isChecked());
        EXPECT_EQ(form_->pictureMode(), mode);
    }
}

TEST_F(Menus, OpeningMenusEnablesByWhetherAGameRuns)
{
    emit form_->gameMenu->aboutToShow();
    EXPECT_FALSE(form_->pauseItem->isEnabled());
    emit form_->optionsMenu->aboutToShow();
    EXPECT_TRUE(form_->coloursMenu->menuAction()->isEnabled());

    bool pauseDuring = false, colorsDuring = true, pictureDuring = false, labelDuring = false;
    duringAGame([&] {
        emit form_->gameMenu->aboutToShow();
        emit form_->optionsMenu->aboutToShow();
        pauseDuring = form_->pauseItem->isEnabled();
        labelDuring = form_->pauseLabel->isEnabled();
        colorsDuring = form_->coloursMenu->menuAction()->isEnabled();
        pictureDuring = form_->pictureMenu->menuAction()->isEnabled() && form_->languageMenu->menuAction()->isEnabled();
    });
    EXPECT_TRUE(pauseDuring);
    EXPECT_TRUE(labelDuring);
    EXPECT_FALSE(colorsDuring);
    EXPECT_TRUE(pictureDuring);
    // After the game: Pause is off again, Colours stays off until Options is opened again.
    EXPECT_FALSE(form_->pauseItem->isEnabled());
    EXPECT_FALSE(form_->coloursMenu->menuAction()->isEnabled());
    emit form_->optionsMenu->aboutToShow();
    EXPECT_TRUE(form_->coloursMenu->menuAction()->isEnabled());
}

TEST_F(Menus, RecordsShowsTheRussianNoticeWithABlankTitleInBothLanguages)
{
    for (QAction* language : {form_->russianItem, form_->englishItem}) {
        language->trigger();
        QString text, title = "unset";
        answerNextBox([&](QWidget* box) {
            text = boxText(box);
            title = box->windowTitle();
        });
        form_->recordsItem->trigger();
        EXPECT_EQ(text, "Эта функция ещё разрабатывается! Обратитесь к автору.");
        EXPECT_EQ(title, " ");  // an empty one would show the program's name
    }
}

TEST_F(Menus, SwitchLanguagesAndBack)
{
    form_->russianItem->trigger();  // the checked language: not even the designed captions change
    EXPECT_EQ(form_->exitItem->text(), "&Выход");
    EXPECT_EQ(form_->indexItem->text(), "&Индекс...");

    form_->englishItem->trigger();
    EXPECT_EQ(form_->gameMenu->title(), "&Game");
    EXPECT_EQ(form_->optionsMenu->title(), "&Options");
    EXPECT_EQ(form_->helpMenu->title(), "&Help");
    EXPECT_EQ(form_->startItem->text(), "&Start");
    EXPECT_EQ(form_->startLabel->text(), "Start");
    EXPECT_EQ(form_->pauseLabel->text(), "Pause");
    EXPECT_EQ(form_->scoreCaption->text(), "Score:");
    EXPECT_EQ(form_->speedCaption->text(), "Speed:");
    EXPECT_EQ(form_->exitItem->text(), "E&xit");
    EXPECT_EQ(entries(form_->pictureMenu).at(2), "to &Colors");
    EXPECT_EQ(form_->speedLabel->geometry(), QRect(248, 96, 89, 25));
    EXPECT_FALSE(form_->speedLabel->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->language(), core::Language::English);
    EXPECT_TRUE(form_->englishItem->isChecked());
    EXPECT_FALSE(form_->russianItem->isChecked());
    EXPECT_EQ(entries(form_->customColoursMenu), QStringList({"&3", "&4", "&5", "&6", "&7"}));

    form_->russianItem->trigger();
    EXPECT_EQ(form_->exitItem->text(), "&Всем пока!");
    EXPECT_EQ(form_->indexItem->text(), "&Индекс");
    EXPECT_EQ(form_->scoreCaption->text(), "Очки:");
    EXPECT_EQ(form_->speedLabel->geometry(), QRect(272, 96, 65, 25));
    EXPECT_EQ(form_->language(), core::Language::Russian);
    EXPECT_EQ(form_->windowTitle(), "Stakari");
}

TEST_F(Menus, SwitchingDuringAGameShowsTheStopTextUntilTheGameEnds)
{
    QString item, label, pauseText;
    duringAGame([&] {
        form_->englishItem->trigger();
        item = form_->startItem->text();
        label = form_->startLabel->text();
        answerNextBox([&](QWidget* box) { pauseText = boxText(box); });
        form_->pauseItem->trigger();
    });
    EXPECT_EQ(item, "&Stop");
    EXPECT_EQ(label, "Stop");
    EXPECT_EQ(pauseText, "         Pause ! ");
    EXPECT_EQ(form_->startItem->text(), "&Start");
    EXPECT_EQ(form_->startLabel->text(), "Start");
}

TEST_F(Menus, AboutWindowCaptionFollowsTheLanguage)
{
    for (auto [language, caption] :
         {std::pair{form_->russianItem, "О программе..."}, std::pair{form_->englishItem, "About..."}}) {
        language->trigger();
        QString title, text;
        answerNextBox([&](QWidget* box) {
            title = box->windowTitle();
            text = box->findChild<QLabel*>("abtext")->text();
        });
        form_->aboutItem->trigger();
        EXPECT_EQ(title, caption);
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
            EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
            EXPECT_GE(line->width(), qRound(2055 / 15.0));  // never narrower than designed
            EXPECT_LE(line->geometry().right(), box->width() - 8);
        }
    });
    form_->aboutItem->trigger();
}

TEST_F(Menus, AboutReopensWhereLeftAfterOkAndCentredAfterClosing)
{
    QPoint opened, reopened, afterClose;
    answerNextBox([&](QWidget* box) {
        opened = box->pos();
        box->move(opened + QPoint(40, 30));
        box->findChild<QPushButton*>("butOK")->click();
    });
    form_->aboutItem->trigger();
    answerNextBox([&](QWidget* box) {
        reopened = box->pos();
        box->close();  // the close box unloads it
    });
    form_->aboutItem->trigger();
    answerNextBox([&](QWidget* box) { afterClose = box->pos(); });
    form_->aboutItem->trigger();
    EXPECT_EQ(reopened, opened + QPoint(40, 30));
    EXPECT_EQ(afterClose, opened);
}

TEST_F(Menus, IndexDoesNothing)
{
    form_->indexItem->trigger();  // disabled: Qt ignores it
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ended_, 0);
}

}  // namespace
}  // namespace uitest
