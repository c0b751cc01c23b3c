/*
 * Waits in a nested event loop while a menu is open.
 */
#include "ui/menu_hold.hpp"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>

namespace ui {
namespace {

// The cast leaves out popups that are not a QMenu.
bool menuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

}  // namespace

bool holdWhileMenuOpen()
{
    if (!menuOpen()) return false;
    while (menuOpen()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

}  // namespace ui
