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
    EXPECT_EQ(entries(form_->mGame), QStringList({"&Старт", "&Пауза", "-", "&Рекорды", "-", "&Выход"}));
    QStringList top;
    for (const QAction* menu : bar->actions()) top << menu->text();
    EXPECT_EQ(top, QStringList({"&Игра", "&Опции", "&Хэлп!"}));
    EXPECT_EQ(entries(form_->mOptions), QStringList({"&Кол-во цветов", "Ка&ртинка", "-", "&Язык"}));
    EXPECT_EQ(entries(form_->moColors), QStringList({"&5 (Легко!)", "&6 (Уже что-то)", "&7 (Сложновато)", "-", "&По выбору"}));
    EXPECT_EQ(entries(form_->mocc), QStringList({"&3", "&4", "&5", "&6", "&7"}));
    EXPECT_EQ(entries(form_->moPict), QStringList({"&Нету", "-", "По &цветам", "-", "&Стрела", "&Буби", "&Черви",
                                                   "&Крести", "&Пики", "&Шарик", "&Звезда", "&Треугольник"}));
    EXPECT_EQ(entries(form_->moLanguage), QStringList({"&Русский", "&English"}));
    EXPECT_EQ(entries(form_->mHelp), QStringList({"&Индекс...", "-", "&О программе..."}));

    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {form_->mhIndex, Qt::Key_F1}, {form_->mgStart, Qt::Key_F2}, {form_->mgTabRec, Qt::Key_F3},
        {form_->mop[1], Qt::Key_F4},  {form_->moccN[2], Qt::Key_F5}, {form_->moccN[3], Qt::Key_F6},
        {form_->moccN[4], Qt::Key_F7},
    };
    for (const auto& [item, key] : shortcuts) EXPECT_EQ(item->shortcut(), key) << item->objectName().toStdString();
    EXPECT_EQ(checkedOptions(), QStringList({"mocEasy", "mocc5", "mopColors"}));
    EXPECT_TRUE(form_->molRus->isChecked());
    EXPECT_FALSE(form_->molEng->isChecked());
    EXPECT_FALSE(form_->mhIndex->isEnabled());
}

TEST_F(Menus, ColourCommandsMoveTheirMarksAndSetTheCount)
{
    struct Row {
        QAction* item;
        QStringList checked;
        int colCount;
    };
    const Row rows[] = {
        {form_->mocEasy, {"mocEasy", "mocc5", "mopColors"}, 5},  // the checked item: nothing changes
        {form_->moccN[0], {"mocc3", "mopColors"}, 3},
        {form_->moccN[0], {"mocc3", "mopColors"}, 3},            // 3 again re-applies the same marks
        {form_->moccN[1], {"mocc4", "mopColors"}, 4},
        {form_->mocHard, {"mocHard", "mocc7", "mopColors"}, 7},
        {form_->moccN[3], {"mocNorm", "mocc6", "mopColors"}, 6},  // the custom 6 runs the Norm command
        {form_->mocEasy, {"mocEasy", "mocc5", "mopColors"}, 5},
        {form_->moccN[2], {"mocEasy", "mocc5", "mopColors"}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->objectName().toStdString());
        row.item->trigger();
        EXPECT_EQ(checkedOptions(), row.checked);
        EXPECT_EQ(form_->game().colCount, row.colCount);
    }
}

TEST_F(Menus, PictureCommandsKeepOneMarkAndTheStoredMode)
{
    for (int mode : {2, 1, 10, 10, 4, 2}) {
        form_->mop[static_cast<std::size_t>(mode - 1)]->trigger();
        int marks = 0;
        for (QAction* item : form_->mop) marks += item->isChecked();
        EXPECT_EQ(marks, 1);
        EXPECT_TRUE(form_->mop[static_cast<std::size_t>(mode - 1)]->isChecked());
        EXPECT_EQ(form_->pictMode(), mode);
    }
}

TEST_F(Menus, OpeningMenusEnablesByWhetherAGameRuns)
{
    emit form_->mGame->aboutToShow();
    EXPECT_FALSE(form_->mgPause->isEnabled());
    emit form_->mOptions->aboutToShow();
    EXPECT_TRUE(form_->moColors->menuAction()->isEnabled());

    bool pauseDuring = false, colorsDuring = true, pictureDuring = false, labelDuring = false;
    duringAGame([&] {
        emit form_->mGame->aboutToShow();
        emit form_->mOptions->aboutToShow();
        pauseDuring = form_->mgPause->isEnabled();
        labelDuring = form_->Label2->isEnabled();
        colorsDuring = form_->moColors->menuAction()->isEnabled();
        pictureDuring = form_->moPict->menuAction()->isEnabled() && form_->moLanguage->menuAction()->isEnabled();
    });
    EXPECT_TRUE(pauseDuring);
    EXPECT_TRUE(labelDuring);
    EXPECT_FALSE(colorsDuring);
    EXPECT_TRUE(pictureDuring);
    // After the game: Pause is off again, Colours stays off until Options is opened again.
    EXPECT_FALSE(form_->mgPause->isEnabled());
    EXPECT_FALSE(form_->moColors->menuAction()->isEnabled());
    emit form_->mOptions->aboutToShow();
    EXPECT_TRUE(form_->moColors->menuAction()->isEnabled());
}

TEST_F(Menus, RecordsShowsTheRussianNoticeWithAnEmptyTitleInBothLanguages)
{
    for (QAction* language : {form_->molRus, form_->molEng}) {
        language->trigger();
        QString text, title = "unset";
        answerNextBox([&](QWidget* box) {
            text = boxText(box);
            title = box->windowTitle();
        });
        form_->mgTabRec->trigger();
        EXPECT_EQ(text, "Эта функция ещё разрабатывается! Обратитесь к автору.");
        EXPECT_EQ(title, "");
    }
}

TEST_F(Menus, SwitchLanguagesAndBack)
{
    form_->molRus->trigger();  // the checked language: not even the designed captions change
    EXPECT_EQ(form_->mgExit->text(), "&Выход");
    EXPECT_EQ(form_->mhIndex->text(), "&Индекс...");

    form_->molEng->trigger();
    EXPECT_EQ(form_->mGame->title(), "&Game");
    EXPECT_EQ(form_->mOptions->title(), "&Options");
    EXPECT_EQ(form_->mHelp->title(), "&Help");
    EXPECT_EQ(form_->mgStart->text(), "&Start");
    EXPECT_EQ(form_->Label1->text(), "Start");
    EXPECT_EQ(form_->Label2->text(), "Pause");
    EXPECT_EQ(form_->Label3->text(), "Score:");
    EXPECT_EQ(form_->Label5->text(), "Speed:");
    EXPECT_EQ(form_->mgExit->text(), "E&xit");
    EXPECT_EQ(entries(form_->moPict).at(2), "to &Colors");
    EXPECT_EQ(form_->Speed->geometry(), QRect(248, 96, 89, 25));
    EXPECT_FALSE(form_->Speed->isVisibleTo(form_.get()));
    EXPECT_EQ(form_->lngOfs(), 30);
    EXPECT_TRUE(form_->molEng->isChecked());
    EXPECT_FALSE(form_->molRus->isChecked());
    EXPECT_EQ(entries(form_->mocc), QStringList({"&3", "&4", "&5", "&6", "&7"}));

    form_->molRus->trigger();
    EXPECT_EQ(form_->mgExit->text(), "&Всем пока!");
    EXPECT_EQ(form_->mhIndex->text(), "&Индекс");
    EXPECT_EQ(form_->Label3->text(), "Очки:");
    EXPECT_EQ(form_->Speed->geometry(), QRect(272, 96, 65, 25));
    EXPECT_EQ(form_->lngOfs(), 0);
    EXPECT_EQ(form_->windowTitle(), "Stakari");
}

TEST_F(Menus, SwitchingDuringAGameShowsTheStopTextUntilTheGameEnds)
{
    QString item, label, pauseText;
    duringAGame([&] {
        form_->molEng->trigger();
        item = form_->mgStart->text();
        label = form_->Label1->text();
        answerNextBox([&](QWidget* box) { pauseText = boxText(box); });
        form_->mgPause->trigger();
    });
    EXPECT_EQ(item, "&Stop");
    EXPECT_EQ(label, "Stop");
    EXPECT_EQ(pauseText, "         Pause ! ");
    EXPECT_EQ(form_->mgStart->text(), "&Start");
    EXPECT_EQ(form_->Label1->text(), "Start");
}

TEST_F(Menus, AboutWindowCaptionFollowsTheLanguage)
{
    for (auto [language, caption] : {std::pair{form_->molRus, "О программе..."}, std::pair{form_->molEng, "About..."}}) {
        language->trigger();
        QString title, text;
        answerNextBox([&](QWidget* box) {
            title = box->windowTitle();
            text = box->findChild<QLabel*>("abtext")->text();
        });
        form_->mhAbout->trigger();
        EXPECT_EQ(title, caption);
        EXPECT_EQ(text, ui::fAbout::abtextContent());
    }
    EXPECT_TRUE(ui::fAbout::abtextContent().startsWith("\n\n\nЕсли Вы найдете ошибки\nпишите на\n"));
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
    form_->mhAbout->trigger();
}

TEST_F(Menus, AboutReopensWhereLeftAfterOkAndCentredAfterClosing)
{
    QPoint opened, reopened, afterClose;
    answerNextBox([&](QWidget* box) {
        opened = box->pos();
        box->move(opened + QPoint(40, 30));
        box->findChild<QPushButton*>("butOK")->click();
    });
    form_->mhAbout->trigger();
    answerNextBox([&](QWidget* box) {
        reopened = box->pos();
        box->close();  // the close box unloads it
    });
    form_->mhAbout->trigger();
    answerNextBox([&](QWidget* box) { afterClose = box->pos(); });
    form_->mhAbout->trigger();
    EXPECT_EQ(reopened, opened + QPoint(40, 30));
    EXPECT_EQ(afterClose, opened);
}

TEST_F(Menus, IndexDoesNothing)
{
    form_->mhIndex->trigger();  // disabled: Qt ignores it
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ended_, 0);
}

}  // namespace
}  // namespace uitest
