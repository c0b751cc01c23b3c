#include "ui/qt_host.hpp"

#include <QApplication>
#include <QWidget>

#include "ui/message_box.hpp"
#include "ui/strings.hpp"

namespace ui {

QtHost::QtHost(QWidget& window, QWidget& focusHome, const core::Choices& choices, std::function<bool()> ended,
               std::function<void()> onEnd)
    : window_(window), focusHome_(focusHome), choices_(choices), ended_(std::move(ended)), onEnd_(std::move(onEnd))
{
}

void QtHost::notify(const std::string& message)
{
    const QString text = QString::fromStdString(message);
    // A box closed while the keyboard was elsewhere leaves it there.
    if (showMessage(&window_, programCaption(), text, spokenBox_ ? spokenBox_(text) : text)) giveFocusBack();
}

core::WindowState QtHost::windowState() const
{
    // Tested first, so a minimised window is reported as such even while Qt still counts it as the
    // active one.
    if (window_.isMinimized()) return core::WindowState::Minimised;
    return QApplication::activeWindow() == &window_ ? core::WindowState::Active : core::WindowState::Inactive;
}

void QtHost::beep() { bell_.ring(); }

std::string QtHost::text(core::TextId id) const { return caption(id).toStdString(); }

QString QtHost::caption(core::TextId id) const { return tableText(id, choices_.language); }

void QtHost::endProgram() { onEnd_(); }  // the rules ask once

void QtHost::giveFocusBack()
{
    if (ended_()) return;
    // As the box brings it back (showMessage), also when the box had the keyboard only before.
    if (window_.isMinimized()) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.activateWindow();
    focusHome_.setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
