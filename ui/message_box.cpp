#include "ui/message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWindow>

#include "ui/fixed_size.hpp"

namespace ui {
namespace {

// A title bar's icon and its minimise, maximise and close buttons are each
// about as wide as the bar is high; a fifth share keeps the margins.
constexpr int kTitleBarCells = 5;
// As long as Qt's own X11 layer waits for a FocusIn after a FocusOut.
constexpr qint64 kKeyboardBackMs = 400;

QElapsedTimer sinceBoxClosed;

// On X11 the window manager minimises and restores a window with its boxes,
// but a box mapped while its window is minimised stands on the desktop alone,
// and a restore of the window then only brings that box forward (openbox):
// the window stays minimised, and once the box is answered nothing of the
// program is on the screen. So a box waits until its window is back; false
// when the window went instead, as the program ends. (On Wayland no
// compositor tells a program that it is minimised.)
bool waitWhileMinimised(QWidget* window)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isMinimized() || QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    QEventLoop loop;
    bool back = false;
    QObject::connect(handle, &QWindow::windowStateChanged, &loop, [&](Qt::WindowState state) {
        back = state != Qt::WindowMinimized;
        if (back) loop.quit();
    });
    QObject::connect(handle, &QWindow::visibleChanged, &loop, &QEventLoop::quit);
    QObject::connect(handle, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return back;
}

// A box that went up as the desktop minimised its window, before the program
// heard of it, would stand on the desktop alone all the same: on X11 it is
// minimised with its window, and the window manager restores the two together.
void goesWith(QWidget& box, QWidget* window)
{
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QObject::connect(handle, &QWindow::windowStateChanged, &box, [&box](Qt::WindowState state) {
        if (state == Qt::WindowMinimized && box.isVisible() && !box.isMinimized())
            box.setWindowState(box.windowState() | Qt::WindowMinimized);
    });
}

// Where the desktop puts icons on dialog buttons (X11), Qt makes each box's
// OK button an icon of its own, and the picture painted of it stays in Qt's
// pixmap cache after the box has gone: 2 KiB more for every box. All boxes
// show the one icon instead, made once and kept to the end.
void shareOkIcon(QMessageBox& box)
{
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    if (!ok || ok->icon().isNull()) return;
    static const QIcon* const shared = new QIcon(ok->icon());
    ok->setIcon(*shared);
}

}  // namespace

int widthForTitle(const QString& title, const QWidget& box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < box.font().pointSizeF()) font.setPointSizeF(box.font().pointSizeF());
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + metrics.height() / 2;
    return metrics.horizontalAdvance(title) + kTitleBarCells * barHeight;
}

bool showMessage(QWidget* parent, const QString& title, const QString& text, const QString& spoken)
{
    QWidget* owner = parent ? parent->window() : nullptr;
    if (!waitWhileMinimised(owner)) return false;
    const QString shown = title.isEmpty() ? QStringLiteral(" ") : title;
    QMessageBox box(QMessageBox::NoIcon, shown, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    shareOkIcon(box);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label && !spoken.isEmpty())
        label->setAccessibleName(spoken);
    // The box fixes its own size from its layout when shown: widen the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(shown, box), 0, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    keepNormalState(box);
    // The player is in another program: the box waits for them there, and
    // leaves the keyboard where it is (on X11 a user time of 0 says so).
    if (!QApplication::activeWindow()) box.setAttribute(Qt::WA_ShowWithoutActivating);
    // Whether the program had the keyboard at some time while the box was open.
    bool hadKeyboard = QApplication::activeWindow() != nullptr;
    // A desktop may bring back only the box of a minimised window: the
    // window comes back with it.
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, &box, [&](QWidget*, QWidget* now) {
        if (!now) return;
        hadKeyboard = true;
        if (owner && owner->isMinimized()) owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    });
    goesWith(box, owner);
    box.exec();
    QObject::disconnect(watch);
    sinceBoxClosed.start();
    return hadKeyboard;
}

bool boxJustClosed() { return sinceBoxClosed.isValid() && sinceBoxClosed.elapsed() < kKeyboardBackMs; }

}  // namespace ui
