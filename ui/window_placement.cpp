#include "ui/window_placement.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/twips.hpp"

#include <algorithm>

namespace ui {
namespace {

// A frame at `topLeft` moved into `area` where it would reach beyond it;
// a frame larger than the area keeps its top-left corner, its title bar and
// menu bar, inside.
QPoint keptInside(const QRect& area, QPoint topLeft, QSize frame)
{
    const auto within = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return {within(topLeft.x(), frame.width(), area.x(), area.width()),
            within(topLeft.y(), frame.height(), area.y(), area.height())};
}

// Centres its window again when the outer size it was centred for changes,
// until the window manager's frame is part of it; then it is done, so that
// a window the player moved, hidden and shown again, stays where it was.
class Centring final : public QObject {
public:
    explicit Centring(QWidget& window) : QObject(&window), window_(window) {}

    void centre()
    {
        const QScreen* screen = window_.screen();
        if (!screen) return;
        centredFor_ = window_.frameGeometry().size();
        window_.move(
            keptInside(screen->availableGeometry(), centredTopLeft(screen->geometry(), centredFor_), centredFor_));
        if (centredFor_ != window_.size()) window_.removeEventFilter(this);  // framed: done
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Move || type == QEvent::Show || type == QEvent::Resize) &&
            window_.frameGeometry().size() != centredFor_)
            centre();
        return false;
    }

private:
    QWidget& window_;
    QSize centredFor_;
};

}  // namespace

void centreOnScreen(QWidget& window)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;
    auto* centring = new Centring(window);
    window.installEventFilter(centring);
    centring->centre();
}

}  // namespace ui
