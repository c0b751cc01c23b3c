#pragma once
// Labels with a part to play: a label that works as a button, where a click
// (press and release on it) runs its command, and the score display.

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace ui {

class LabelButton final : public QLabel {
    Q_OBJECT  // a class name of its own, for its accessible interface

public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override { pressed_ = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click && isEnabled() && onClick) onClick();
    }

private:
    bool pressed_ = false;
};

// The score display: a label whose accessible value is the score it shows.
class ScoreLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
};

}  // namespace ui
