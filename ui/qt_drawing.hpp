#pragma once
// The rules' drawing on the window: block sprites on the playfield, the
// preview, the score and speed labels, and the Start/Stop state.

#include <array>
#include <functional>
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

class QtDrawing final : public core::Drawing {
public:
    // New blocks are styled by the picture mode of `choices`; `showRunning`
    // shows the Start/Stop state on the window's commands; `fieldShown`
    // follows each redraw of the playfield.
    QtDrawing(const DrawingControls& controls, const Pictures& pictures, const core::Choices& choices,
              std::function<void(bool)> showRunning, std::function<void()> fieldShown);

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

private:
    Sprite& sprite(core::SpriteRef ref) const;
    Sprite& sprite(const std::string& name) const;
    void styleSprite(Sprite& sprite, float left, float top, core::ColourCode code) const;

    DrawingControls controls_;
    const Pictures& pictures_;
    const core::Choices& choices_;
    std::function<void(bool)> showRunning_;
    std::function<void()> fieldShown_;
};

}  // namespace ui
