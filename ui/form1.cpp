/*
 * Turns keys, clicks and menu items into calls on game_, which answers through the view operations
 * further down; these change the sprites, the labels and the menu. The constructor makes the
 * controls, then the menus, and only then loads the settings, because applying them touches both.
 * The picture style of a block is read from the check marks, while lngOfs_, pictMode_ and
 * game_.colCount hold what is saved on exit. Once ended_ is set, the start, pause, records, About
 * and exit commands do nothing. Message boxes and the About window run their own event loops, and
 * the playfield gets the keyboard focus back after them.
 */
#include "ui/form1.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>

#include "settings/settings.hpp"
#include "ui/about.hpp"
#include "ui/accessibility.hpp"
#include "ui/fonts.hpp"
#include "ui/label_button.hpp"
#include "ui/playfield.hpp"
#include "ui/strings.hpp"
#include "ui/twips.hpp"

namespace ui {
namespace {

// At 15 twips a pixel this is 338 by 401 pixels, without the menu bar.
constexpr QSize kClientTwips(5070, 6015);
const QString kCaption = QStringLiteral("Stakari");

QColor colorOf(core::ColorCode code)
{
    const core::Rgb rgb = core::rgbOf(code);
    return {rgb.red, rgb.green, rgb.blue};
}

// Active and inactive get the same colour, so the text does not change when the window loses
// activation; a disabled label turns grey whatever its own colour.
void setTextColor(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
}

// The rectangle is in twips and is converted here. The type parameter lets clickable and score
// labels share this set-up with plain ones; the parent widget owns the result.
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
    // The menu is the context object, so the connection ends with it.
    QObject::connect(action, &QAction::triggered, menu, [action, command = std::move(command)](bool checked) {
        if (action->isCheckable()) action->setChecked(!checked);
        command();
    });
    return action;
}

}  // namespace

// The game is handed this window as its view and random_ as its source of numbers, so random_ has
// to be declared before game_ in the class.
Form1::Form1(EventPump& pump, std::filesystem::path iniPath, QWidget* parent)
    : QMainWindow(parent), pump_(pump), iniPath_(std::move(iniPath)), game_(*this, random_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    installAccessibility();
    buildControls();
    buildMenus();
    setWindowIcon(QIcon(pictures_.bmp1));
    Load();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    auto* client = new QWidget(this);
    // Load reads this size back to work out the size of the whole window.
    client->setFixedSize(pixelRect(0, 0, kClientTwips.width(), kClientTwips.height()).size());
    setCentralWidget(client);

    Picture1 = new Playfield(client);
    Picture1->move(0, 0);
    connect(Picture1, &Playfield::keyPressed, this, [this](int key) { game_.KeyDown(key); });
    connect(Picture1, &Playfield::backgroundClicked, this, [this] { game_.ClickBackground(); });
    connect(Picture1, &Playfield::focusLeftApplication, this, [this] { game_.FocusLost(); });

    Label4 = makeLabel(client, "Label4", {3120, 0, 495, 975}, {}, Qt::black, 12, true);
    // The cells are 255 twips high but only 240 apart (tops at 120, 360 and 600), so neighbouring
    // frames overlap by 15 twips, one pixel, and share a single line.
    for (int i = 0; i < 3; ++i) {
        QLabel* cell = makeLabel(client, "pre", {3240, 120 + 240 * i, 255, 255}, {}, Qt::black, 12, true);
        // ShowNext colours a cell through its Window palette role, which a child label paints only
        // when it fills its own background.
        cell->setAutoFillBackground(true);
        QPalette palette = cell->palette();
        palette.setColor(QPalette::Window, Qt::black);
        cell->setPalette(palette);
        pre[static_cast<std::size_t>(i)] = cell;
    }
    Label1 = makeLabel<LabelButton>(client, "Label1", {3720, 0, 1335, 375}, QStringLiteral("Старт"),
                                    QColor(0, 0, 255), 12, true);
    // The two label buttons run the same commands as their menu items, so both ways in pass the
    // same checks.
    Label1->onClick = [this] { startCommand(); };
    Label2 = makeLabel<LabelButton>(client, "Label2", {3720, 480, 1335, 375}, QStringLiteral("Пауза"),
                                    QColor(255, 0, 255), 12, true);
    Label2->onClick = [this] { pauseCommand(); };
    // No game is running yet; SetRunning and gameMenuOpened enable it later.
    Label2->setEnabled(false);
    MyPoint = makeLabel<ScoreLabel>(client, "MyPoint", {3720, 960, 1335, 375}, QStringLiteral("000000"), QColor(0, 192, 0), 12,
                        true);
    Label3 = makeLabel(client, "Label3", {3120, 1080, 510, 195}, QStringLiteral("Очки:"), QColor(0, 192, 0), 8.25,
                       false);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Shrinks the label to its text, so the designed width and height serve only as a start.
    // SetLang repeats this, as the other language's text has another width.
    Label3->adjustSize();
    Label5 = makeLabel(client, "Label5", {3120, 1560, 915, 195}, QStringLiteral("Скорость:"), QColor(192, 0, 0),
                       8.25, false);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->adjustSize();
    Label5->hide();
    Speed = makeLabel(client, "Speed", {4080, 1440, 975, 375}, QStringLiteral("1"), QColor(192, 0, 0), 12, true);
    Speed->hide();
    nameForAssistiveTechnology();
    // Keys reach the game only through the playfield's keyPressed signal, so it must hold the
    // focus from the start.
    Picture1->setFocus();
}

// The captions written here and in buildControls are the Russian ones and molRus starts out
// marked. When the stored language is Russian, russianCommand therefore returns at once and
// SetLang does not run, so these literals are what the player sees.
void Form1::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Keeps the bar inside the window, where Load counts its height.
    bar->setNativeMenuBar(false);

    mGame = bar->addMenu(QStringLiteral("&Игра"));
    mGame->setObjectName(QStringLiteral("mGame"));
    // The enabled states are brought up to date each time the menu is about to open.
    connect(mGame, &QMenu::aboutToShow, this, &Form1::gameMenuOpened);
    mgStart = addCommand(mGame, "mgStart", QStringLiteral("&Старт"), [this] { startCommand(); });
    mgStart->setShortcut(Qt::Key_F2);
    mgPause = addCommand(mGame, "mgPause", QStringLiteral("&Пауза"), [this] { pauseCommand(); });
    mGame->addSeparator();
    mgTabRec = addCommand(mGame, "mgTabRec", QStringLiteral("&Рекорды"), [this] { recordsCommand(); });
    mgTabRec->setShortcut(Qt::Key_F3);
    mGame->addSeparator();
    mgExit = addCommand(mGame, "mgExit", QStringLiteral("&Выход"), [this] { exitCommand(); });

    mOptions = bar->addMenu(QStringLiteral("&Опции"));
    mOptions->setObjectName(QStringLiteral("mOptions"));
    connect(mOptions, &QMenu::aboutToShow, this, &Form1::optionsMenuOpened);
    moColors = mOptions->addMenu(QStringLiteral("&Кол-во цветов"));
    moColors->setObjectName(QStringLiteral("moColors"));
    // These three items and the ones for 5, 6 and 7 in the submenu below run the same command,
    // which keeps their marks in step.
    mocEasy = addCommand(moColors, "mocEasy", QStringLiteral("&5 (Легко!)"), [this] { colorCommand(5); }, true);
    mocNorm = addCommand(moColors, "mocNorm", QStringLiteral("&6 (Уже что-то)"), [this] { colorCommand(6); }, true);
    mocHard = addCommand(moColors, "mocHard", QStringLiteral("&7 (Сложновато)"), [this] { colorCommand(7); }, true);
    moColors->addSeparator();
    mocc = moColors->addMenu(QStringLiteral("&По выбору"));
    mocc->setObjectName(QStringLiteral("mocc"));
    static const char* const moccNames[] = {"mocc3", "mocc4", "mocc5", "mocc6", "mocc7"};
    // Counts 3 to 7 fill slots 0 to 4. Only 5, 6 and 7 get a key: for 6 the sum gives F5 + 1, that
    // is F6.
    for (int count = 3; count <= 7; ++count) {
        QAction*& item = moccN[static_cast<std::size_t>(count - 3)];
        item = addCommand(mocc, moccNames[count - 3], QStringLiteral("&%1").arg(count),
                          [this, count] { colorCommand(count); }, true);
        if (count >= 5) item->setShortcut(QKeySequence(Qt::Key_F5 + (count - 5)));
    }
    // Both items for five colours are marked together, as colorCommand would leave them.
    mocEasy->setChecked(true);
    moccN[2]->setChecked(true);

    moPict = mOptions->addMenu(QStringLiteral("Ка&ртинка"));
    moPict->setObjectName(QStringLiteral("moPict"));
    static const char* const mopNames[] = {"mopNone",  "mopColors", "mopArrow", "mopRomb",   "mopHeart",
                                           "mopCross", "mopVini",   "mopBall",  "mopZvezda", "mopTreug"};
    static const char* const mopCaptions[] = {"&Нету",   "По &цветам", "&Стрела", "&Буби",   "&Черви",
                                              "&Крести", "&Пики",      "&Шарик",  "&Звезда", "&Треугольник"};
    // Picture modes count from 1 and the array from 0, so mode 1 sits in slot 0 and mode 10 in
    // slot 9. The separators set the first two modes apart from the shapes.
    for (int mode = 1; mode <= 10; ++mode) {
        if (mode == 2 || mode == 3) moPict->addSeparator();
        mop[static_cast<std::size_t>(mode - 1)] =
            addCommand(moPict, mopNames[mode - 1], QString::fromUtf8(mopCaptions[mode - 1]),
                       [this, mode] { pictureCommand(mode); }, true);
    }
    mop[kPictColors - 1]->setShortcut(Qt::Key_F4);
    mop[kPictColors - 1]->setChecked(true);

    mOptions->addSeparator();
    moLanguage = mOptions->addMenu(QStringLiteral("&Язык"));
    moLanguage->setObjectName(QStringLiteral("moLanguage"));
    molRus = addCommand(moLanguage, "molRus", QStringLiteral("&Русский"), [this] { russianCommand(); }, true);
    molEng = addCommand(moLanguage, "molEng", QStringLiteral("&English"), [this] { englishCommand(); }, true);
    molRus->setChecked(true);

    mHelp = bar->addMenu(QStringLiteral("&Хэлп!"));
    mHelp->setObjectName(QStringLiteral("mHelp"));
    mhIndex = addCommand(mHelp, "mhIndex", QStringLiteral("&Индекс..."), [] {});
    mhIndex->setShortcut(Qt::Key_F1);
    mhIndex->setEnabled(false);
    mHelp->addSeparator();
    mhAbout = addCommand(mHelp, "mhAbout", QStringLiteral("&О программе..."), [this] { aboutCommand(); });
}

void Form1::Load()
{
    // With QtEventPump the clock stays below 86400 seconds, so the product stays below 86.4
    // million and fits in 32 bits.
    random_.Seed(static_cast<std::uint32_t>(Clock() * 1000.0));
    const settings::Choices stored = settings::LoadSettings(iniPath_);
    // Done before the window is sized, so that the menu bar's height is asked for with its final
    // titles.
    SetSettings(stored.lngOfs, stored.colCount, stored.pictMode);
    // Lay the window out at its fixed size before it is centred.
    setFixedSize(centralWidget()->width(), centralWidget()->height() + menuBar()->sizeHint().height());
    // Centres on the whole screen, panels included; without a screen the window stays where it is.
    if (const QScreen* shown = screen()) move(centredTopLeft(shown->geometry(), frameGeometry().size()));
}

// ---- commands --------------------------------------------------------------

void Form1::startCommand()
{
    if (ended_) return;
    game_.StartCommand();
}

void Form1::pauseCommand()
{
    if (ended_) return;
    game_.PauseCommand();
}

// SetRunning(true) leaves mgPause as it is, so opening the menu is what enables the item during a
// game.
void Form1::gameMenuOpened()
{
    mgPause->setEnabled(game_.running());
    Label2->setEnabled(game_.running());
}

// The number of colours can be chosen from the menu only between games.
void Form1::optionsMenuOpened()
{
    moColors->menuAction()->setEnabled(!game_.running());
}

// A count of 6 marks mocNorm and moccN[3]; a count of 4 clears all three upper items and marks
// moccN[1] alone. Choosing 5, 6 or 7 again changes nothing, which relies on addCommand having put
// the mark back first.
void Form1::colorCommand(int count)
{
    QAction* upper = count == 5 ? mocEasy : count == 6 ? mocNorm : count == 7 ? mocHard : nullptr;
    if (upper && upper->isChecked()) return;
    for (QAction* item : {mocEasy, mocNorm, mocHard}) item->setChecked(item == upper);
    for (int n = 3; n <= 7; ++n) moccN[static_cast<std::size_t>(n - 3)]->setChecked(n == count);
    game_.colCount = count;
}

// Affects blocks styled from now on: those already on the field are not restyled here. The mark
// steers the drawing, and pictMode_ is kept for saving.
void Form1::pictureCommand(int mode)
{
    QAction* own = mop[static_cast<std::size_t>(mode - 1)];
    if (own->isChecked()) return;
    for (QAction* item : mop) item->setChecked(item == own);
    pictMode_ = mode;
}

void Form1::russianCommand()
{
    if (molRus->isChecked()) return;
    molRus->setChecked(true);
    molEng->setChecked(false);
    lngOfs_ = 0;
    SetLang();
}

void Form1::englishCommand()
{
    if (molEng->isChecked()) return;
    molRus->setChecked(false);
    molEng->setChecked(true);
    lngOfs_ = kEnglishOffset;
    SetLang();
}

// Fetches the captions anew from the text table, so lngOfs_ must be set before the call.
void Form1::SetLang()
{
    mGame->setTitle(text(101));
    mOptions->setTitle(text(102));
    mHelp->setTitle(text(103));
    // The caption depends on the game as well as the language, so a change in mid-game must still
    // say stop.
    showStartStop(game_.running());
    mgPause->setText(text(core::kTextPause));
    // Five letters are kept, which drops the access key's mark: "&Пауза" becomes "Пауза".
    Label2->setText(lastCharacters(text(core::kTextPause), 5));
    mgExit->setText(text(107));
    mgTabRec->setText(text(128));
    moColors->setTitle(text(108));
    moPict->setTitle(text(109));
    mhIndex->setText(text(110));
    mhAbout->setText(text(111));
    mocEasy->setText(text(112));
    mocNorm->setText(text(113));
    mocHard->setText(text(114));
    mocc->setTitle(text(115));
    // Table entries 116 to 125 belong to picture modes 1 to 10, in order.
    for (int i = 0; i < 10; ++i) mop[static_cast<std::size_t>(i)]->setText(text(116 + i));
    moLanguage->setTitle(text(130));
    Label3->setText(text(126));
    Label3->adjustSize();
    Label5->setText(text(127));
    Label5->adjustSize();
    nameForAssistiveTechnology();
    // Both places end at 5055 twips (4080 + 975 and 3720 + 1335), so the field grows only to the
    // left and stays in line with the labels above it.
    const QRect speed = lngOfs_ == 0 ? pixelRect(4080, 1440, 975, 375) : pixelRect(3720, 1440, 1335, 375);
    Speed->setGeometry(speed);
}

// Gives spoken names to controls whose own text does not say what they are. It runs after building
// and again on each change of language.
void Form1::nameForAssistiveTechnology()
{
    const bool russian = lngOfs_ == 0;
    Picture1->setAccessibleName(russian ? QStringLiteral("Игровое поле") : QStringLiteral("Playfield"));
    Label4->setAccessibleName(russian ? QStringLiteral("Следующая фигура") : QStringLiteral("Next piece"));
    MyPoint->setAccessibleName(russian ? QStringLiteral("Очки") : QStringLiteral("Score"));
}

// The values are stored directly first, because the commands return early when their item is
// already marked. A stored count of 5 meets the mark set in buildMenus, and colorCommand would
// then never pass it to the game.
void Form1::SetSettings(int lng1, int col1, int pict1)
{
    lngOfs_ = lng1;
    pictMode_ = pict1;
    game_.colCount = col1;
    if (lng1 == 0)
        russianCommand();
    else
        englishCommand();
    colorCommand(col1 >= 3 && col1 <= 7 ? col1 : 5);
    // pictureCommand uses the mode minus 1 as an index into the ten items, so 0 or 11 must not get
    // through.
    pictureCommand(pict1 >= 1 && pict1 <= 10 ? pict1 : kPictColors);
}

void Form1::recordsCommand()
{
    if (ended_) return;
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Эта функция ещё разрабатывается! Обратитесь к автору."),
                    QMessageBox::Ok, this);
    box.exec();
    giveFocusBack();
}

void Form1::aboutCommand()
{
    if (ended_) return;
    // Made on first use and kept for the next time, unless the window reports itself unloaded. The
    // window is its parent too, but about_ deletes it before the base class deletes its children,
    // so it is freed once.
    if (!about_) about_ = std::make_unique<fAbout>(this);
    // Set at each opening, since the language may have changed; mid(1) drops the leading "&" of
    // the menu caption.
    about_->setWindowTitle(text(111).mid(1));
    about_->exec();
    if (about_->unloaded()) about_.reset();
    giveFocusBack();
}

void Form1::exitCommand()
{
    if (ended_) return;
    // Saved before the game is asked to end, while the choices are still at hand.
    settings::SaveSettings(iniPath_, lngOfs_, game_.colCount, pictMode_);  // reports its own failure
    game_.RequestEnd();
}

// Closing the window takes the same path as the menu's exit item, so the settings are saved here
// too. After EndProgram the command does nothing and the window just closes.
void Form1::closeEvent(QCloseEvent* event)
{
    exitCommand();
    event->accept();
}

// ---- view operations -------------------------------------------------------

Sprite& Form1::sprite(core::SpriteRef ref) const { return *Picture1->find(ref); }
// The result of the search is dereferenced at once, so callers must name a sprite that is on the
// field; the same goes for a SpriteRef.
Sprite& Form1::sprite(const std::string& name) const { return *Picture1->find(QString::fromStdString(name)); }

// Adds an empty sprite first and lets SetObj fill it in, so a new block gets its look from the
// current picture mode.
core::SpriteRef Form1::AddBlock(const std::string& name, float left, float top, core::ColorCode code)
{
    const core::SpriteRef ref = Picture1->addSprite(QString::fromStdString(name), {}, {}, nullptr, false);
    SetObj(sprite(ref), left, top, code);
    return ref;
}

// There are three looks: with mopNone marked, a bordered square without a picture; with mopColors,
// a picture chosen by the colour; otherwise the marked shape's picture, the same for every colour.
void Form1::SetObj(Sprite& target, float objLeft, float objTop, core::ColorCode objColor)
{
    target.color = colorOf(objColor);
    const bool none = mop[kPictNone - 1]->isChecked();
    const bool colors = mop[kPictColors - 1]->isChecked();
    target.picture = nullptr;
    if (!none && !colors) {
        for (int mode = kPictArrow; mode <= kPictTreug; ++mode)
            if (mop[static_cast<std::size_t>(mode - 1)]->isChecked()) target.picture = pictures_.forMode(mode);
    } else if (colors) {
        target.picture = pictures_.forColor(objColor);
    }
    target.border = none;
    target.rect = {objLeft, objTop, static_cast<float>(core::kCellTwips), static_cast<float>(core::kCellTwips)};
}

// Only the mode with a picture for each colour has to swap pictures; in the others the new fill
// colour is enough. A code that is not a block colour changes the fill and leaves the picture
// alone.
void Form1::PaintBlock(core::SpriteRef ref, core::ColorCode code)
{
    Sprite& target = sprite(ref);
    target.color = colorOf(code);
    if (mop[kPictColors - 1]->isChecked() && core::isColorCode(code)) target.picture = pictures_.forColor(code);
}

core::Rect Form1::BlockRect(core::SpriteRef ref) const { return sprite(ref).rect; }
core::Rect Form1::BlockRect(const std::string& name) const { return sprite(name).rect; }
// Changes only the stored rectangle; RefreshField is the separate step for the display.
void Form1::SetBlockRect(core::SpriteRef ref, const core::Rect& rect) { sprite(ref).rect = rect; }
void Form1::SetBlockRect(const std::string& name, const core::Rect& rect) { sprite(name).rect = rect; }
void Form1::RemoveBlock(const std::string& name) { Picture1->remove(QString::fromStdString(name)); }
// Goes by name: sprites whose names do not begin with "lb" stay.
void Form1::ClearBlocks() { Picture1->removeByPrefix(QStringLiteral("lb")); }
void Form1::RefreshField() { Picture1->refresh(); }

void Form1::ShowNext(core::ColorCode top, core::ColorCode middle, core::ColorCode bottom)
{
    const std::array<core::ColorCode, 3> codes{top, middle, bottom};
    for (std::size_t i = 0; i < pre.size(); ++i) {
        QPalette palette = pre[i]->palette();
        palette.setColor(QPalette::Window, colorOf(codes[i]));
        pre[i]->setPalette(palette);
    }
}

// The text is set first, so that the label already holds the new score when it is announced.
void Form1::ShowScore(const std::string& score)
{
    MyPoint->setText(QString::fromStdString(score));
    announceScore(MyPoint);
}
void Form1::ShowSpeed(const std::string& speed) { Speed->setText(QString::fromStdString(speed)); }

// mgPause is only ever switched off here; gameMenuOpened switches it on.
void Form1::SetRunning(bool running)
{
    if (!running) mgPause->setEnabled(false);
    Label2->setEnabled(running);
    showStartStop(running);
}

void Form1::showStartStop(bool running)
{
    // The label drops the access key's "&": "&Стоп" -> "Стоп", "&Start" -> "Start".
    const QString caption = text(running ? core::kTextStop : core::kTextStart);
    mgStart->setText(caption);
    // The stop caption has four letters and the start caption five in both languages; a text of
    // another length would be cut wrongly here.
    Label1->setText(lastCharacters(caption, running ? 4 : 5));
}

void Form1::Notify(const std::string& message)
{
    QMessageBox box(QMessageBox::NoIcon, kCaption, QString::fromStdString(message), QMessageBox::Ok, this);
    // Otherwise Qt would guess the format and could take a message that looks like markup for rich
    // text.
    box.setTextFormat(Qt::PlainText);
    // Blocks the calling rule until the box is closed, while events are still handled.
    box.exec();
    giveFocusBack();
}

void Form1::Beep() { QApplication::beep(); }
void Form1::PumpEvents(double maxSeconds) { pump_.pump(maxSeconds); }
double Form1::Clock() { return pump_.clock(); }
std::string Form1::Text(int russianId) const { return text(russianId).toStdString(); }
// The table holds the English texts at a fixed distance from the Russian ones: 101 is the game
// menu's Russian title and 101 + kEnglishOffset its English one.
QString Form1::text(int russianId) const { return tableText(russianId + lngOfs_); }

void Form1::EndProgram()
{
    if (ended_) return;
    // Set before the signal goes out, so a slot that calls back into the window finds it ended,
    // and the signal is sent once only.
    ended_ = true;
    emit programEnded();
}

void Form1::giveFocusBack()
{
    // Without a window manager nothing re-activates the window after a box closes.
    if (ended_) return;
    activateWindow();
    Picture1->setFocus(Qt::OtherFocusReason);
}

}  // namespace ui
