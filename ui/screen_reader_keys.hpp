#pragma once
// The screen reader's keyboard listeners hear every key the player types
// before the window does, and may keep one for themselves (Orca's own
// commands): for each key the application asks the accessibility bus's
// NotifyListenersSync, which answers whether a listener consumed it. Qt asks
// too, but matches the answers to its keys by their order in one queue and
// lets one late answer flush the whole queue, after which every answer still
// coming finds no key and is reported on standard error; and the copies it
// keeps while it waits are lost when the program ends meanwhile. Here each
// key keeps its own answer, and the keys still go to the window in the order
// they were typed.

#include <QApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace ui {

// The keys waiting for their answers.
class PendingKeys {
public:
    using Ticket = std::uint64_t;

    // Holds a copy of `key`, bound for `target`, until it is answered.
    Ticket add(QObject* target, const QKeyEvent& key);
    // A listener consumed the key, or not; a late or failed answer is a
    // "not consumed", so that no key is lost for a slow screen reader. The
    // keys answered, up to the first still waiting, go to their targets in
    // order; the consumed ones are dropped.
    void answer(Ticket ticket, bool consumed);
    std::size_t waiting() const { return entries_.size(); }

private:
    struct Entry {
        Ticket ticket;
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> key;
        std::optional<bool> consumed;
    };
    std::deque<Entry> entries_;
    Ticket next_ = 0;
};

// The program's application: while accessibility is active, the keys from
// the window system go to the screen reader's listeners first.
class Application final : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool askListeners(QObject* receiver, const QKeyEvent& key);
    bool connectToAccessibilityBus();

    std::optional<QDBusConnection> bus_;  // tried once; disconnected when there is none
    PendingKeys pending_;
};

}  // namespace ui
