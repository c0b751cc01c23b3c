// What assistive technology sees: named controls, buttons that press, the
// score as the score label's text and value, and no hidden control.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

#include "ui/label_button.hpp"
#include "ui/playfield.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

class Accessibility : public WindowTest {};

QString accessibleText(QObject* object, QAccessible::Text t)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(t) : QStringLiteral("<none>");
}

TEST_F(Accessibility, NamesTheControlsInTheCurrentLanguage)
{
    const std::pair<QObject*, const char*> russian[] = {
        {form_->playfield, "Игровое поле"}, {form_->previewFrame, "Следующая фигура"},
        {form_->scoreLabel, "Очки"},        {form_->startLabel, "Старт"},
        {form_->pauseLabel, "Пауза"},
    };
    for (const auto& [control, name] : russian) EXPECT_EQ(accessibleText(control, QAccessible::Name), name);

    form_->englishCommand();
    const std::pair<QObject*, const char*> english[] = {
        {form_->playfield, "Playfield"}, {form_->previewFrame, "Next piece"}, {form_->scoreLabel, "Score"},
        {form_->startLabel, "Start"},    {form_->pauseLabel, "Pause"},
    };
    for (const auto& [control, name] : english) EXPECT_EQ(accessibleText(control, QAccessible::Name), name);
}

TEST_F(Accessibility, TheScoresDigitsAreItsTextAndValue)
{
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(form_->scoreLabel);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->textInterface(), nullptr);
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
        EXPECT_EQ(client->indexOfChild(child), i);
        listed << child->object();
    }
    EXPECT_TRUE(listed.contains(form_->scoreLabel));
    EXPECT_TRUE(listed.contains(form_->startLabel));
    EXPECT_FALSE(listed.contains(form_->speedLabel));
    EXPECT_FALSE(listed.contains(form_->speedCaption));
}

TEST_F(Accessibility, LabelButtonsAreButtonsThatPress)
{
    QAccessibleInterface* start = QAccessible::queryAccessibleInterface(form_->startLabel);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->role(), QAccessible::Button);
    ASSERT_NE(start->actionInterface(), nullptr);

    // Pressing Start runs a whole game: answer its game-over box.
    QString overText;
    answerNextBox([&](QWidget* box) { overText = boxText(box); });
    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(overText, "Вот и приплыли!");

    // Pause is unavailable while no game runs, and pressing it then opens no box.
    QAccessibleInterface* pause = QAccessible::queryAccessibleInterface(form_->pauseLabel);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->state().disabled);
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace uitest
