// What Qt drops (deleteLater) outside any event handler, as its Wayland layer
// does, while the program waits inside a handler: in a game's wait (the game
// runs inside its Start key's handler) or in a box's loop. It must be deleted
// while the wait goes on, or an evening with a box left open, or a long game,
// keeps all of it.

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <functional>

#include "ui/qt_time.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

struct NestedWait {
    const char* name;
    std::function<void(ui::QtTime&, QPointer<QObject>&)> wait;  // returns once the object has gone or time is up
};

const NestedWait kNestedWaits[] = {
    {"a game's waits",
     [](ui::QtTime& time, QPointer<QObject>& dropped) {
         for (int wait = 0; wait < 10 && dropped; ++wait) time.pumpEvents(0.01);
     }},
    {"a box's loop",
     [](ui::QtTime&, QPointer<QObject>& dropped) {
         QEventLoop box;
         QTimer check;
         QObject::connect(&check, &QTimer::timeout, &box, [&] {
             if (!dropped) box.quit();
         });
         check.start(10);
         QTimer::singleShot(100, &box, &QEventLoop::quit);
         box.exec();
     }},
};

TEST(EventPump, DeletesWhatQtDropsDuringAWaitInsideAHandler)
{
    ui::QtTime time;
    for (const NestedWait& nested : kNestedWaits) {
        SCOPED_TRACE(nested.name);
        QPointer<QObject> dropped = new QObject;
        bool goneDuringTheWait = false;
        QEventLoop program;  // the program's own loop, with a handler inside it
        QTimer::singleShot(0, &program, [&] {
            // Dropped in the wait, from the event dispatcher's own signal: no handler runs there.
            QMetaObject::Connection drop;
            drop = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
                QObject::disconnect(drop);
                dropped->deleteLater();
            });
            nested.wait(time, dropped);
            goneDuringTheWait = dropped.isNull();
            program.quit();
        });
        program.exec();
        EXPECT_TRUE(goneDuringTheWait);
        delete dropped.data();
    }
}

}  // namespace
}  // namespace uitest
