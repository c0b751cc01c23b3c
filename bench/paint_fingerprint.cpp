// A fingerprint of the playfield's rendered pixels over a set of scenes: every
// picture mode, blocks at every sub-step offset, blocks shrinking away.
//
// Not a figure, and not run by run.sh: a check for a change to the paint code
// that is meant to make it faster and nothing else (drawing blocks from cached
// tiles, for one). Build it with the code before the change and after it,
// print the fingerprints with both at several scale factors, and compare:
// every line must be the same.
//
//   for f in 1 1.25 1.5 2; do QT_SCALE_FACTOR=$f paint_fingerprint; done > before.txt
//   (change the code, rebuild, the same into after.txt)
//   cmp before.txt after.txt

#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "bench/support.hpp"
#include "core/well.hpp"
#include "ui/main_window.hpp"
#include "ui/pictures.hpp"
#include "ui/playfield.hpp"
#include "ui/qt_time.hpp"

namespace {

QByteArray fingerprint(ui::Playfield& field)
{
    const QImage image = field.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    return hash.result().toHex().left(16);
}

// Blocks in every colour at every 50-twip offset and in every size the
// clearing animation gives them, overlapping each other and the edges.
void scene(ui::MainWindow& form, int pictureMode)
{
    form.drawing().clearBlocks();
    form.apply({form.choices().language, form.choices().colourCount, pictureMode});
    int n = 0;
    for (int row = 1; row <= core::kRows; ++row) {
        for (int column = 1; column <= core::kColumns; ++column, ++n) {
            const auto code = static_cast<core::ColourCode>(core::kFirstCode + n % 7);
            const std::string name = "lbl" + std::to_string(n + 1);
            const float offset = static_cast<float>(50 * (n % 10));
            form.drawing().addBlock(name, core::cellLeft(column), core::cellTop(row) + offset, code);
            const float shrink = static_cast<float>(50 * (n % 6));  // 0..250: the five steps and whole
            form.drawing().setBlockRect(name, {core::cellLeft(column) + shrink / 2,
                                               core::cellTop(row) + offset + shrink / 2, 500 - shrink, 500 - shrink});
        }
    }
    form.drawing().addBlock("lbl999", 2750, 5750, 15);  // half outside the well, on the right and bottom edges
}

}  // namespace

int main(int argc, char* argv[])
{
    bench::chooseDefaultPlatform();
    QApplication app(argc, argv);
    bench::ScratchSettings settings;
    ui::QtTime pump;
    ui::MainWindow form(pump, settings.iniPath());
    std::printf("device pixel ratio %.2f\n", form.playfield().devicePixelRatioF());
    form.drawing().clearBlocks();
    std::printf("empty      %s\n", fingerprint(form.playfield()).constData());
    for (int mode = core::kPictureNone; mode <= core::kPictureTriangle; ++mode) {
        scene(form, mode);
        std::printf("mode %-2d    %s\n", mode, fingerprint(form.playfield()).constData());
    }
    form.game().requestEnd();
    return 0;
}
