#pragma once
// MainWindow, the main window (object name Form1): the playfield, the preview,
// the score, the two label buttons, the menu bar and their commands. It owns
// the one Game, the Qt drawing and host the rules reach the window through,
// and the player's choices: the menus' check marks, the drawing's picture mode,
// the texts' language and the rules' colour count all follow from them.

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/choices.hpp"
#include "core/game.hpp"
#include "core/random.hpp"
#include "core/view.hpp"
#include "ui/narration.hpp"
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
struct MenuRow;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(core::Time& time, std::filesystem::path iniPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    core::Game& game() { return *game_; }
    QtDrawing& drawing() { return *drawing_; }
    Playfield& playfield() { return *playfield_; }
    const core::Choices& choices() const { return choices_; }

    // Makes `choices` the player's: the check marks, the texts (when the
    // language changes), the drawing and the rules follow. Start-up applies
    // the stored choices; the option items apply theirs.
    void apply(const core::Choices& choices);

    // Commands, as the menu, the labels and the keys run them.
    void startCommand();
    void pauseCommand();
    void recordsCommand();
    void aboutCommand();
    void exitCommand();
    void gameMenuOpened();
    void optionsMenuOpened();

signals:
    // The program is to end now; the application leaves its event loop.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectNews();
    QAction* addMenuRow(const MenuRow& row, std::vector<QWidget*>& open);
    QAction* menuItem(const char* name) const;
    void relabel();  // every text in the current language
    void showRunning(bool running);
    void showStartStop(bool running);
    void relabelButtons();  // Start and Pause read as their menu items
    void deactivated();
    bool awayFromProgram() const;
    bool activeUntold() const;
    bool ended() const { return game_->endRequested(); }
    QString caption(core::TextId id) const { return host_->caption(id); }

    core::Time& time_;
    std::filesystem::path iniPath_;
    core::StdRandom random_;
    Pictures pictures_;
    core::Choices choices_;  // what the window starts with, until the stored ones are applied

    // The controls; their Qt object names are the designed ones.
    Playfield* playfield_ = nullptr;
    QLabel* previewFrame_ = nullptr;
    std::array<QLabel*, 3> previewCells_{};
    LabelButton* startLabel_ = nullptr;
    LabelButton* pauseLabel_ = nullptr;
    ScoreLabel* scoreLabel_ = nullptr;
    QLabel* scoreCaption_ = nullptr;
    QLabel* speedCaption_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    // One action for each row of the menu table (null for separators and ends).
    std::vector<QAction*> menuActions_;
    QAction* startItem_ = nullptr;
    QAction* pauseItem_ = nullptr;
    QAction* coloursMenu_ = nullptr;

    // Made once the controls they reach are there.
    std::unique_ptr<QtHost> host_;
    std::unique_ptr<QtDrawing> drawing_;
    std::unique_ptr<core::Game> game_;
    std::unique_ptr<GameNarration> narration_;
    std::unique_ptr<AboutWindow> about_;
    // A focus loss right after one of the program's boxes counts once the
    // program has stayed without the keyboard for a moment (see deactivated).
    QTimer focusLoss_;
};

}  // namespace ui
