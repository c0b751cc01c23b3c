/*
 * Carries out the rules' drawing calls on the playfield's sprites and the window's labels. A block
 * call finds its sprite by reference or by name and changes only the record, asking for no redraw;
 * refreshField then has the playfield repaint whatever differs from its last refresh. So several
 * blocks can move or change colour and appear together. Labels are set directly, without waiting
 * for that refresh.
 */
#include "ui/qt_drawing.hpp"

#include <QLabel>

#include "core/well.hpp"
#include "ui/labels.hpp"
#include "ui/playfield.hpp"

namespace ui {
namespace {

QColor colourOf(core::ColourCode code)
{
    const core::Rgb rgb = core::rgbOf(code);
    return {rgb.red, rgb.green, rgb.blue};
}

}  // namespace

QtDrawing::QtDrawing(const DrawingControls& controls, const Pictures& pictures, const core::Choices& choices)
    : controls_(controls), pictures_(pictures), choices_(choices)
{
}

// The block must exist: find gives null for an unknown one, and it is dereferenced here. The
// result points into the playfield's vector, so it must not be kept across adding or removing a
// sprite.
Sprite& QtDrawing::sprite(core::SpriteRef ref) const { return *controls_.playfield->find(ref); }
Sprite& QtDrawing::sprite(const std::string& name) const
{
    return *controls_.playfield->find(QString::fromStdString(name));
}

core::SpriteRef QtDrawing::addBlock(const std::string& name, float left, float top, core::ColourCode code)
{
    const core::SpriteRef ref = controls_.playfield->addSprite(QString::fromStdString(name), {}, {}, nullptr, false);
    // Looked up only after the add, which may have moved the sprites in memory.
    styleSprite(sprite(ref), left, top, code);
    return ref;
}

void QtDrawing::styleSprite(Sprite& target, float left, float top, core::ColourCode code) const
{
    // Read at each call, so a changed mode reaches new blocks while those already placed keep
    // their border.
    const int mode = choices_.pictureMode;
    target.color = colourOf(code);
    target.code = code;
    if (mode == core::kPictureColours)
        target.picture = pictures_.forColour(code);
    else
        target.picture = pictures_.forMode(mode);  // none in None mode
    target.border = mode == core::kPictureNone;
    target.rect = {left, top, static_cast<float>(core::kCellTwips), static_cast<float>(core::kCellTwips)};
}

void QtDrawing::paintBlock(core::SpriteRef ref, core::ColourCode code)
{
    Sprite& target = sprite(ref);
    target.color = colourOf(code);
    target.code = code;
    // In the other modes the symbol does not depend on the colour, so it stays; a code that is no
    // colour also leaves the old symbol in place.
    if (choices_.pictureMode == core::kPictureColours && core::isColourCode(code))
        target.picture = pictures_.forColour(code);
}

core::Rect QtDrawing::blockRect(core::SpriteRef ref) const { return sprite(ref).rect; }
core::Rect QtDrawing::blockRect(const std::string& name) const { return sprite(name).rect; }
void QtDrawing::setBlockRect(core::SpriteRef ref, const core::Rect& rect) { sprite(ref).rect = rect; }
void QtDrawing::setBlockRect(const std::string& name, const core::Rect& rect) { sprite(name).rect = rect; }
void QtDrawing::removeBlock(const std::string& name) { controls_.playfield->remove(QString::fromStdString(name)); }
void QtDrawing::clearBlocks()
{
    controls_.playfield->removeByPrefix(QString::fromLatin1(core::kBlockPrefix.data(), core::kBlockPrefix.size()));
}
void QtDrawing::refreshField()
{
    controls_.playfield->refresh();
    // The repaint is synchronous, so listeners run after it, not before.
    emit fieldShown();
}

void QtDrawing::showNext(core::ColourCode top, core::ColourCode middle, core::ColourCode bottom)
{
    const std::array<core::ColourCode, 3> codes{top, middle, bottom};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        setColour(controls_.previewCells[i], QPalette::Window, colourOf(codes[i]));
    }
}

void QtDrawing::showScore(const std::string& score)
{
    // Taken before setText overwrites it; the signal goes out even if the text is unchanged.
    const QString before = controls_.scoreLabel->text();
    controls_.scoreLabel->setText(QString::fromStdString(score));
    emit scoreShown(before);
}

void QtDrawing::showSpeed(const std::string& speed) { controls_.speedLabel->setText(QString::fromStdString(speed)); }

void QtDrawing::setRunning(bool running) { emit runningShown(running); }

}  // namespace ui
