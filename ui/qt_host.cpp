#include "ui/qt_host.hpp"

#include <QWidget>

#include "ui/message_box.hpp"
#include "ui/strings.hpp"

namespace ui {

QtHost::QtHost(QWidget& window, QWidget& focusHome, std::function<void()> onEnd)
    : window_(window), focusHome_(focusHome), onEnd_(std::move(onEnd))
{
}

void QtHost::notify(const std::string& message)
{
    showMessage(&window_, programCaption(), QString::fromStdString(message));
    giveFocusBack();
}

void QtHost::beep() { bell_.ring(); }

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
