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
class AboutWindow;
struct Sprite;

class Form1 final : public QMainWindow, public core::PlayfieldView {
    Q_OBJECT

public:
    Form1(EventPump& pump, std::filesystem::path iniPath, QWidget* parent = nullptr);
    ~Form1() override;

    core::Game& game() { return game_; }
    int languageOffset() const { return languageOffset_; }
    int pictureMode() const { return pictureMode_; }

    // Commands, as the menu, the labels and the settings run them.
    void startCommand();
    void pauseCommand();
    void gameMenuOpened();
    void optionsMenuOpened();
    void colourCommand(int count);   // 3..7; 5, 6, 7 are the Easy, Norm and Hard items
    void pictureCommand(int mode);  // 1..10
    void russianCommand();
    void englishCommand();
    void recordsCommand();
    void aboutCommand();
    void exitCommand();
    void applyLanguage();
    void applyChoices(int lng1, int col1, int pict1);

    // The view operations of the rules.
    core::SpriteRef addBlock(const std::string& name, float left, float top, core::ColourCode code) override;
    void paintBlock(core::SpriteRef sprite, core::ColourCode code) override;
    core::Rect blockRect(core::SpriteRef sprite) const override;
    core::Rect blockRect(const std::string& name) const override;
    void setBlockRect(core::SpriteRef sprite, const core::Rect& rect) override;
    void setBlockRect(const std::string& name, const core::Rect& rect) override;
    void removeBlock(const std::string& name) override;
    void clearBlocks() override;
    void refreshField() override;
    void showNext(core::ColourCode top, core::ColourCode middle, core::ColourCode bottom) override;
    void showScore(const std::string& text) override;
    void showSpeed(const std::string& text) override;
    void setRunning(bool running) override;
    void notify(const std::string& text) override;
    void beep() override;
    void pumpEvents(double maxSeconds) override;
    double clock() override;
    std::string text(int russianId) const override;
    void endProgram() override;

    // Controls, by their designed names.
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
    void Load();
    void styleSprite(Sprite& sprite, float objLeft, float objTop, core::ColourCode objColor);
    void showStartStop(bool running);
    void nameForAssistiveTechnology();  // in the current language
    QString caption(int russianId) const;  // in the current language
    Sprite& sprite(core::SpriteRef ref) const;
    Sprite& sprite(const std::string& name) const;
    void giveFocusBack();

    EventPump& pump_;
    std::filesystem::path iniPath_;
    core::StdRandom random_;
    core::Game game_;
    Pictures pictures_;
    std::unique_ptr<AboutWindow> about_;
    int languageOffset_ = 0;
    int pictureMode_ = kPictureColours;
    bool ended_ = false;
};

}  // namespace ui
