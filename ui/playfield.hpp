#pragma once
// The playfield: the starfield background and the block sprites.
//
// Sprites are records drawn by one custom-painted widget rather than child
// widgets: lighter to repaint ten times a row, and crisp at any pixel ratio.
// They are kept in creation order, later ones drawn above earlier ones, and
// found by name (the blocks of the well) or by reference (the falling piece).

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "core/input.hpp"
#include "core/palette.hpp"
#include "core/view.hpp"

namespace ui {

struct Sprite {
    core::SpriteRef ref;
    QString name;
    core::Rect rect;  // twips
    QColor color;
    const QPixmap* picture = nullptr;  // drawn unscaled at the top-left corner
    bool border = false;
    core::ColourCode code = core::kEmpty;  // the colour as the rules name it, which `color` shows
};

class Playfield final : public QWidget {
    Q_OBJECT

public:
    explicit Playfield(QWidget* parent = nullptr);

    core::SpriteRef addSprite(const QString& name, const core::Rect& rect, const QColor& color, const QPixmap* picture,
                              bool border);
    Sprite* find(core::SpriteRef ref);
    Sprite* find(const QString& name);
    const Sprite* find(core::SpriteRef ref) const;
    const Sprite* find(const QString& name) const;
    void remove(const QString& name);
    // Removes every sprite whose name begins with `prefix`.
    void removeByPrefix(const QString& prefix);
    const std::vector<Sprite>& sprites() const { return sprites_; }
    // Redraws at once what changed since the last refresh: the places sprites
    // left, took or changed their looks at.
    void refresh();
    // The topmost sprite under a point in logical pixels, or null.
    const Sprite* spriteAt(QPointF point) const;

signals:
    void backgroundClicked();
    void keyPressed(core::Key key);
    // A key the rules have no use for, as Qt names it.
    void otherKeyPressed(int qtKey);
    void focusLeftApplication();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void settleBackingStore();
    bool hasPlatformWindow() const;
    bool awayFromProgram() const;
    bool activeUntold() const;

    QPixmap starfield_;
    // On X11, Qt waits for the X server before it paints over pixels it has
    // sent through shared memory and the server may still be reading: one
    // round trip (0.2 ms on a busy machine) at the start of every redraw,
    // which would add to every sub-step of the fall. Right after a paint, as
    // soon as the game loop waits, this timer lets that wait happen there.
    QTimer settle_;
    // A focus loss counts once the program has stayed without the keyboard
    // for a moment (see focusOutEvent).
    QTimer focusLoss_;
    bool onX11_ = false;
    std::vector<Sprite> sprites_;
    // What each sprite looked like at the last refresh, by reference id.
    struct Look {
        QRectF area;  // logical pixels, edges on device pixels
        QRgb color;
        const QPixmap* picture;
        bool border;
        bool operator==(const Look&) const = default;
        QRect dirtyRect() const;
    };
    Look lookOf(const Sprite& sprite) const;
    QHash<std::int32_t, Look> refreshed_;
    std::int32_t lastRef_ = 0;
    bool pressedOnBackground_ = false;
};

// The game's key for a Qt key; Key::None for a key the game does not know.
// How many finished blocks the playfields keep to copy.
std::size_t cachedTiles();

core::Key gameKeyOf(int qtKey);

}  // namespace ui
