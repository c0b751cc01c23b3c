// A dropped-down menu holds the game, on the real event pump and clock: the
// piece stays put for as long as the menu is open, keys typed into it reach
// the menu alone, and the fall goes on once it closes.

#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ui/qt_time.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

TEST(MenuHold, AnOpenMenuHoldsTheFallingPieceAndTakesTheKeys)
{
    TempDir dir;
    ui::QtTime time;
    ui::MainWindow form(time, dir.path() / "Stakari.ini");
    form.show();

    // Ticks of 20 ms: the Game menu opens at the 5th, stays open for 15 (six
    // sub-steps of the fall), takes Down and F2, then closes; 10 ticks later
    // the game is stopped.
    constexpr int kOpenAt = 5, kCloseAt = 20, kStopAt = 30;
    const std::string top = "lbl3";  // the first piece's top block
    int tick = 0;
    core::Rect held;
    std::vector<core::Rect> whileOpen;
    core::Rect afterClose;
    bool runningAfterF2 = false;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++tick;
        if (tick == kOpenAt) {
            held = form.drawing().blockRect(top);
            form.findChild<QMenu*>(QStringLiteral("mGame"))->popup(form.mapToGlobal(QPoint(0, 0)));
        } else if (tick > kOpenAt && tick < kCloseAt) {
            whileOpen.push_back(form.drawing().blockRect(top));
            if (tick == kOpenAt + 2) {
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F2);
                runningAfterF2 = form.game().isRunning();
            }
        } else if (tick == kCloseAt) {
            QApplication::activePopupWidget()->close();
        } else if (tick == kStopAt) {
            afterClose = form.drawing().blockRect(top);
            ticks.stop();
            answerNextBox();
            form.startCommand();  // Stop: the game-over box ends the game
        }
    });
    ticks.start(20);
    form.startCommand();

    ASSERT_EQ(tick, kStopAt);
    EXPECT_EQ(whileOpen.size(), static_cast<std::size_t>(kCloseAt - kOpenAt - 1));
    for (const core::Rect& rect : whileOpen) EXPECT_EQ(rect, held);
    EXPECT_TRUE(runningAfterF2);
    // After the menu the piece falls on at its pace: not dropped by the Down
    // the menu took, and not more than the 200 ms since allow (four sub-steps
    // and a redraw's slack).
    EXPECT_GT(afterClose.top, held.top);
    EXPECT_LE(afterClose.top, held.top + 6 * 50);
}

}  // namespace
}  // namespace uitest
