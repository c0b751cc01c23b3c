#include "ui/playfield.hpp"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/game.hpp"
#include "ui/twips.hpp"

namespace ui {
namespace {

constexpr QSize kPlayfieldTwips(3075, 6000);

// Edges on whole device pixels, so neighbouring blocks meet without seams or blur.
QRectF snapped(const QRectF& r, qreal ratio)
{
    auto snap = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    const qreal left = snap(r.left()), top = snap(r.top());
    return {left, top, snap(r.right()) - left, snap(r.bottom()) - top};
}

}  // namespace

Playfield::Playfield(QWidget* parent)
    : QWidget(parent), starfield_(QStringLiteral(":/starfield.png"))
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(qRound(toPixels(kPlayfieldTwips.width())), qRound(toPixels(kPlayfieldTwips.height())));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

core::SpriteRef Playfield::addSprite(const QString& name, const core::Rect& rect, const QColor& color,
                                     const QPixmap* picture, bool border)
{
    const core::SpriteRef ref{++lastRef_};
    sprites_.push_back({ref, name, rect, color, picture, border});
    return ref;
}

Sprite* Playfield::find(core::SpriteRef ref)
{
    return const_cast<Sprite*>(std::as_const(*this).find(ref));
}

Sprite* Playfield::find(const QString& name)
{
    return const_cast<Sprite*>(std::as_const(*this).find(name));
}

const Sprite* Playfield::find(core::SpriteRef ref) const
{
    const auto it = std::find_if(sprites_.begin(), sprites_.end(), [ref](const Sprite& s) { return s.ref == ref; });
    return it == sprites_.end() ? nullptr : &*it;
}

const Sprite* Playfield::find(const QString& name) const
{
    const auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.name == name; });
    return it == sprites_.end() ? nullptr : &*it;
}

void Playfield::remove(const QString& name)
{
    std::erase_if(sprites_, [&](const Sprite& s) { return s.name == name; });
}

void Playfield::removeByPrefix(const QString& prefix)
{
    std::erase_if(sprites_, [&](const Sprite& s) { return s.name.startsWith(prefix, Qt::CaseSensitive); });
}

const Sprite* Playfield::spriteAt(QPointF point) const
{
    const auto it = std::find_if(sprites_.rbegin(), sprites_.rend(),
                                 [&](const Sprite& s) { return toPixels(s.rect).contains(point); });
    return it == sprites_.rend() ? nullptr : &*it;
}

void Playfield::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, starfield_);
    for (const Sprite& sprite : sprites_) {
        const QRectF area = snapped(toPixels(sprite.rect), ratio);
        painter.fillRect(area, sprite.color);
        if (sprite.picture && !sprite.picture->isNull()) {
            painter.save();
            painter.setClipRect(area);
            painter.drawPixmap(area.topLeft(), *sprite.picture);
            painter.restore();
        }
        if (sprite.border) {
            const qreal line = 1.0;  // one logical pixel, drawn inside the block
            painter.fillRect(QRectF(area.left(), area.top(), area.width(), line), Qt::black);
            painter.fillRect(QRectF(area.left(), area.bottom() - line, area.width(), line), Qt::black);
            painter.fillRect(QRectF(area.left(), area.top(), line, area.height()), Qt::black);
            painter.fillRect(QRectF(area.right() - line, area.top(), line, area.height()), Qt::black);
        }
    }
}

void Playfield::mousePressEvent(QMouseEvent* event)
{
    pressedOnBackground_ = event->button() == Qt::LeftButton && !spriteAt(event->position());
}

void Playfield::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressedOnBackground_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint()) && !spriteAt(event->position());
    pressedOnBackground_ = false;
    if (click) emit backgroundClicked();
}

void Playfield::keyPressEvent(QKeyEvent* event)
{
    emit keyPressed(virtualKeyOf(event->key()));
}

void Playfield::focusOutEvent(QFocusEvent* event)
{
    // Only the player switching to another program counts; our own boxes and
    // menus take the focus too, and must not open a pause box on top of themselves.
    if (event->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow() &&
        !QApplication::activeModalWidget())
        emit focusLeftApplication();
    QWidget::focusOutEvent(event);
}

int virtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape: return core::kKeyEscape;
    case Qt::Key_Space: return core::kKeySpace;
    case Qt::Key_Left: return core::kKeyLeft;
    case Qt::Key_Up: return core::kKeyUp;
    case Qt::Key_Right: return core::kKeyRight;
    case Qt::Key_Down: return core::kKeyDown;
    default: return 0;
    }
}

}  // namespace ui
