#pragma once
// MainWindow, the main window (object name Form1): the playfield, the preview, the score, the two label
// buttons, the menu bar and their commands. It owns the one Game and the Qt
// drawing and host the rules reach the window through; the option state
// lives in the menu's check marks.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <filesystem>
#include <memory>

#include "core/game.hpp"
#include "core/random.hpp"
#include "core/view.hpp"
#include "ui/pictures.hpp"
#include "ui/qt_drawing.hpp"
#include "ui/qt_host.hpp"

class QAction;
class QLabel;
class QMenu;

namespace ui {

class LabelButton;
class ScoreLabel;
class Playfield;
class AboutWindow;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(core::Time& time, std::filesystem::path iniPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    core::Game& game() { return *game_; }
    QtDrawing& drawing() { return *drawing_; }
    core::Language language() const { return host_->language(); }
    int pictureMode() const { return pictureMode_; }

    // Commands, as the menu, the labels and the settings run them.
    void startCommand();
    void pauseCommand();
    void gameMenuOpened();
    void optionsMenuOpened();
    void colourCommand(int count);  // 3..7; 5, 6, 7 are the Easy, Norm and Hard items
    void pictureCommand(int mode);  // 1..10
    void russianCommand();
    void englishCommand();
    void recordsCommand();
    void aboutCommand();
    void exitCommand();
    void applyLanguage();
    void applyChoices(const core::Choices& choices);

    // Controls, named for their roles; their Qt object names are the designed ones.
    Playfield* playfield = nullptr;
    QLabel* previewFrame = nullptr;
    std::array<QLabel*, 3> previewCells{};
    LabelButton* startLabel = nullptr;
    LabelButton* pauseLabel = nullptr;
    ScoreLabel* scoreLabel = nullptr;
    QLabel* scoreCaption = nullptr;
    QLabel* speedCaption = nullptr;
    QLabel* speedLabel = nullptr;

    QMenu* gameMenu = nullptr;
    QAction* startItem = nullptr;
    QAction* pauseItem = nullptr;
    QAction* recordsItem = nullptr;
    QAction* exitItem = nullptr;
    QMenu* optionsMenu = nullptr;
    QMenu* coloursMenu = nullptr;
    QAction* easyItem = nullptr;
    QAction* normalItem = nullptr;
    QAction* hardItem = nullptr;
    QMenu* customColoursMenu = nullptr;
    std::array<QAction*, 5> customColourItems{};  // mocc3 .. mocc7
    QMenu* pictureMenu = nullptr;
    std::array<QAction*, 10> pictureItems{};  // mopNone, mopColors, mopArrow .. mopTreug
    QMenu* languageMenu = nullptr;
    QAction* russianItem = nullptr;
    QAction* englishItem = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* indexItem = nullptr;
    QAction* aboutItem = nullptr;

signals:
    // The program is to end now; the application leaves its event loop.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void restoreChoices();
    void showRunning(bool running);
    void showStartStop(bool running);
    void nameForAssistiveTechnology();  // in the current language
    QString caption(core::TextId id) const { return host_->caption(id); }

    core::Time& time_;
    std::filesystem::path iniPath_;
    core::StdRandom random_;
    Pictures pictures_;
    // Made once the controls they reach are there.
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<QtDrawing> drawing_;
    std::unique_ptr<core::Game> game_;
    std::unique_ptr<AboutWindow> about_;
    int pictureMode_ = core::kPictureColours;
};

}  // namespace ui
