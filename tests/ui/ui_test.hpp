#pragma once
// Shared pieces of the window tests: a window on the offscreen platform with a
// fast fake clock, a settings file in a private folder, and a way to answer
// the modal boxes a command opens.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "ui/label_button.hpp"
#include "ui/main_window.hpp"
#include "ui/qt_time.hpp"

namespace uitest {

// Every wait takes one pump: the clock jumps to the wait's end at once, so a
// whole game runs in milliseconds. `onPump` runs scripted input inside the wait.
class FastPump final : public core::Time {
public:
    void pumpEvents(double maxSeconds) override
    {
        ++pumps;
        if (onPump) onPump(pumps);
        QCoreApplication::processEvents();
        now += maxSeconds > 0 ? maxSeconds : 0.001;
    }
    double clock() override { return now; }
    void holdFrame() override { now += core::kFrameSeconds; }

    double now = 3600.0;
    int pumps = 0;
    std::function<void(int pump)> onPump;
};

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Schedules an answer to the next modal box: `inspect` sees it, then OK is clicked.
void answerNextBox(std::function<void(QWidget* box)> inspect = {});
// The text of a message box (or the empty string for another window).
QString boxText(QWidget* box);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path iniPath() const { return dir_.path() / "Stakari.ini"; }
    // A new window, as at program start, reading the settings file.
    void reopen();

    // The window's controls, menus and menu items, found by their object
    // names as the end-to-end tests and a player's tools find them.
    template <typename Control = QLabel>
    Control* control(const char* name) const
    {
        auto* found = form_->findChild<Control*>(QString::fromLatin1(name));
        if (!found) ADD_FAILURE() << "the window has no " << name;
        return found;
    }
    QMenu* menu(const char* name) const { return control<QMenu>(name); }
    QAction* item(const char* name) const { return control<QAction>(name); }
    // Chooses a picture mode, as its Picture item does.
    void choosePicture(int mode)
    {
        core::Choices chosen = form_->choices();
        chosen.pictureMode = mode;
        form_->apply(chosen);
    }

    TempDir dir_;
    FastPump pump_;
    std::unique_ptr<ui::MainWindow> form_;
    int ended_ = 0;
};

}  // namespace uitest
