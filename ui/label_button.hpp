#pragma once
// Widgets with a part to play: a label that works as a button, where a click
// (press and release on it) runs its command, the score display and the
// client area, each a class of its own for its accessible interface.

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace ui {

// A class name of its own, for its accessible interface.
class LabelButton final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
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

// The main window's area below the menu bar, which holds every control.
class ClientArea final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

}  // namespace ui
