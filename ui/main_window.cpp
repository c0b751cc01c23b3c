#include "ui/main_window.hpp"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <cstring>

#include "settings/settings.hpp"
#include "ui/about.hpp"
#include "ui/accessibility.hpp"
#include "ui/face.hpp"
#include "ui/fixed_size.hpp"
#include "ui/fonts.hpp"
#include "ui/label_button.hpp"
#include "ui/labels.hpp"
#include "ui/message_box.hpp"
#include "ui/playfield.hpp"
#include "ui/strings.hpp"
#include "ui/twips.hpp"
#include "ui/window_icon.hpp"
#include "ui/window_placement.hpp"

namespace ui {
namespace {

// How long the desktop may take to give the keyboard back after one of the
// program's boxes before the program counts as left; Qt's own X11 layer waits
// as long for a FocusIn.
constexpr int kFocusLossSettleMs = 400;

}  // namespace

// One row of the menu bar, in the order the bar shows them: a menu opens a
// level that an End row closes.
struct MenuRow {
    enum class Role { Menu, Item, Separator, End };
    enum class Choice { None, Colours, Picture, Language, Pace };  // what a checkable item chooses

    Role role = Role::Item;
    const char* name = "";                    // the Qt object name
    core::TextId text{};                      // in the current language
    core::TextId startText{};                 // what the window starts with, when it is another text
    int shortcut = 0;                         // a Qt::Key
    void (MainWindow::*command)() = nullptr;  // what an item runs, or what runs as a menu opens
    Choice choice = Choice::None;
    int value = 0;  // the colour count, the picture mode or the language the item chooses

    // Works on a copy, so a row can be built with item() and given its starting text in one
    // expression. addMenuRow() takes a startText of 0 as none.
    constexpr MenuRow startingAs(core::TextId shown) const
    {
        MenuRow row = *this;
        row.startText = shown;
        return row;
    }
};

namespace {

using W = MainWindow;
using Role = MenuRow::Role;
using Choice = MenuRow::Choice;

// The rows that follow go into this menu until its own end(). `opened` runs just before the menu
// appears, in time to enable or grey its items.
constexpr MenuRow menu(const char* name, core::TextId text, void (W::*opened)() = nullptr)
{
    return {.role = Role::Menu, .name = name, .text = text, .command = opened};
}
constexpr MenuRow item(const char* name, core::TextId text, void (W::*command)(), int shortcut = 0)
{
    return {.name = name, .text = text, .shortcut = shortcut, .command = command};
}
constexpr MenuRow option(const char* name, core::TextId text, Choice choice, int value, int shortcut = 0)
{
    return {.name = name, .text = text, .shortcut = shortcut, .choice = choice, .value = value};
}
constexpr MenuRow separator() { return {.role = Role::Separator}; }
constexpr MenuRow end() { return {.role = Role::End}; }

constexpr int kRussian = static_cast<int>(core::Language::Russian);
constexpr int kEnglish = static_cast<int>(core::Language::English);

// The menu bar. An item without a command is shown disabled.
const MenuRow kMenuRows[] = {
    menu("mGame", core::kTextGameMenu, &W::gameMenuOpened),
    item("mgStart", core::kTextStart, &W::startCommand, Qt::Key_F2),
    item("mgPause", core::kTextPause, &W::pauseCommand),
    separator(),
    item("mgTabRec", core::kTextRecords, &W::recordsCommand, Qt::Key_F3),
    separator(),
    item("mgExit", core::kTextExit, &W::exitCommand).startingAs(core::kTextExitAtStart),
    end(),
    menu("mOptions", core::kTextOptionsMenu, &W::optionsMenuOpened),
    menu("moColors", core::kTextColoursMenu),
    option("mocEasy", core::kTextEasy, Choice::Colours, 5),
    option("mocNorm", core::kTextNormal, Choice::Colours, 6),
    option("mocHard", core::kTextHard, Choice::Colours, 7),
    separator(),
    menu("mocc", core::kTextCustomColours),
    option("mocc3", core::kTextColours3, Choice::Colours, 3),
    option("mocc4", core::kTextColours4, Choice::Colours, 4),
    option("mocc5", core::kTextColours5, Choice::Colours, 5, Qt::Key_F5),
    option("mocc6", core::kTextColours6, Choice::Colours, 6, Qt::Key_F6),
    option("mocc7", core::kTextColours7, Choice::Colours, 7, Qt::Key_F7),
    end(),
    end(),
    menu("moPict", core::kTextPictureMenu),
    option("mopNone", core::kTextPictureNone, Choice::Picture, core::kPictureNone),
    separator(),
    option("mopColors", core::kTextPictureColours, Choice::Picture, core::kPictureColours, Qt::Key_F4),
    separator(),
    option("mopArrow", core::kTextPictureArrow, Choice::Picture, 3),
    option("mopRomb", core::kTextPictureDiamond, Choice::Picture, 4),
    option("mopHeart", core::kTextPictureHeart, Choice::Picture, 5),
    option("mopCross", core::kTextPictureClub, Choice::Picture, 6),
    option("mopVini", core::kTextPictureSpade, Choice::Picture, 7),
    option("mopBall", core::kTextPictureBall, Choice::Picture, 8),
    option("mopZvezda", core::kTextPictureStar, Choice::Picture, 9),
    option("mopTreug", core::kTextPictureTriangle, Choice::Picture, 10),
    end(),
    separator(),
    menu("moLanguage", core::kTextLanguageMenu),
    option("molRus", core::kTextRussian, Choice::Language, kRussian),
    option("molEng", core::kTextEnglish, Choice::Language, kEnglish),
    end(),
    // For a player who listens to the game: after the choices of the design.
    separator(),
    menu("moPace", core::kTextPaceMenu),
    option("mpaNormal", core::kTextPaceNormal, Choice::Pace, 1),
    option("mpaHalf", core::kTextPaceHalf, Choice::Pace, 2),
    option("mpaQuarter", core::kTextPaceQuarter, Choice::Pace, 4),
    end(),
    end(),
    menu("mHelp", core::kTextHelpMenu),
    item("mhIndex", core::kTextIndex, nullptr, Qt::Key_F1).startingAs(core::kTextIndexAtStart),
    separator(),
    item("mhAbout", core::kTextAbout, &W::aboutCommand),
    end(),
};
// Also the length of menuActions_, which has an entry for each row, null or not, so one index
// serves both.
constexpr std::size_t kMenuRowCount = std::size(kMenuRows);

// The choices with the one an option row makes.
core::Choices with(core::Choices choices, const MenuRow& row)
{
    switch (row.choice) {
    case Choice::Colours: choices.colourCount = row.value; break;
    case Choice::Picture: choices.pictureMode = row.value; break;
    case Choice::Language: choices.language = static_cast<core::Language>(row.value); break;
    case Choice::Pace: choices.slowdown = row.value; break;
    case Choice::None: break;
    }
    return choices;
}

constexpr QSize kClientTwips(5070, 6015);
constexpr double kLabelPoints = 12;
constexpr double kCaptionPoints = 8.25;
// Both rectangles end at 5055 twips (4080 + 975 and 3720 + 1335), so the right edge stays put when
// the language changes.
constexpr QRect kRussianSpeedTwips(4080, 1440, 975, 375);
constexpr QRect kEnglishSpeedTwips(3720, 1440, 1335, 375);  // "Speed:" is shorter than "Скорость:"

// The window starts with the Russian texts of the table.
QString russian(core::TextId id) { return tableText(id, core::Language::Russian); }

// A menu item's text as a label shows it: without the access key's "&" ("&&" shows one "&").
QString withoutAccessKey(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

// A control of the client area: centred text in the designed font and colour,
// grey when disabled, with or without a border.
template <typename Label = QLabel>
Label* makeControl(QWidget* parent, const char* name, QRect twips, const QString& text, QColor colour,
                   double points = kLabelPoints, bool border = true)
{
    Label* label = makeLabel<Label>(parent, name, twips, text);
    label->setFont(designedFont(QStringLiteral("MS Sans Serif"), points));
    label->setAlignment(Qt::AlignCenter);
    // All states first, then the disabled one: the other way round, this colour would overwrite
    // the grey.
    setColour(label, QPalette::WindowText, colour);
    setColour(label, QPalette::WindowText, QColor(128, 128, 128), QPalette::Disabled);
    if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// A caption beside a control: its text's size, from its top-left corner.
QLabel* makeCaption(QWidget* parent, const char* name, QRect twips, core::TextId text, QColor colour)
{
    QLabel* caption = makeControl(parent, name, twips, russian(text), colour, kCaptionPoints, false);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->adjustSize();
    return caption;
}

// Sized again after the change, or a longer text would be cut off at the old width.
void relabelCaption(QLabel* caption, const QString& text)
{
    caption->setText(text);
    caption->adjustSize();
}

// The options of one menu are one exclusive choice, drawn as radio items
// where the style has them; apply() still sets every mark.
QActionGroup* choiceIn(QWidget* menu)
{
    // Direct children only, so that a submenu's group is not taken for this menu's. moColors and
    // mocc have separate groups, which lets a count of 5 be marked in both.
    auto* group = menu->findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    return group ? group : new QActionGroup(menu);
}

}  // namespace

MainWindow::MainWindow(core::Time& time, std::filesystem::path iniPath, QWidget* parent)
    : QMainWindow(parent), time_(time), iniPath_(std::move(iniPath))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programCaption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    keepNormalState(*this);
    installAccessibility();
    buildControls();
    host_ = std::make_unique<QtHost>(
        *this, *playfield_, choices_, [this] { return ended(); }, [this] { emit programEnded(); });
    buildMenus();
    drawing_ = std::make_unique<QtDrawing>(DrawingControls{playfield_, previewCells_, scoreLabel_, speedLabel_},
                                           pictures_, choices_);
    game_ = std::make_unique<core::Game>(*drawing_, *host_, time_, random_);
    narration_ = std::make_unique<GameNarration>(*this, *game_, [this](core::TextId id) { return caption(id); });
    connectNews();
    setWindowIcon(programIcon());
    apply(settings::loadSettings(iniPath_));
    // Lay the window out at its fixed size before it is centred.
    setFixedSize(centralWidget()->width(), centralWidget()->height() + menuBar()->sizeHint().height());
    centreOnScreen(*this);
    focusLoss_.setSingleShot(true);
    focusLoss_.setInterval(kFocusLossSettleMs);
    connect(&focusLoss_, &QTimer::timeout, this, [this] {
        if (!awayFromProgram()) return;
        if (activeUntold())
            QWindowSystemInterface::handleWindowActivated(windowHandle(), Qt::ActiveWindowFocusReason);
        else
            game_->focusLost();
    });
}

MainWindow::~MainWindow()
{
    if (QWindow* handle = windowHandle()) handle->removeEventFilter(this);
}

void MainWindow::buildControls()
{
    auto* client = new ClientArea(this);
    useDesignedFace(*client);
    client->setFixedSize(pixelRect(0, 0, kClientTwips.width(), kClientTwips.height()).size());
    setCentralWidget(client);

    playfield_ = new Playfield(client);
    playfield_->move(0, 0);
    playfield_->setAccessibleName(russian(core::kTextPlayfieldName));
    connect(playfield_, &Playfield::keyPressed, this, [this](core::Key key) { game_->keyDown(key); });
    connect(playfield_, &Playfield::backgroundClicked, this, [this] { game_->clickBackground(); });

    previewFrame_ = makeControl<PreviewFrame>(client, "Label4", {3120, 0, 495, 975}, {}, Qt::black);
    previewFrame_->setAccessibleName(russian(core::kTextPreviewName));
    for (std::size_t i = 0; i < previewCells_.size(); ++i) {
        QLabel* cell = makeControl(client, "pre", {3240, 120 + 240 * static_cast<int>(i), 255, 255}, {}, Qt::black);
        cell->setAutoFillBackground(true);
        setColour(cell, QPalette::Window, Qt::black);
        previewCells_[i] = cell;
    }
    startLabel_ = makeControl<LabelButton>(client, "Label1", {3720, 0, 1335, 375}, {}, QColor(0, 0, 255));
    startLabel_->onClick = [this] { startCommand(); };
    startLabel_->keysTo = playfield_;
    pauseLabel_ = makeControl<LabelButton>(client, "Label2", {3720, 480, 1335, 375}, {}, QColor(255, 0, 255));
    pauseLabel_->onClick = [this] { pauseCommand(); };
    pauseLabel_->keysTo = playfield_;
    pauseLabel_->setEnabled(false);
    scoreLabel_ =
        makeControl<ScoreLabel>(client, "MyPoint", {3720, 960, 1335, 375}, QStringLiteral("000000"), QColor(0, 192, 0));
    scoreLabel_->setAccessibleName(russian(core::kTextScoreName));
    scoreCaption_ = makeCaption(client, "Label3", {3120, 1080, 510, 195}, core::kTextScore, QColor(0, 192, 0));
    speedCaption_ = makeCaption(client, "Label5", {3120, 1560, 915, 195}, core::kTextSpeed, QColor(192, 0, 0));
    speedCaption_->hide();
    speedLabel_ = makeControl(client, "Speed", kRussianSpeedTwips, QStringLiteral("1"), QColor(192, 0, 0));
    speedLabel_->hide();
    playfield_->setFocus();
}

// What the game does reaches the window's commands, the narration, the
// accessible score and the sounds from the rules' view, and the narration's
// words reach a screen reader; made once all of them exist.
void MainWindow::connectNews()
{
    QtDrawing* view = drawing_.get();
    GameNarration* narration = narration_.get();
    game_->setEvents(*view);
    connect(view, &QtDrawing::runningShown, this, &MainWindow::showRunning);
    connect(view, &QtDrawing::runningShown, narration, &GameNarration::runningShown);
    connect(view, &QtDrawing::scoreShown, this, [this](const QString& before) { announceScore(scoreLabel_, before); });
    connect(view, &QtDrawing::fieldShown, narration, &GameNarration::fieldShown);
    connect(view, &QtDrawing::spawned, narration, &GameNarration::pieceSpawned);
    connect(view, &QtDrawing::moved, narration, &GameNarration::pieceMoved);
    connect(view, &QtDrawing::cycled, narration, &GameNarration::pieceCycled);
    connect(view, &QtDrawing::cleared, narration, &GameNarration::passCleared);
    connect(view, &QtDrawing::over, narration, &GameNarration::gameOver);
    connect(view, &QtDrawing::landed, this, [this] { host_->play(Sound::Landed); });
    connect(view, &QtDrawing::blocked, this, [this] { host_->play(Sound::Blocked); });
    connect(view, &QtDrawing::cleared, this, [this](int pass) { host_->play(Sound::Cleared, pass); });
    connect(view, &QtDrawing::over, this, [this] { host_->play(Sound::GameOver); });
    connect(playfield_, &Playfield::otherKeyPressed, narration, &GameNarration::keyPressed);
    for (std::size_t i = 0; i < kMenuRowCount; ++i) {
        if (kMenuRows[i].choice == Choice::None) continue;
        QAction* chosen = menuActions_[i];
        auto* menu = qobject_cast<QMenu*>(chosen->parent());
        connect(chosen, &QAction::triggered, narration,
                [chosen, menu, narration] { narration->choiceMade(menu ? menu->title() : QString(), chosen->text()); });
    }
    connect(narration, &GameNarration::told, this,
            [this](const QString& news, bool supersedes) { showNews(*this, news, supersedes); });
    connect(narration, &GameNarration::hushed, this, [this] { hushNews(*this); });
    host_->setSpokenBox([narration](const QString& text) { return narration->spokenBox(text); });
}

void MainWindow::buildMenus()
{
    menuBar()->setNativeMenuBar(false);
    std::vector<QWidget*> open{menuBar()};  // the bar and the menus being filled, innermost last
    for (const MenuRow& row : kMenuRows) menuActions_.push_back(addMenuRow(row, open));
    startItem_ = menuItem("mgStart");
    pauseItem_ = menuItem("mgPause");
    coloursMenu_ = menuItem("moColors");
    relabelButtons();
}

QAction* MainWindow::addMenuRow(const MenuRow& row, std::vector<QWidget*>& open)
{
    QWidget* parent = open.back();
    const QString text = russian(row.startText ? row.startText : row.text);
    QAction* action = nullptr;
    switch (row.role) {
    case Role::End: open.pop_back(); return nullptr;
    case Role::Separator: static_cast<QMenu*>(parent)->addSeparator(); return nullptr;
    case Role::Menu: {
        auto* menu = new QMenu(text, parent);
        menu->setObjectName(QLatin1String(row.name));
        if (row.command) connect(menu, &QMenu::aboutToShow, this, row.command);
        open.push_back(menu);
        action = menu->menuAction();
        break;
    }
    case Role::Item:
        action = new QAction(text, parent);
        action->setObjectName(QLatin1String(row.name));
        action->setShortcut(QKeySequence(row.shortcut));
        action->setAutoRepeat(false);  // F2 held down starts a game, and does not stop it again
        action->setCheckable(row.choice != Choice::None);
        if (row.choice != Choice::None) {
            choiceIn(parent)->addAction(action);
            connect(action, &QAction::triggered, this, [this, &row] { apply(with(choices_, row)); });
        } else if (row.command)
            connect(action, &QAction::triggered, this, row.command);
        else
            action->setEnabled(false);
        break;
    }
    parent->addAction(action);
    return action;
}

// Separators and ends carry an empty name, not a null one, which strcmp() could not take. An
// unknown name gives null.
QAction* MainWindow::menuItem(const char* name) const
{
    for (std::size_t i = 0; i < kMenuRowCount; ++i)
        if (std::strcmp(kMenuRows[i].name, name) == 0) return menuActions_[i];
    return nullptr;
}

// ---- the choices -----------------------------------------------------------

void MainWindow::apply(const core::Choices& choices)
{
    const bool languageChanged = choices.language != choices_.language;
    choices_ = choices;
    game_->setColourCount(choices_.colourCount);
    game_->setSlowdown(choices_.slowdown);
    // Qt has flipped the mark of a triggered item already: every mark is set anew.
    for (std::size_t i = 0; i < kMenuRowCount; ++i)
        if (kMenuRows[i].choice != Choice::None) menuActions_[i]->setChecked(with(choices_, kMenuRows[i]) == choices_);
    if (languageChanged) relabel();
}

void MainWindow::relabel()
{
    for (std::size_t i = 0; i < kMenuRowCount; ++i)
        if (menuActions_[i]) menuActions_[i]->setText(caption(kMenuRows[i].text));
    showStartStop(game_->isRunning());
    relabelCaption(scoreCaption_, caption(core::kTextScore));
    relabelCaption(speedCaption_, caption(core::kTextSpeed));
    const bool russianText = choices_.language == core::Language::Russian;
    speedLabel_->setGeometry(pixelRect(russianText ? kRussianSpeedTwips : kEnglishSpeedTwips));
    playfield_->setAccessibleName(caption(core::kTextPlayfieldName));
    previewFrame_->setAccessibleName(caption(core::kTextPreviewName));
    scoreLabel_->setAccessibleName(caption(core::kTextScoreName));
}

// ---- commands --------------------------------------------------------------

void MainWindow::startCommand()
{
    if (ended()) return;
    // Pressed on the Start button from the keyboard: the keys, a screen
    // reader's where-am-I and the next Return go to the playfield again.
    if (startLabel_->hasFocus()) playfield_->setFocus(Qt::OtherFocusReason);
    game_->startCommand();
}

void MainWindow::pauseCommand()
{
    if (!ended()) game_->pauseCommand();
}

void MainWindow::gameMenuOpened()
{
    // showRunning() turns the menu item off but never on, so it is enabled here. It has no
    // shortcut, so its state matters only while the menu is open.
    pauseItem_->setEnabled(game_->isRunning());
    pauseLabel_->setEnabled(game_->isRunning());
}

// Asked afresh at each opening, so the colour menu is grey exactly when a game is running at that
// moment.
void MainWindow::optionsMenuOpened() { coloursMenu_->setEnabled(!game_->isRunning()); }

void MainWindow::recordsCommand()
{
    if (ended()) return;
    showMessage(this, QString(), caption(core::kTextRecordsNotice));
    host_->giveFocusBack();
}

void MainWindow::aboutCommand()
{
    if (ended()) return;
    if (!about_) about_ = std::make_unique<AboutWindow>(this);
    // Set at each opening, so the title follows the language. mid(1) drops the first character, so
    // the text must begin with its "&".
    about_->setWindowTitle(caption(core::kTextAbout).mid(1));
    about_->exec();
    // Waits until exec() has returned, as the window is in use until then; one that is not
    // unloaded is kept for the next opening.
    if (about_->unloaded()) about_.reset();
    host_->giveFocusBack();
}

void MainWindow::exitCommand()
{
    if (ended()) return;
    // The check above keeps a close that follows an Exit from saving and asking for the end again.
    settings::saveSettings(iniPath_, choices_);  // reports its own failure
    game_->requestEnd();
}

// Closing the window counts as the Exit command. The event is accepted even when the end was
// already requested.
void MainWindow::closeEvent(QCloseEvent* event)
{
    exitCommand();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) deactivated();
    QMainWindow::changeEvent(event);
}

// The window has lost the keyboard, whichever of its controls held it (the
// playfield, or Start or Pause reached with Tab). Only the player switching
// to another program counts. When one of our boxes has just closed, the
// program may have no active window until the desktop activates the main
// window again, which on Wayland (mutter) comes a moment later: that loss
// counts only if the program is still without the keyboard then.
void MainWindow::deactivated()
{
    if (!awayFromProgram()) return;
    if (boxJustClosed())
        focusLoss_.start();
    else
        game_->focusLost();
}

// The window system has given the window the keyboard, but Qt counts no
// window active. Qt's Wayland layer drops the news that a window is active
// again when the compositor's events for its loss and its return come in one
// batch (its deactivation still waits in Qt's queue, so the window looks
// active already), as they may after a box has closed on a loaded machine.
bool MainWindow::activeUntold() const
{
    const QWindow* handle = windowHandle();
    return handle && handle->handle() && handle->handle()->isActive() && !QGuiApplication::focusWindow();
}

// No window of the program is active: our own boxes and menus take the focus
// too, and must not open a pause box on top of themselves, and a window that
// is going away loses it as it goes.
bool MainWindow::awayFromProgram() const
{
    return !QApplication::activeWindow() && !QApplication::activeModalWidget() && !isHidden();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Show && windowHandle()) windowHandle()->installEventFilter(this);
    return QMainWindow::event(event);
}

// The platform window goes only with the window: whatever way the desktop's
// close came in, the program ends with it, so that no game step draws on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        exitCommand();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showRunning(bool running)
{
    if (!running) pauseItem_->setEnabled(false);
    pauseLabel_->setEnabled(running);
    showStartStop(running);
}

void MainWindow::showStartStop(bool running)
{
    startItem_->setText(caption(running ? core::kTextStop : core::kTextStart));
    relabelButtons();
}

void MainWindow::relabelButtons()
{
    startLabel_->setText(withoutAccessKey(startItem_->text()));
    pauseLabel_->setText(withoutAccessKey(pauseItem_->text()));
}

}  // namespace ui
