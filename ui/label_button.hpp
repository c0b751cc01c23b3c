#pragma once
// Widgets with a part to play: a label that works as a button, where a click
// (press and release on it) runs its command, the score display, the next
// piece's frame and the client area, each a class of its own for its
// accessible interface.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace ui {

// A class name of its own, for its accessible interface.
class LabelButton final : public QLabel {
    Q_OBJECT

public:
    LabelButton(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        setFocusPolicy(Qt::TabFocus);  // reached with Tab, as a screen-reader user moves; a click leaves the focus be
    }
    std::function<void()> onClick;
    // Where every key but Return and Enter goes: the game's keys work
    // wherever the focus stands.
    QWidget* keysTo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (isEnabled() && onClick) onClick();
        } else if (keysTo) {
            QCoreApplication::sendEvent(keysTo, event);
        } else {
            QLabel::keyPressEvent(event);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click =
            pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click && isEnabled() && onClick) onClick();
    }

private:
    bool pressed_ = false;
};

// The score display: a label whose accessible text is the score it shows.
class ScoreLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The frame around the three cells of the next piece.
class PreviewFrame final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// The main window's area below the menu bar, which holds every control.
class ClientArea final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

}  // namespace ui
