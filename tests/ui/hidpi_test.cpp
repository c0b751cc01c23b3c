// The playfield on a HiDPI screen: block edges on whole device pixels, the
// pixel-art symbol scaled without smoothing, the border kept black.

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <cmath>

#include "ui/label_button.hpp"
#include "ui/playfield.hpp"
#include "ui/twips.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

class HiDpiWindow : public WindowTest {};

bool isOneOf(QColor pixel, std::initializer_list<QColor> allowed)
{
    return std::find(allowed.begin(), allowed.end(), pixel) != allowed.end();
}

TEST_F(HiDpiWindow, DrawsTheSymbolSharpAtTheScreensRatio)
{
    const qreal ratio = form_->playfield().devicePixelRatioF();
    // Read as Qt reads it, with a decimal point whatever the locale.
    ASSERT_DOUBLE_EQ(ratio, QByteArray(STAKARI_TEST_SCALE_FACTOR).toDouble());
    form_->drawing().addBlock("lbl1", 1000, 500, 10);  // green, the diamond
    const QImage field = form_->playfield().grab().toImage();
    ASSERT_EQ(field.size(), QSize(qRound(205 * ratio), qRound(400 * ratio)));
    const QImage diamond = QImage(QStringLiteral(":/pictures/romb.xpm")).convertToFormat(QImage::Format_ARGB32);

    // The cell spans logical pixels 66.7..100 x 33.3..66.7: on device pixels its edges round.
    const int left = qRound(1000 / 15.0 * ratio), top = qRound(500 / 15.0 * ratio);
    const int right = qRound(1500 / 15.0 * ratio), bottom = qRound(1000 / 15.0 * ratio);
    int black = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const QColor pixel = field.pixelColor(x, y);
            ASSERT_TRUE(isOneOf(pixel, {Qt::black, QColor(0, 255, 0)})) << "blended pixel at " << x << "," << y;
            black += pixel == Qt::black;
        }
    EXPECT_GT(black, 100 * ratio * ratio);

    // Each symbol pixel's centre shows that pixel: nearest-neighbour scaling.
    for (int sy = 0; sy < 32; ++sy)
        for (int sx = 0; sx < 32; ++sx) {
            const int x = left + static_cast<int>(std::floor((sx + 0.5) * ratio));
            const int y = top + static_cast<int>(std::floor((sy + 0.5) * ratio));
            const bool symbolPixel = diamond.pixelColor(sx, sy).alpha() == 255;
            EXPECT_EQ(field.pixelColor(x, y), symbolPixel ? QColor(Qt::black) : QColor(0, 255, 0)) << sx << "," << sy;
        }
}

TEST_F(HiDpiWindow, KeepsTheBorderOfNoneModeBlocksSolid)
{
    choosePicture(1);
    form_->drawing().addBlock("lbl1", 0, 5500, 12);  // red, bottom-left cell
    const qreal ratio = form_->playfield().devicePixelRatioF();
    const QImage field = form_->playfield().grab().toImage();
    const int top = qRound(5500 / 15.0 * ratio), right = qRound(500 / 15.0 * ratio);
    EXPECT_EQ(field.pixelColor(0, top + 10), QColor(Qt::black));
    EXPECT_EQ(field.pixelColor(right - 1, top + 10), QColor(Qt::black));
    EXPECT_EQ(field.pixelColor(right / 2, top + qRound(16 * ratio)), QColor(255, 0, 0));
}

TEST_F(HiDpiWindow, RendersTheLabelsTextAtTheScreensRatio)
{
    // The label is drawn at device resolution, and its blue caption shows.
    const qreal ratio = control<ui::LabelButton>("Label1")->devicePixelRatioF();
    const QImage label = control<ui::LabelButton>("Label1")->grab().toImage();
    EXPECT_EQ(label.size(), QSize(qRound(89 * ratio), qRound(25 * ratio)));
    int ink = 0;
    for (int y = 2; y < label.height() - 2; ++y)
        for (int x = 2; x < label.width() - 2; ++x) {
            const QColor pixel = label.pixelColor(x, y);
            ink += pixel.blue() > 128 && pixel.red() < 128;
        }
    EXPECT_GT(ink, 20);
}

// The offscreen screen, 800 device pixels high, is lower than the window at
// a ratio of 2: there the window opens centred across, with its top, the
// title bar and the menu bar, on the screen; at 1.5 it fits and is centred.
TEST_F(HiDpiWindow, OpensWithItsTopOnTheScreen)
{
    const QRect area = form_->screen()->availableGeometry();
    const QRect frame = form_->frameGeometry();
    const QPoint centred = ui::centredTopLeft(form_->screen()->geometry(), frame.size());
    EXPECT_EQ(frame.left(), centred.x());
    if (frame.height() > area.height())
        EXPECT_EQ(frame.top(), area.top());
    else
        EXPECT_EQ(frame.top(), centred.y());
}

}  // namespace
}  // namespace uitest
