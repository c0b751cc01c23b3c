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
        {&form_->playfield(), "Игровое поле"},         {control("Label4"), "Следующая фигура"},
        {control<ui::ScoreLabel>("MyPoint"), "Очки"},  {control<ui::LabelButton>("Label1"), "Старт"},
        {control<ui::LabelButton>("Label2"), "Пауза"},
    };
    for (const auto& [control, name] : russian) EXPECT_EQ(accessibleText(control, QAccessible::Name), name);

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
    answerNextBox([&](QWidget* box) { overText = boxText(box); });
    start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(overText, "Вот и приплыли!");

    // Pause is unavailable while no game runs, and pressing it then opens no box.
    QAccessibleInterface* pause = QAccessible::queryAccessibleInterface(control<ui::LabelButton>("Label2"));
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->state().disabled);
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace uitest
