// The keys the screen reader's listeners are asked about reach the window in
// the order they were typed, each with its own answer: a consumed key is
// dropped, a late or failed answer lets its key through, and an answer that
// comes for no waiting key changes nothing.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <vector>

#include "ui/screen_reader_keys.hpp"

namespace {

// Records the keys that reach it.
class KeyRecorder final : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

QKeyEvent press(int key) { return {QEvent::KeyPress, key, Qt::NoModifier}; }

TEST(PendingKeys, GoOnInTheOrderTypedEachByItsOwnAnswer)
{
    KeyRecorder window;
    ui::PendingKeys pending;
    const auto left = pending.add(&window, press(Qt::Key_Left));
    const auto orcaCommand = pending.add(&window, press(Qt::Key_Insert));
    const auto down = pending.add(&window, press(Qt::Key_Down));
    const auto space = pending.add(&window, press(Qt::Key_Space));

    pending.answer(down, false);  // before the keys typed earlier: it waits for them
    pending.answer(orcaCommand, true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.keys.empty());
    pending.answer(left, false);  // a late answer counts as not consumed
    QCoreApplication::processEvents();
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Down}));
    EXPECT_EQ(pending.waiting(), 1U);

    pending.answer(left, false);  // answered already: nothing is delivered twice
    pending.answer(space, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.keys, (std::vector<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Space}));
    EXPECT_EQ(pending.waiting(), 0U);
}

TEST(PendingKeys, DropAKeyWhoseWindowHasGone)
{
    auto window = std::make_unique<KeyRecorder>();
    ui::PendingKeys pending;
    const auto key = pending.add(window.get(), press(Qt::Key_Up));
    window.reset();
    pending.answer(key, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(pending.waiting(), 0U);
}

TEST(PendingKeys, PostTheirKeysAsNotSpontaneous)
{
    KeyRecorder window;
    ui::PendingKeys pending;
    bool spontaneous = true;
    struct Watch final : QObject {
        bool* spontaneous;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) *spontaneous = event->spontaneous();
            return false;
        }
    } watch;
    watch.spontaneous = &spontaneous;
    window.installEventFilter(&watch);
    pending.answer(pending.add(&window, press(Qt::Key_Right)), false);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.keys, std::vector<int>{Qt::Key_Right});
    EXPECT_FALSE(spontaneous);  // the listeners are not asked about it again
}

}  // namespace
