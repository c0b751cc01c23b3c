#pragma once
// A label that works as a button: a click (press and release on it) runs its command.

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace ui {

class LabelButton final : public QLabel {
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

}  // namespace ui
