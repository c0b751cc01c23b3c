// The window at home on a desktop: an icon at every size a dock asks for,
// boxes wide enough for their title, and a beep that never talks on the
// terminal.

#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "ui/bell.hpp"
#include "ui/message_box.hpp"
#include "ui/window_icon.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

class Desktop : public WindowTest {};

bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (qAlpha(p) != qAlpha(q) || (qAlpha(p) != 0 && p != q)) return false;
        }
    return true;
}

TEST_F(Desktop, TheWindowIconComesAtEverySizeScaledLikeThePackagedIcons)
{
    const QIcon icon = form_->windowIcon();
    for (const int size : ui::kWindowIconSizes) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
    }
    for (const int size : {48, 64, 128}) {
        SCOPED_TRACE(size);
        const QImage packaged(
            QStringLiteral(STAKARI_SOURCE_DIR "/packaging/icons/io.github.stakari.Stakari-%1.png").arg(size));
        ASSERT_FALSE(packaged.isNull());
        EXPECT_TRUE(samePixels(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                               packaged.convertToFormat(QImage::Format_ARGB32)));
    }
}

// The box a command opens, as it is when shown.
struct ShownBox {
    QString title;
    int width = 0;
    int widthForTitle = 0;
};

ShownBox showAndAnswer(const std::function<void()>& command)
{
    ShownBox shown;
    answerNextBox([&](QWidget* box) {
        shown = {box->windowTitle(), box->width(), ui::widthForTitle(box->windowTitle(), *box)};
    });
    command();
    return shown;
}

TEST_F(Desktop, BoxesAreWideEnoughForTheirTitle)
{
    for (const ShownBox& box :
         {showAndAnswer([&] { form_->pauseCommand(); }), showAndAnswer([&] { form_->recordsCommand(); })}) {
        SCOPED_TRACE(box.title.toStdString());
        EXPECT_GE(box.width, box.widthForTitle);
        EXPECT_GT(box.widthForTitle, 100);
    }
}

TEST(DesktopTitle, TheTitleWidthGrowsWithTheTitleAndLeavesRoomForTheButtons)
{
    QMessageBox box;
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    const int stakari = ui::widthForTitle(QStringLiteral("Stakari"), box);
    EXPECT_GE(stakari,
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("Stakari")) + 4 * QFontMetrics(bold).height());
    EXPECT_GT(ui::widthForTitle(QStringLiteral("Stakari Stakari"), box), stakari);
}

// Everything written on standard error while `run` runs.
std::string stderrOf(const std::function<void()>& run)
{
    std::fflush(stderr);
    char path[] = "/tmp/stakari-stderr-XXXXXX";
    const int file = mkstemp(path);
    const int saved = dup(STDERR_FILENO);
    dup2(file, STDERR_FILENO);
    run();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(file);
    std::ifstream written(path);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    unlink(path);
    return text;
}

TEST(DesktopBell, WithoutASoundServerTheBellFallsBackSilentlyOnTheWindowsThread)
{
    // A server address where nothing listens: the sound cannot be played.
    qputenv("PULSE_SERVER", "unix:/nonexistent/stakari-no-sound-server");
    int fallbacks = 0;
    bool onTheWindowsThread = true;
    const std::string written = stderrOf([&] {
        ui::Bell bell([&] {
            ++fallbacks;
            onTheWindowsThread = onTheWindowsThread && QThread::currentThread() == qApp->thread();
        });
        bell.ring();
        bell.ring();
        QDeadlineTimer deadline(5000);
        while (fallbacks < 2 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        bell.ring();  // known to fail now: at once
    });
    qunsetenv("PULSE_SERVER");
    EXPECT_EQ(fallbacks, 3);
    EXPECT_TRUE(onTheWindowsThread);
    EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace uitest
