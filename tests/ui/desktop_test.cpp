// The window at home on a desktop: an icon at every size a dock asks for,
// boxes wide enough for their title, and a beep that never talks on the
// terminal.

#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "desktop_sound_setting.hpp"
#include "ui/bell.hpp"
#include "ui/message_box.hpp"
#include "ui/window_icon.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

class Desktop : public WindowTest {};

// The parts of a picture, each a run of touching pixels (across and down) of
// one opaque colour, by the rectangle it fills.
std::vector<QRect> colourParts(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::set<std::pair<int, int>> seen;
    std::vector<QRect> parts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0 || !seen.insert({x, y}).second) continue;
            QRect part(x, y, 1, 1);
            std::vector<QPoint> open{{x, y}};
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                part |= QRect(p, QSize(1, 1));
                for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)})
                    if (image.rect().contains(next) && image.pixel(next) == image.pixel(p) &&
                        seen.insert({next.x(), next.y()}).second)
                        open.push_back(next);
            }
            parts.push_back(part);
        }
    return parts;
}

TEST_F(Desktop, TheWindowIconComesAtEverySizeAndIsDrawnInSquaresOfASixthOfItsSideAndMore)
{
    const QIcon icon = form_->windowIcon();
    for (const int size : ui::kWindowIconSizes) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        // Scaled down from the 32 px picture, its little squares would be
        // specks of one or two pixels at 16 to 24 px.
        if (size >= 32) continue;
        const std::vector<QRect> parts = colourParts(icon.pixmap(size).toImage());
        EXPECT_GE(parts.size(), 4U);
        for (const QRect& part : parts) {
            EXPECT_GE(std::min(part.width(), part.height()) * 6, size) << part.x() << "," << part.y();
        }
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

// The event sounds are the theme's by their names, a clearing pass once
// more for each pass of its chain, in the order asked; they follow GNOME's
// switch for event sounds, which leaves the beep alone.
TEST(DesktopSounds, PlayTheThemesNamesInOrderAndFollowTheDesktopsSwitch)
{
    std::mutex mutex;
    std::vector<std::string> played;
    const auto playedNow = [&] {
        const std::lock_guard lock(mutex);
        return played;
    };
    const auto waitFor = [&](std::size_t count) {
        QDeadlineTimer deadline(5000);
        while (playedNow().size() < count && !deadline.hasExpired()) QThread::msleep(5);
    };
    {
        ui::Bell bell({}, [&](const char* name) {
            const std::lock_guard lock(mutex);
            played.emplace_back(name);
            return true;
        });
        bell.play(ui::Sound::Landed);
        bell.play(ui::Sound::Cleared, 1);
        bell.play(ui::Sound::Cleared, 3);
        bell.play(ui::Sound::Blocked);
        bell.ring();
        bell.play(ui::Sound::GameOver);
        waitFor(8);
        EXPECT_EQ(playedNow(),
                  (std::vector<std::string>{"audio-volume-change", "dialog-information", "dialog-information",
                                            "dialog-information", "dialog-information", "dialog-error",
                                            "bell-window-system", "service-logout"}));

        setDesktopEventSounds(false);
        played.clear();
        bell.play(ui::Sound::Landed);
        bell.ring();
        waitFor(1);
        QThread::msleep(50);
        setDesktopEventSounds(true);
        EXPECT_EQ(playedNow(), std::vector<std::string>{"bell-window-system"});
    }
}

// Asked as a title bar's button or the desktop asks, a fixed-size window
// goes back to its normal state and keeps its size: the main window, the
// About window and the boxes alike.
TEST_F(Desktop, NoFixedSizeWindowStaysMaximisedOrFullScreen)
{
    const auto tryLarger = [](QWidget* window) {
        std::vector<std::string> faults;
        const QSize size = window->size();
        for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
            window->windowHandle()->setWindowStates(state);
            QCoreApplication::processEvents();
            if (window->windowState() != Qt::WindowNoState || window->size() != size)
                faults.push_back(QStringLiteral("%1: state %2, %3x%4")
                                     .arg(window->objectName())
                                     .arg(int(window->windowState()))
                                     .arg(window->width())
                                     .arg(window->height())
                                     .toStdString());
        }
        return faults;
    };
    std::vector<std::string> faults = tryLarger(form_.get());
    const auto alsoTry = [&](QWidget* box) {
        const std::vector<std::string> more = tryLarger(box);
        faults.insert(faults.end(), more.begin(), more.end());
    };
    answerNextBox(alsoTry);
    item("mhAbout")->trigger();
    answerNextBox(alsoTry);
    item("mgTabRec")->trigger();
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace uitest
