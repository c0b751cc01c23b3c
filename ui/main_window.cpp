#include "ui/main_window.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "core/text.hpp"
#include "settings/settings.hpp"
#include "ui/about.hpp"
#include "ui/accessibility.hpp"
#include "ui/fonts.hpp"
#include "ui/label_button.hpp"
#include "ui/message_box.hpp"
#include "ui/playfield.hpp"
#include "ui/strings.hpp"
#include "ui/twips.hpp"
#include "ui/window_icon.hpp"
#include "ui/window_placement.hpp"

namespace ui {
namespace {

constexpr QSize kClientTwips(5070, 6015);
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
}

// The window starts with the Russian texts of the table.
QString russian(core::TextId id) { return tableText(id, core::Language::Russian); }

// The last `count` characters (code points) of a text: the labels drop the
// access key's "&" this way.
QString lastCharacters(const QString& text, std::size_t count)
{
    return QString::fromStdString(core::lastCharacters(text.toStdString(), count));
}

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const char* name, QRect twips, const QString& text, QColor color, double points,
                 bool border)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
    label->setFont(designedFont(QStringLiteral("MS Sans Serif"), points));
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, color);
    if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// A checkable item whose command decides its marks itself: Qt flips the mark
// before `triggered`, so undo that first and let the command look at the
// mark as it was.
QAction* addCommand(QMenu* menu, const char* name, const QString& caption, std::function<void()> command,
                    bool checkable = false)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    QObject::connect(action, &QAction::triggered, menu, [action, command = std::move(command)](bool checked) {
        if (action->isCheckable()) action->setChecked(!checked);
        command();
    });
    return action;
}

}  // namespace

MainWindow::MainWindow(core::Time& time, std::filesystem::path iniPath, QWidget* parent)
    : QMainWindow(parent), time_(time), iniPath_(std::move(iniPath))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programCaption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    installAccessibility();
    buildControls();
    host_ = std::make_unique<QtHost>(*this, *playfield, [this] { emit programEnded(); });
    nameForAssistiveTechnology();
    buildMenus();
    drawing_ = std::make_unique<QtDrawing>(DrawingControls{playfield, previewCells, scoreLabel, speedLabel}, pictures_,
                                           [this](bool running) { showRunning(running); });
    game_ = std::make_unique<core::Game>(*drawing_, *host_, time_, random_);
    setWindowIcon(programIcon(pictures_.icon.toImage()));
    restoreChoices();
}

MainWindow::~MainWindow()
{
    // The window closes in QWidget's destructor, after the game has gone: the
    // playfield's focus loss then must not reach the game.
    disconnect(playfield, nullptr, this, nullptr);
}

void MainWindow::buildControls()
{
    auto* client = new ClientArea(this);
    client->setFixedSize(pixelRect(0, 0, kClientTwips.width(), kClientTwips.height()).size());
    setCentralWidget(client);

    playfield = new Playfield(client);
    playfield->move(0, 0);
    connect(playfield, &Playfield::keyPressed, this, [this](core::Key key) { game_->keyDown(key); });
    connect(playfield, &Playfield::backgroundClicked, this, [this] { game_->clickBackground(); });
    connect(playfield, &Playfield::focusLeftApplication, this, [this] { game_->focusLost(); });

    previewFrame = makeLabel(client, "Label4", {3120, 0, 495, 975}, {}, Qt::black, 12, true);
    for (int i = 0; i < 3; ++i) {
        QLabel* cell = makeLabel(client, "pre", {3240, 120 + 240 * i, 255, 255}, {}, Qt::black, 12, true);
        cell->setAutoFillBackground(true);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, Qt::black);
        cell->setPalette(palette);
        previewCells[static_cast<std::size_t>(i)] = cell;
    }
    startLabel = makeLabel<LabelButton>(client, "Label1", {3720, 0, 1335, 375},
                                        lastCharacters(russian(core::kTextStart), 5), QColor(0, 0, 255), 12, true);
    startLabel->onClick = [this] { startCommand(); };
    pauseLabel = makeLabel<LabelButton>(client, "Label2", {3720, 480, 1335, 375},
                                        lastCharacters(russian(core::kTextPause), 5), QColor(255, 0, 255), 12, true);
    pauseLabel->onClick = [this] { pauseCommand(); };
    pauseLabel->setEnabled(false);
    scoreLabel = makeLabel<ScoreLabel>(client, "MyPoint", {3720, 960, 1335, 375}, QStringLiteral("000000"),
                                       QColor(0, 192, 0), 12, true);
    scoreCaption =
        makeLabel(client, "Label3", {3120, 1080, 510, 195}, russian(core::kTextScore), QColor(0, 192, 0), 8.25, false);
    scoreCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scoreCaption->adjustSize();
    speedCaption =
        makeLabel(client, "Label5", {3120, 1560, 915, 195}, russian(core::kTextSpeed), QColor(192, 0, 0), 8.25, false);
    speedCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    speedCaption->adjustSize();
    speedCaption->hide();
    speedLabel = makeLabel(client, "Speed", {4080, 1440, 975, 375}, QStringLiteral("1"), QColor(192, 0, 0), 12, true);
    speedLabel->hide();
    playfield->setFocus();
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);

    gameMenu = bar->addMenu(russian(core::kTextGameMenu));
    gameMenu->setObjectName(QStringLiteral("mGame"));
    connect(gameMenu, &QMenu::aboutToShow, this, &MainWindow::gameMenuOpened);
    startItem = addCommand(gameMenu, "mgStart", russian(core::kTextStart), [this] { startCommand(); });
    startItem->setShortcut(Qt::Key_F2);
    pauseItem = addCommand(gameMenu, "mgPause", russian(core::kTextPause), [this] { pauseCommand(); });
    gameMenu->addSeparator();
    recordsItem = addCommand(gameMenu, "mgTabRec", russian(core::kTextRecords), [this] { recordsCommand(); });
    recordsItem->setShortcut(Qt::Key_F3);
    gameMenu->addSeparator();
    exitItem = addCommand(gameMenu, "mgExit", russian(core::kTextExitAtStart), [this] { exitCommand(); });

    optionsMenu = bar->addMenu(russian(core::kTextOptionsMenu));
    optionsMenu->setObjectName(QStringLiteral("mOptions"));
    connect(optionsMenu, &QMenu::aboutToShow, this, &MainWindow::optionsMenuOpened);
    coloursMenu = optionsMenu->addMenu(russian(core::kTextColoursMenu));
    coloursMenu->setObjectName(QStringLiteral("moColors"));
    easyItem = addCommand(
        coloursMenu, "mocEasy", russian(core::kTextEasy), [this] { colourCommand(5); }, true);
    normalItem = addCommand(
        coloursMenu, "mocNorm", russian(core::kTextNormal), [this] { colourCommand(6); }, true);
    hardItem = addCommand(
        coloursMenu, "mocHard", russian(core::kTextHard), [this] { colourCommand(7); }, true);
    coloursMenu->addSeparator();
    customColoursMenu = coloursMenu->addMenu(russian(core::kTextCustomColours));
    customColoursMenu->setObjectName(QStringLiteral("mocc"));
    static const char* const customColourNames[] = {"mocc3", "mocc4", "mocc5", "mocc6", "mocc7"};
    for (int count = 3; count <= 7; ++count) {
        QAction*& item = customColourItems[static_cast<std::size_t>(count - 3)];
        item = addCommand(
            customColoursMenu, customColourNames[count - 3], QStringLiteral("&%1").arg(count),
            [this, count] { colourCommand(count); }, true);
        if (count >= 5) item->setShortcut(QKeySequence(Qt::Key_F5 + (count - 5)));
    }
    easyItem->setChecked(true);
    customColourItems[2]->setChecked(true);

    pictureMenu = optionsMenu->addMenu(russian(core::kTextPictureMenu));
    pictureMenu->setObjectName(QStringLiteral("moPict"));
    static const char* const pictureItemNames[] = {"mopNone",  "mopColors", "mopArrow", "mopRomb",   "mopHeart",
                                                   "mopCross", "mopVini",   "mopBall",  "mopZvezda", "mopTreug"};
    for (int mode = 1; mode <= 10; ++mode) {
        if (mode == 2 || mode == 3) pictureMenu->addSeparator();
        pictureItems[static_cast<std::size_t>(mode - 1)] = addCommand(
            pictureMenu, pictureItemNames[mode - 1],
            russian(static_cast<core::TextId>(core::kTextPictureNone + mode - 1)),
            [this, mode] { pictureCommand(mode); }, true);
    }
    pictureItems[core::kPictureColours - 1]->setShortcut(Qt::Key_F4);
    pictureItems[core::kPictureColours - 1]->setChecked(true);

    optionsMenu->addSeparator();
    languageMenu = optionsMenu->addMenu(russian(core::kTextLanguageMenu));
    languageMenu->setObjectName(QStringLiteral("moLanguage"));
    russianItem = addCommand(
        languageMenu, "molRus", russian(core::kTextRussian), [this] { russianCommand(); }, true);
    englishItem = addCommand(
        languageMenu, "molEng", russian(core::kTextEnglish), [this] { englishCommand(); }, true);
    russianItem->setChecked(true);

    helpMenu = bar->addMenu(russian(core::kTextHelpMenu));
    helpMenu->setObjectName(QStringLiteral("mHelp"));
    indexItem = addCommand(helpMenu, "mhIndex", russian(core::kTextIndexAtStart), [] {});
    indexItem->setShortcut(Qt::Key_F1);
    indexItem->setEnabled(false);
    helpMenu->addSeparator();
    aboutItem = addCommand(helpMenu, "mhAbout", russian(core::kTextAbout), [this] { aboutCommand(); });
}

void MainWindow::restoreChoices()
{
    random_.seed(static_cast<std::uint32_t>(time_.clock() * 1000.0));
    const core::Choices stored = settings::loadSettings(iniPath_);
    applyChoices(stored);
    // Lay the window out at its fixed size before it is centred.
    setFixedSize(centralWidget()->width(), centralWidget()->height() + menuBar()->sizeHint().height());
    centreOnScreen(*this);
}

// ---- commands --------------------------------------------------------------

void MainWindow::startCommand()
{
    if (host_->ended()) return;
    game_->startCommand();
}

void MainWindow::pauseCommand()
{
    if (host_->ended()) return;
    game_->pauseCommand();
}

void MainWindow::gameMenuOpened()
{
    pauseItem->setEnabled(game_->isRunning());
    pauseLabel->setEnabled(game_->isRunning());
}

void MainWindow::optionsMenuOpened() { coloursMenu->menuAction()->setEnabled(!game_->isRunning()); }

void MainWindow::colourCommand(int count)
{
    QAction* upper = count == 5 ? easyItem : count == 6 ? normalItem : count == 7 ? hardItem : nullptr;
    if (upper && upper->isChecked()) return;
    for (QAction* item : {easyItem, normalItem, hardItem}) item->setChecked(item == upper);
    for (int n = 3; n <= 7; ++n) customColourItems[static_cast<std::size_t>(n - 3)]->setChecked(n == count);
    game_->setColourCount(count);
}

void MainWindow::pictureCommand(int mode)
{
    QAction* own = pictureItems[static_cast<std::size_t>(mode - 1)];
    if (own->isChecked()) return;
    for (QAction* item : pictureItems) item->setChecked(item == own);
    pictureMode_ = mode;
    drawing_->setPictureMode(mode);
}

void MainWindow::russianCommand()
{
    if (russianItem->isChecked()) return;
    russianItem->setChecked(true);
    englishItem->setChecked(false);
    host_->setLanguage(core::Language::Russian);
    applyLanguage();
}

void MainWindow::englishCommand()
{
    if (englishItem->isChecked()) return;
    russianItem->setChecked(false);
    englishItem->setChecked(true);
    host_->setLanguage(core::Language::English);
    applyLanguage();
}

void MainWindow::applyLanguage()
{
    gameMenu->setTitle(caption(core::kTextGameMenu));
    optionsMenu->setTitle(caption(core::kTextOptionsMenu));
    helpMenu->setTitle(caption(core::kTextHelpMenu));
    showStartStop(game_->isRunning());
    pauseItem->setText(caption(core::kTextPause));
    pauseLabel->setText(lastCharacters(caption(core::kTextPause), 5));
    exitItem->setText(caption(core::kTextExit));
    recordsItem->setText(caption(core::kTextRecords));
    coloursMenu->setTitle(caption(core::kTextColoursMenu));
    pictureMenu->setTitle(caption(core::kTextPictureMenu));
    indexItem->setText(caption(core::kTextIndex));
    aboutItem->setText(caption(core::kTextAbout));
    easyItem->setText(caption(core::kTextEasy));
    normalItem->setText(caption(core::kTextNormal));
    hardItem->setText(caption(core::kTextHard));
    customColoursMenu->setTitle(caption(core::kTextCustomColours));
    for (int i = 0; i < 10; ++i)
        pictureItems[static_cast<std::size_t>(i)]->setText(
            caption(static_cast<core::TextId>(core::kTextPictureNone + i)));
    languageMenu->setTitle(caption(core::kTextLanguageMenu));
    scoreCaption->setText(caption(core::kTextScore));
    scoreCaption->adjustSize();
    speedCaption->setText(caption(core::kTextSpeed));
    speedCaption->adjustSize();
    nameForAssistiveTechnology();
    const QRect speed = host_->language() == core::Language::Russian ? pixelRect(4080, 1440, 975, 375)
                                                                     : pixelRect(3720, 1440, 1335, 375);
    speedLabel->setGeometry(speed);
}

void MainWindow::nameForAssistiveTechnology()
{
    playfield->setAccessibleName(caption(core::kTextPlayfieldName));
    previewFrame->setAccessibleName(caption(core::kTextPreviewName));
    scoreLabel->setAccessibleName(caption(core::kTextScoreName));
}

void MainWindow::applyChoices(const core::Choices& choices)
{
    host_->setLanguage(choices.language);
    pictureMode_ = choices.pictureMode;
    game_->setColourCount(choices.colourCount);
    if (choices.language == core::Language::Russian)
        russianCommand();
    else
        englishCommand();
    colourCommand(choices.colourCount);
    pictureCommand(choices.pictureMode);
}

void MainWindow::recordsCommand()
{
    if (host_->ended()) return;
    showMessage(this, QString(), caption(core::kTextRecordsNotice));
    host_->giveFocusBack();
}

void MainWindow::aboutCommand()
{
    if (host_->ended()) return;
    if (!about_) about_ = std::make_unique<AboutWindow>(this);
    about_->setWindowTitle(caption(core::kTextAbout).mid(1));
    about_->exec();
    if (about_->unloaded()) about_.reset();
    host_->giveFocusBack();
}

void MainWindow::exitCommand()
{
    if (host_->ended()) return;
    settings::saveSettings(iniPath_,
                           {host_->language(), game_->colourCount(), pictureMode_});  // reports its own failure
    game_->requestEnd();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    exitCommand();
    event->accept();
}

void MainWindow::showRunning(bool running)
{
    if (!running) pauseItem->setEnabled(false);
    pauseLabel->setEnabled(running);
    showStartStop(running);
}

void MainWindow::showStartStop(bool running)
{
    // The label drops the access key's "&": "&Стоп" -> "Стоп", "&Start" -> "Start".
    const QString startStop = caption(running ? core::kTextStop : core::kTextStart);
    startItem->setText(startStop);
    startLabel->setText(lastCharacters(startStop, running ? 4 : 5));
}

}  // namespace ui
