#include "ui/message_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include "ui/fixed_size.hpp"

namespace ui {
namespace {

// A title bar's icon and its minimise, maximise and close buttons are each
// about as wide as the bar is high; a fifth share keeps the margins.
constexpr int kTitleBarCells = 5;
// As long as Qt's own X11 layer waits for a FocusIn after a FocusOut.
constexpr qint64 kKeyboardBackMs = 400;

QElapsedTimer sinceBoxClosed;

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
    QWidget* owner = parent ? parent->window() : nullptr;
    const auto watch = QObject::connect(qApp, &QApplication::focusChanged, &box, [&](QWidget*, QWidget* now) {
        if (!now) return;
        hadKeyboard = true;
        if (owner && owner->isMinimized()) owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    });
    box.exec();
    QObject::disconnect(watch);
    sinceBoxClosed.start();
    return hadKeyboard;
}

bool boxJustClosed() { return sinceBoxClosed.isValid() && sinceBoxClosed.elapsed() < kKeyboardBackMs; }

}  // namespace ui
