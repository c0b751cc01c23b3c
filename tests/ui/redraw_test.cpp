// Redraws paint only what changed since the last one: after any run of view
// operations, each followed by its redraw, the pixels on screen must be those
// of a full redraw.

#include <QImage>
#include <QScreen>
#include <QWindow>

#include "ui/playfield.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

// Compares the pixels left by a partial redraw with those of a full one, after every operation.
// The window must be exposed, since an unexposed one is not painted and there would be nothing to
// compare.
class Redraws : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form_->show();
        // Exposure arrives as an event, so the loop handles events until it comes, giving up after
        // 100 rounds. A failed assertion here keeps the test body from running.
        for (int i = 0; i < 100 && !form_->windowHandle()->isExposed(); ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(form_->windowHandle()->isExposed());
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        form_->game().requestEnd();  // closing the window then opens no pause box
        WindowTest::TearDown();
    }

    // The playfield as the window's backing store holds it.
    QImage onScreen() const
    {
        // The grabbed picture is in device pixels while widget positions are logical, so both
        // offset and size are scaled. At a ratio of 2, a field at (10, 20) is cut out from (20,
        // 40). The RGB32 format leaves alpha out of the comparison.
        const ui::Playfield& field = *&form_->playfield();
        const qreal ratio = field.devicePixelRatioF();
        const QRect place(field.mapTo(form_.get(), QPoint(0, 0)) * ratio, field.size() * ratio);
        return form_->screen()->grabWindow(form_->winId()).toImage().copy(place).convertToFormat(QImage::Format_RGB32);
    }

    // The order matters: the first picture must be taken before repaint() overwrites what the
    // partial redraw left. The full repaint also gives the next step a correct screen to start
    // from, so stale pixels are reported for the step that caused them.
    void expectScreenAsFullRedraw(const char* after)
    {
        const QImage redrawn = onScreen();
        form_->playfield().repaint();
        EXPECT_EQ(redrawn, onScreen()) << "stale pixels after " << after;
    }

    void step(const char* what, const std::function<void()>& change)
    {
        change();
        form_->drawing().refreshField();
        expectScreenAsFullRedraw(what);
    }
};

// The steps build on one another, using the sprites left by those before.
TEST_F(Redraws, LeaveTheScreenAsAFullRedrawWould)
{
    std::vector<core::SpriteRef> piece;
    step("a piece appears", [&] {
        for (const int code : {9, 10, 11})
            piece.push_back(form_->drawing().addBlock("lbl" + std::to_string(code - 8), 1000,
                                                      500.f * static_cast<float>(code - 9),
                                                      static_cast<core::ColourCode>(code)));
    });
    step("a block of the well appears", [&] { form_->drawing().addBlock("lbl4", 0, 5500, 12); });
    // Each sub-step is 50 twips, or 3 1/3 pixels, so the edges land on a different fraction of a
    // pixel from one step to the next, and rounding must not leave a line behind.
    for (int sub = 0; sub < 4; ++sub)
        step("a sub-step of the fall", [&] {
            for (const core::SpriteRef sprite : piece) {
                core::Rect rect = form_->drawing().blockRect(sprite);
                rect.top += 50;
                form_->drawing().setBlockRect(sprite, rect);
            }
        });
    step("a move sideways", [&] {
        for (const core::SpriteRef sprite : piece) {
            core::Rect rect = form_->drawing().blockRect(sprite);
            rect.left -= 500;
            form_->drawing().setBlockRect(sprite, rect);
        }
    });
    step("a colour cycle", [&] { form_->drawing().paintBlock(piece[0], 14); });
    // The block goes from 500 to 400 twips a side, 50 in from each edge, so the background must
    // reappear in the rim it gives up.
    step("a block shrinking", [&] { form_->drawing().setBlockRect("lbl4", {50, 5550, 400, 400}); });
    step("a block removed", [&] { form_->drawing().removeBlock("lbl4"); });
    step("a new picture mode on a new block", [&] {
        choosePicture(core::kPictureNone);
        form_->drawing().addBlock("lbl5", 2500, 5500, 13);
    });
    step("nothing", [] {});
    step("the well cleared", [&] { form_->drawing().clearBlocks(); });
}

// A block that clears shrinks through sizes it shows once each: they are
// drawn, not kept, so the cache of finished blocks does not grow with every
// look and size an evening of play goes through (at the ratios where blocks
// are copied from tiles at all, and so at every ratio).
TEST_F(Redraws, KeepNoBlocksOfTheSizesAClearingBlockShrinksThrough)
{
    form_->drawing().addBlock("lbl1", 1000, 5500, 11);
    form_->drawing().refreshField();
    const std::size_t kept = ui::cachedTiles();
    for (float side = 450; side > 0; side -= 50) {
        form_->drawing().setBlockRect("lbl1", {1000 + (500 - side) / 2, 5500 + (500 - side) / 2, side, side});
        form_->drawing().refreshField();
    }
    EXPECT_EQ(ui::cachedTiles(), kept);
    expectScreenAsFullRedraw("the shrinking");
}

}  // namespace
}  // namespace uitest
