#pragma once
// Form1, the main window: the playfield, the preview, the score, the two label
// buttons and the menu bar. It owns the one Game and carries out the view
// operations the rules call; the option state lives in the menu's check marks.

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <filesystem>
#include <memory>

#include "core/game.hpp"
#include "core/random.hpp"
#include "core/view.hpp"
#include "ui/event_pump.hpp"
#include "ui/pictures.hpp"

class QAction;
class QLabel;
class QMenu;

namespace ui {

class LabelButton;
class ScoreLabel;
class Playfield;
class fAbout;
struct Sprite;

class Form1 final : public QMainWindow, public core::PlayfieldView {
    Q_OBJECT

public:
    Form1(EventPump& pump, std::filesystem::path iniPath, QWidget* parent = nullptr);
    ~Form1() override;

    core::Game& game() { return game_; }
    int lngOfs() const { return lngOfs_; }
    int pictMode() const { return pictMode_; }

    // Commands, as the menu, the labels and the settings run them.
    void startCommand();
    void pauseCommand();
    void gameMenuOpened();
    void optionsMenuOpened();
    void colorCommand(int count);   // 3..7; 5, 6, 7 are the Easy, Norm and Hard items
    void pictureCommand(int mode);  // 1..10
    void russianCommand();
    void englishCommand();
    void recordsCommand();
    void aboutCommand();
    void exitCommand();
    void SetLang();
    void SetSettings(int lng1, int col1, int pict1);

    // The view operations of the rules.
    core::SpriteRef AddBlock(const std::string& name, float left, float top, core::ColorCode code) override;
    void PaintBlock(core::SpriteRef sprite, core::ColorCode code) override;
    core::Rect BlockRect(core::SpriteRef sprite) const override;
    core::Rect BlockRect(const std::string& name) const override;
    void SetBlockRect(core::SpriteRef sprite, const core::Rect& rect) override;
    void SetBlockRect(const std::string& name, const core::Rect& rect) override;
    void RemoveBlock(const std::string& name) override;
    void ClearBlocks() override;
    void RefreshField() override;
    void ShowNext(core::ColorCode top, core::ColorCode middle, core::ColorCode bottom) override;
    void ShowScore(const std::string& text) override;
    void ShowSpeed(const std::string& text) override;
    void SetRunning(bool running) override;
    void Notify(const std::string& text) override;
    void Beep() override;
    void PumpEvents(double maxSeconds) override;
    double Clock() override;
    std::string Text(int russianId) const override;
    void EndProgram() override;

    // Controls, by their designed names.
    Playfield* Picture1 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLabel*, 3> pre{};
    LabelButton* Label1 = nullptr;
    LabelButton* Label2 = nullptr;
    ScoreLabel* MyPoint = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Speed = nullptr;

    QMenu* mGame = nullptr;
    QAction* mgStart = nullptr;
    QAction* mgPause = nullptr;
    QAction* mgTabRec = nullptr;
    QAction* mgExit = nullptr;
    QMenu* mOptions = nullptr;
    QMenu* moColors = nullptr;
    QAction* mocEasy = nullptr;
    QAction* mocNorm = nullptr;
    QAction* mocHard = nullptr;
    QMenu* mocc = nullptr;
    std::array<QAction*, 5> moccN{};  // mocc3 .. mocc7
    QMenu* moPict = nullptr;
    std::array<QAction*, 10> mop{};  // mopNone, mopColors, mopArrow .. mopTreug
    QMenu* moLanguage = nullptr;
    QAction* molRus = nullptr;
    QAction* molEng = nullptr;
    QMenu* mHelp = nullptr;
    QAction* mhIndex = nullptr;
    QAction* mhAbout = nullptr;

signals:
    // The program is to end now; the application leaves its event loop.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void Load();
    void SetObj(Sprite& sprite, float objLeft, float objTop, core::ColorCode objColor);
    void showStartStop(bool running);
    void nameForAssistiveTechnology();  // in the current language
    QString text(int russianId) const;
    Sprite& sprite(core::SpriteRef ref) const;
    Sprite& sprite(const std::string& name) const;
    void giveFocusBack();

    EventPump& pump_;
    std::filesystem::path iniPath_;
    core::StdRandom random_;
    core::Game game_;
    Pictures pictures_;
    std::unique_ptr<fAbout> about_;
    int lngOfs_ = 0;
    int pictMode_ = kPictColors;
    bool ended_ = false;
};

}  // namespace ui
