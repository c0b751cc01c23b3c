#include "ui/qt_host.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "ui/strings.hpp"

namespace ui {

QtHost::QtHost(QWidget& window, QWidget& focusHome, std::function<void()> onEnd)
    : window_(window), focusHome_(focusHome), onEnd_(std::move(onEnd))
{
}

void QtHost::notify(const std::string& message)
{
    QMessageBox box(QMessageBox::NoIcon, programCaption(), QString::fromStdString(message), QMessageBox::Ok, &window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    giveFocusBack();
}

void QtHost::beep() { QApplication::beep(); }

std::string QtHost::text(int russianId) const { return caption(russianId).toStdString(); }

QString QtHost::caption(int russianId) const { return tableText(russianId + languageOffset_); }

void QtHost::endProgram()
{
    if (ended_) return;
    ended_ = true;
    onEnd_();
}

void QtHost::giveFocusBack()
{
    if (ended_) return;
    window_.activateWindow();
    focusHome_.setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
