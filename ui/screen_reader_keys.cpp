/*
 * Diverts key events from the window system to the accessibility bus before they are delivered.
 * Application::notify hands such a key to askListeners, which stores a copy in PendingKeys under a
 * ticket and sends an asynchronous call; the reply's handler passes the ticket back to
 * PendingKeys::answer. Keys not consumed are then posted to their receiver as new events, which go
 * through notify again and take the ordinary path. Without a bus connection the key takes that
 * path at once.
 */
#include "ui/screen_reader_keys.hpp"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// As long as Qt waits for a listener's answer before the key goes on.
constexpr int kAnswerTimeoutMs = 100;
const QString kConnectionName = QStringLiteral("stakari-screen-reader-keys");

// The names the listeners know the keys without text by, as Qt gives them.
QString keyName(const QKeyEvent& key)
{
    // Qt gives the keypad's arrows the same key codes as the separate ones, so this modifier alone
    // tells KP_Left from Left.
    const bool keypad = key.modifiers() & Qt::KeypadModifier;
    switch (key.key()) {
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Backtab: return QStringLiteral("Backtab");
    case Qt::Key_Left: return keypad ? QStringLiteral("KP_Left") : QStringLiteral("Left");
    case Qt::Key_Right: return keypad ? QStringLiteral("KP_Right") : QStringLiteral("Right");
    case Qt::Key_Up: return keypad ? QStringLiteral("KP_Up") : QStringLiteral("Up");
    case Qt::Key_Down: return keypad ? QStringLiteral("KP_Down") : QStringLiteral("Down");
    case Qt::Key_Enter:
    case Qt::Key_Return: return QStringLiteral("Return");
    case Qt::Key_Backspace: return QStringLiteral("BackSpace");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_PageUp: return keypad ? QStringLiteral("KP_Page_Up") : QStringLiteral("Page_Up");
    case Qt::Key_PageDown: return keypad ? QStringLiteral("KP_Page_Down") : QStringLiteral("Page_Down");
    case Qt::Key_Home: return keypad ? QStringLiteral("KP_Home") : QStringLiteral("Home");
    case Qt::Key_End: return keypad ? QStringLiteral("KP_End") : QStringLiteral("End");
    case Qt::Key_Clear: return keypad ? QStringLiteral("KP_Begin") : key.text();
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Space: return QStringLiteral("space");
    case Qt::Key_CapsLock: return QStringLiteral("Caps_Lock");
    case Qt::Key_NumLock: return QStringLiteral("Num_Lock");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    // Letters and digits go by their text; a key with neither name nor text gives an empty string,
    // which notifyListeners marks as not text.
    default: return key.text();
    }
}

// The device event of the accessibility bus, (uinnisb) as the registry reads
// it (whatever its introspection says): pressed or released, the key symbol,
// the key code, the modifiers, a time in milliseconds, the name or text and
// whether it is text.
QDBusMessage notifyListeners(const QKeyEvent& key)
{
    constexpr std::uint32_t kPressed = 0, kReleased = 1;
    const QString name = keyName(key);
    QDBusArgument event;
    event.beginStructure();
    // The stream operator picks each field's D-Bus type from its C++ type, so the casts keep the
    // signature: a plain int for the key code would send an i where an n belongs. The timestamp
    // keeps its low 32 bits.
    event << (key.type() == QEvent::KeyPress ? kPressed : kReleased)
          << static_cast<std::int32_t>(key.nativeVirtualKey()) << static_cast<std::int16_t>(key.nativeScanCode())
          << static_cast<std::int16_t>(key.nativeModifiers()) << static_cast<std::int32_t>(key.timestamp()) << name
          << !name.isEmpty();
    event.endStructure();
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    message.setArguments({QVariant::fromValue(event)});
    return message;
}

}  // namespace

PendingKeys::Ticket PendingKeys::add(QObject* target, const QKeyEvent& key)
{
    // A new event, which is not spontaneous: no listener is asked for it again.
    auto copy = std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                            key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                            key.isAutoRepeat(), key.count(), key.device());
    // Tickets start at 1 and rise, so the queue stays in typing order; nullopt marks a key still
    // unanswered.
    entries_.push_back({++next_, target, std::move(copy), std::nullopt});
    return next_;
}

void PendingKeys::answer(Ticket ticket, bool consumed)
{
    const auto entry =
        std::find_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
    if (entry == entries_.end()) return;
    entry->consumed = consumed;
    // Tests whether an answer is there, not what it says. With 1, 2 and 3 waiting, an answer for 2
    // releases nothing; one for 1 then releases both, and 3 stays.
    while (!entries_.empty() && entries_.front().consumed) {
        Entry done = std::move(entries_.front());
        entries_.pop_front();
        // Posting hands the event to Qt, hence release(); a consumed key, or one whose target has
        // been destroyed meanwhile, is deleted with its entry.
        if (!*done.consumed && done.target) QCoreApplication::postEvent(done.target, done.key.release());
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && event->spontaneous() && QAccessible::isActive() &&
        askListeners(receiver, *static_cast<QKeyEvent*>(event)))
        return true;
    return QApplication::notify(receiver, event);
}

bool Application::askListeners(QObject* receiver, const QKeyEvent& key)
{
    if (!connectToAccessibilityBus()) return false;
    const PendingKeys::Ticket ticket = pending_.add(receiver, key);
    // Its own object, which goes with the answer; deleteLater would wait for
    // the outermost event loop, which a game's nested waits never reach.
    auto* watcher = new QDBusPendingCallWatcher(bus_->asyncCall(notifyListeners(key), kAnswerTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ticket, watcher] {
        const QDBusPendingReply<bool> reply = *watcher;
        // A timeout or an error makes the reply invalid, yet still answers the ticket; otherwise
        // the keys behind it would stay queued.
        pending_.answer(ticket, reply.isValid() && reply.value());
        watcher->disconnect();
        // The watcher is still emitting finished here, so its deletion is queued until that has
        // returned.
        QMetaObject::invokeMethod(
            this, [watcher] { delete watcher; }, Qt::QueuedConnection);
    });
    return true;
}

bool Application::connectToAccessibilityBus()
{
    // The first key pays for the lookup, a blocking call of up to 1000 ms (100 * 10). bus_ is then
    // set whatever the outcome, so later keys do not repeat it.
    if (!bus_) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, kAnswerTimeoutMs * 10);
        const QString address = reply.arguments().value(0).toString();
        // With an empty address nothing has been opened under this name, so the object is a
        // disconnected one.
        bus_ = address.isEmpty() ? QDBusConnection(kConnectionName)
                                 : QDBusConnection::connectToBus(address, kConnectionName);
    }
    return bus_->isConnected();
}

}  // namespace ui
