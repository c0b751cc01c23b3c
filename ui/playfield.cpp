#include "ui/playfield.hpp"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QBackingStore>
#include <QFocusEvent>
#include <QHashFunctions>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/well.hpp"
#include "ui/message_box.hpp"
#include "ui/twips.hpp"

namespace ui {
namespace {

constexpr QSize kPlayfieldTwips(3075, 6000);
constexpr std::size_t kMaxPartsRepainted = 12;
constexpr std::size_t kMaxTiles = 256;  // a few kilobytes each; one game's looks need a few dozen
// How long the desktop may take to give the keyboard back after one of the
// program's boxes before the program counts as left; Qt's own X11 layer waits
// as long for a FocusIn.
constexpr int kFocusLossSettleMs = 400;

// Edges on whole device pixels, so neighbouring blocks meet without seams or blur.
QRectF snapped(const QRectF& r, qreal ratio)
{
    auto snap = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    const qreal left = snap(r.left()), top = snap(r.top());
    return {left, top, snap(r.right()) - left, snap(r.bottom()) - top};
}

// The black background under and beside the starfield. An opaque starfield
// hides what it covers, so only the strips beside it are filled, each
// reaching a pixel under the picture so that no rounding leaves a gap.
void drawBackground(QPainter& painter, const QRect& field, const QPixmap& starfield)
{
    QRegion black(field);
    if (!starfield.hasAlphaChannel()) {
        const QSize covered = starfield.deviceIndependentSize().toSize() - QSize(1, 1);
        black -= QRect(QPoint(0, 0), covered);
    }
    for (const QRect& part : black) painter.fillRect(part, Qt::black);
    painter.drawPixmap(0, 0, starfield);
}

// A block: its colour, its symbol unscaled at the top-left corner, its border.
void drawSprite(QPainter& painter, const Sprite& sprite, const QRectF& area)
{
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

// The look of a block of one size, drawn once and then copied: blending a
// symbol costs several times more than copying the finished block.
struct TileKey {
    QRgb color;
    qint64 picture;
    bool border;
    QSize size;
    QImage::Format format;
    bool operator==(const TileKey&) const = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const noexcept
    {
        return qHashMulti(0, k.color, k.picture, k.border, k.size.width(), k.size.height(), int(k.format));
    }
};

// One cache for the program: the playfield's painting runs on the window's thread only.
std::unordered_map<TileKey, QImage, TileKeyHash>& tileCache()
{
    static std::unordered_map<TileKey, QImage, TileKeyHash> tiles;
    return tiles;
}

const QImage& tileOf(const Sprite& sprite, QSize size, QImage::Format format)
{
    auto& tiles = tileCache();
    const bool pictured = sprite.picture && !sprite.picture->isNull();
    const TileKey key{sprite.color.rgba(), pictured ? sprite.picture->cacheKey() : 0, sprite.border, size, format};
    if (const auto found = tiles.find(key); found != tiles.end()) return found->second;
    if (tiles.size() >= kMaxTiles) tiles.clear();
    QImage tile(size, format);
    QPainter painter(&tile);
    drawSprite(painter, sprite, QRectF(QPointF(0, 0), size));
    return tiles.emplace(key, std::move(tile)).first->second;
}

bool wholeCell(const Sprite& sprite)
{
    constexpr auto kCell = static_cast<float>(core::kCellTwips);
    return sprite.rect.width == kCell && sprite.rect.height == kCell;
}

// The format of the image a painter draws into; tiles are drawn in it.
QImage::Format targetFormat(QPainter& painter)
{
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) return static_cast<const QImage*>(device)->format();
    return QImage::Format_RGB32;
}

}  // namespace

Playfield::Playfield(QWidget* parent) : QWidget(parent), starfield_(QStringLiteral(":/starfield.png"))
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(qRound(toPixels(kPlayfieldTwips.width())), qRound(toPixels(kPlayfieldTwips.height())));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    onX11_ = QGuiApplication::platformName() == QLatin1String("xcb");
    settle_.setSingleShot(true);
    settle_.setInterval(0);
    connect(&settle_, &QTimer::timeout, this, &Playfield::settleBackingStore);
    focusLoss_.setSingleShot(true);
    focusLoss_.setInterval(kFocusLossSettleMs);
    connect(&focusLoss_, &QTimer::timeout, this, [this] {
        if (!awayFromProgram()) return;
        if (activeUntold())
            QWindowSystemInterface::handleWindowActivated(window()->windowHandle(), Qt::ActiveWindowFocusReason);
        else
            emit focusLeftApplication();
    });
}

// Begins and ends a paint of the playfield's area of the window's backing
// store without drawing: the backing store prepares it exactly as the next
// redraw would, waiting for the X server if it must. The redraw then finds
// nothing to wait for. Not for a window with an alpha channel, whose backing
// store clears what is to be painted.
void Playfield::settleBackingStore()
{
    QBackingStore* store = isVisible() && hasPlatformWindow() ? backingStore() : nullptr;
    const QWindow* handle = window()->windowHandle();
    if (!store || store->size().isEmpty() || handle->format().hasAlpha() ||
        window()->testAttribute(Qt::WA_TranslucentBackground))
        return;
    const QRegion area(QRect(mapTo(window(), QPoint(0, 0)), size()));
    store->beginPaint(area);
    store->endPaint();
}

core::SpriteRef Playfield::addSprite(const QString& name, const core::Rect& rect, const QColor& color,
                                     const QPixmap* picture, bool border)
{
    const core::SpriteRef ref{++lastRef_};
    sprites_.push_back({ref, name, rect, color, picture, border});
    return ref;
}

Sprite* Playfield::find(core::SpriteRef ref) { return const_cast<Sprite*>(std::as_const(*this).find(ref)); }

Sprite* Playfield::find(const QString& name) { return const_cast<Sprite*>(std::as_const(*this).find(name)); }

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

Playfield::Look Playfield::lookOf(const Sprite& sprite) const
{
    return {snapped(toPixels(sprite.rect), devicePixelRatioF()), sprite.color.rgba(), sprite.picture, sprite.border};
}

QRect Playfield::Look::dirtyRect() const
{
    // A pixel of margin: at fractional ratios Qt rounds the region outward on its own terms.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void Playfield::refresh()
{
    std::vector<QRect> changed;
    QHash<std::int32_t, Look> looks;
    looks.reserve(static_cast<qsizetype>(sprites_.size()));
    for (const Sprite& sprite : sprites_) {
        const Look look = lookOf(sprite);
        const auto before = refreshed_.constFind(sprite.ref.id);
        if (before == refreshed_.cend()) {
            changed.push_back(look.dirtyRect());
        } else if (!(*before == look)) {
            changed.push_back(look.dirtyRect());
            changed.push_back(before->dirtyRect());
        }
        looks.insert(sprite.ref.id, look);
    }
    for (auto it = refreshed_.cbegin(); it != refreshed_.cend(); ++it)
        if (!looks.contains(it.key())) changed.push_back(it->dirtyRect());  // removed since
    refreshed_ = std::move(looks);
    if (!hasPlatformWindow()) return;
    // Clipping to many scattered pieces costs more than painting them all.
    if (changed.size() > kMaxPartsRepainted) return repaint();
    QRegion region;
    for (const QRect& part : changed) region += part;
    if (!region.isEmpty()) repaint(region);
}

// A window the desktop has closed keeps its widgets until the program ends,
// but a synchronous repaint needs the platform window that held its surface;
// it is drawn whole when it is shown again.
bool Playfield::hasPlatformWindow() const
{
    const QWindow* handle = window()->windowHandle();
    return handle && handle->handle();
}

const Sprite* Playfield::spriteAt(QPointF point) const
{
    const auto it = std::find_if(sprites_.rbegin(), sprites_.rend(),
                                 [&](const Sprite& s) { return toPixels(s.rect).contains(point); });
    return it == sprites_.rend() ? nullptr : &*it;
}

void Playfield::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    drawBackground(painter, rect(), starfield_);
    // On whole pixels a block's edges, border and symbol fall where they would
    // in a tile drawn at the origin, so the finished tile is copied; at other
    // ratios the painter's rounding depends on the place, and blocks are drawn
    // there. Only whole cells have tiles: the sizes a clearing block shrinks
    // through are drawn once each, and as tiles they would fill the cache with
    // every look and size of the evening.
    const bool tiled = ratio == 1.0;
    const QImage::Format format = targetFormat(painter);
    const QRegion& dirty = event->region();  // the painter is clipped to it
    for (const Sprite& sprite : sprites_) {
        const QRectF area = snapped(toPixels(sprite.rect), ratio);
        if (!dirty.intersects(area.toAlignedRect())) continue;
        const QSize size = area.size().toSize();
        if (tiled && wholeCell(sprite) && !size.isEmpty() && sprite.color.alpha() == 255) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);  // a plain copy: tiles are opaque
            painter.drawImage(area.topLeft(), tileOf(sprite, size, format));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            drawSprite(painter, sprite, area);
        }
    }
    if (onX11_) settle_.start();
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
    const core::Key key = gameKeyOf(event->key());
    emit keyPressed(key);
    if (key == core::Key::None) emit otherKeyPressed(event->key());
}

void Playfield::focusOutEvent(QFocusEvent* event)
{
    // Only the player switching to another program counts. When one of our
    // boxes has just closed, the program may have no active window until the
    // desktop activates the main window again, which on Wayland (mutter)
    // comes a moment later: that loss counts only if the program is still
    // without the keyboard then.
    if (event->reason() == Qt::ActiveWindowFocusReason && awayFromProgram()) {
        if (boxJustClosed())
            focusLoss_.start();
        else
            emit focusLeftApplication();
    }
    QWidget::focusOutEvent(event);
}

// The window system has given the window the keyboard, but Qt counts no
// window active. Qt's Wayland layer drops the news that a window is active
// again when the compositor's events for its loss and its return come in one
// batch (its deactivation still waits in Qt's queue, so the window looks
// active already), as they may after a box has closed on a loaded machine.
bool Playfield::activeUntold() const
{
    const QWindow* handle = window()->windowHandle();
    return handle && handle->handle() && handle->handle()->isActive() && !QGuiApplication::focusWindow();
}

// No window of the program is active: our own boxes and menus take the focus
// too, and must not open a pause box on top of themselves, and a window that
// is going away loses it as it goes.
bool Playfield::awayFromProgram() const
{
    return !QApplication::activeWindow() && !QApplication::activeModalWidget() && !window()->isHidden();
}

std::size_t cachedTiles() { return tileCache().size(); }

core::Key gameKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape: return core::Key::Escape;
    case Qt::Key_Space: return core::Key::Space;
    case Qt::Key_Left: return core::Key::Left;
    case Qt::Key_Up: return core::Key::Up;
    case Qt::Key_Right: return core::Key::Right;
    case Qt::Key_Down: return core::Key::Down;
    default: return core::Key::None;
    }
}

}  // namespace ui
