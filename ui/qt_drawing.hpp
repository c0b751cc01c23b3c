#pragma once
// The rules' view on the window: their drawing (block sprites on the
// playfield, the preview, the score and speed labels, the Start/Stop state)
// and what they tell of the game as it goes. Whatever follows the game (the
// window's commands, the narration, the sounds, the accessible score) learns
// of it through the view's signals alone.

#include <QObject>
#include <QString>

#include <array>
#include <string>

#include "core/choices.hpp"
#include "core/view.hpp"
#include "ui/pictures.hpp"

class QLabel;

namespace ui {

class Playfield;
struct Sprite;

// The controls the rules draw on; the window owns them.
struct DrawingControls {
    Playfield* playfield = nullptr;
    std::array<QLabel*, 3> previewCells{};
    QLabel* scoreLabel = nullptr;
    QLabel* speedLabel = nullptr;
};

class QtDrawing final : public QObject, public core::Drawing, public core::Events {
    Q_OBJECT

public:
    // New blocks are styled by the picture mode of `choices`.
    QtDrawing(const DrawingControls& controls, const Pictures& pictures, const core::Choices& choices);

    core::SpriteRef addBlock(const std::string& name, float left, float top, core::ColourCode code) override;
    void paintBlock(core::SpriteRef sprite, core::ColourCode code) override;
    core::Rect blockRect(core::SpriteRef sprite) const override;
    core::Rect blockRect(const std::string& name) const override;
    void setBlockRect(core::SpriteRef sprite, const core::Rect& rect) override;
    void setBlockRect(const std::string& name, const core::Rect& rect) override;
    void removeBlock(const std::string& name) override;
    void clearBlocks() override;
    void refreshField() override;
    void showNext(core::ColourCode top, core::ColourCode middle, core::ColourCode bottom) override;
    void showScore(const std::string& text) override;
    void showSpeed(const std::string& text) override;
    void setRunning(bool running) override;

    void pieceSpawned() override { emit spawned(); }
    void pieceMoved() override { emit moved(); }
    void pieceCycled() override { emit cycled(); }
    void moveBlocked() override { emit blocked(); }
    void pieceLanded() override { emit landed(); }
    void passCleared(int pass, const std::array<int, core::kLastCode + 1>& removed) override
    {
        emit cleared(pass, removed);
    }
    void gameOver() override { emit over(); }

signals:
    void fieldShown();  // after each redraw of the playfield
    void runningShown(bool running);
    void scoreShown(const QString& before);  // the score label's text it replaced
    void spawned();
    void moved();
    void cycled();
    void blocked();
    void landed();
    void cleared(int pass, const std::array<int, core::kLastCode + 1>& removed);
    void over();

private:
    Sprite& sprite(core::SpriteRef ref) const;
    Sprite& sprite(const std::string& name) const;
    void styleSprite(Sprite& sprite, float left, float top, core::ColourCode code) const;

    DrawingControls controls_;
    const Pictures& pictures_;
    const core::Choices& choices_;
};

}  // namespace ui
