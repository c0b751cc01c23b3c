#include "ui/accessibility.hpp"

#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <deque>
#include <utility>

#include "core/palette.hpp"
#include "core/well.hpp"
#include "ui/label_button.hpp"
#include "ui/playfield.hpp"
#include "ui/read_aloud.hpp"
#include "ui/twips.hpp"

namespace ui {
namespace {

// An object on the accessibility bus, as AT-SPI's events name one: the
// connection that serves it and its path there.
struct BusObject {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusObject& object)
{
    argument.beginStructure();
    argument << object.service << object.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusObject& object)
{
    argument.beginStructure();
    argument >> object.service >> object.path;
    argument.endStructure();
    return argument;
}

}  // namespace
}  // namespace ui

Q_DECLARE_METATYPE(ui::BusObject)

namespace ui {
namespace {

// Orca's review of a window builds its lines from where the texts lie: texts
// whose middles are within a few pixels of one another make one line. So
// that the well reads row by row, each text beside the well lies, for that
// review, on the well's row that its control's middle stands beside: a row's
// line is the row, then what stands beside it, never a line between rows.
// The review keeps the characters it found once and reads them again each
// time, so a text that changes keeps one length, padded with spaces.

const Playfield* playfieldOf(const QWidget* widget)
{
    return widget ? widget->window()->findChild<const Playfield*>() : nullptr;
}

// The band of the well's row `row` (1 at the top) across `field`, on the screen.
QRect rowBand(const Playfield& field, int row)
{
    const QRect band =
        pixelRect(0, static_cast<int>(core::cellTop(row)), core::kColumns * core::kCellTwips, core::kCellTwips);
    return {field.mapToGlobal(band.topLeft()), band.size()};
}

// `control`'s area on the screen, moved up or down onto the band of the
// well's row beside its middle; where no row is beside it, its own area.
QRect besideWellRow(const QWidget* control)
{
    const QRect area(control->mapToGlobal(control->contentsRect().topLeft()), control->contentsRect().size());
    const Playfield* field = playfieldOf(control);
    if (!field) return area;
    const double middle = toTwips(field->mapFromGlobal(area.center()).y());
    const int row = static_cast<int>(middle / core::kCellTwips) + 1;
    if (middle < 0 || row > core::kRows) return area;
    const QRect band = rowBand(*field, row);
    return {area.left(), band.top(), area.width(), band.height()};
}

QString padded(const QString& text, qsizetype length) { return text.leftJustified(length, u' '); }

// The longest of `texts`, without access keys.
qsizetype longest(const QStringList& texts)
{
    qsizetype most = 0;
    for (QString text : texts) most = std::max(most, text.remove(u'&').size());
    return most;
}

// The length of a list of `count` items of `each` characters, ", " between them.
qsizetype listLength(qsizetype count, qsizetype each) { return count * each + (count - 1) * 2; }

qsizetype longestColourName(const ReadAloud& reader)
{
    QStringList names;
    for (core::ColourCode code = core::kFirstCode; code <= core::kLastCode; ++code) names << reader.colourName(code);
    return longest(names);
}

// A text that only shows: no cursor, no selection, its characters side by
// side across an area of the screen.
class ShownText : public QAccessibleTextInterface {
public:
    virtual QString shownText() const = 0;
    virtual QRect textArea() const = 0;

    QString text(int startOffset, int endOffset) const override
    {
        return shownText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int offset) const override
    {
        const int count = characterCount();
        if (offset < 0 || offset >= count) return {};
        const QRect area = textArea();
        const int left = area.left() + area.width() * offset / count;
        return {left, area.top(), std::max(1, area.left() + area.width() * (offset + 1) / count - left), area.height()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QRect area = textArea();
        if (!area.contains(point) || characterCount() == 0) return -1;
        return (point.x() - area.left()) * characterCount() / area.width();
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

// A control of the client area whose words are its text too, read where
// ShownText says.
class ShownTextWidget : public QAccessibleWidget, public ShownText {
public:
    ShownTextWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.readOnly = role() == QAccessible::StaticText;
        return shown;
    }
    QRect textArea() const override { return besideWellRow(widget()); }
};

// A label button reads as a push button named by its caption.
class LabelButtonAccessible final : public ShownTextWidget {
public:
    explicit LabelButtonAccessible(LabelButton* button) : ShownTextWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    using ShownText::text;
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && button()->isEnabled() && button()->onClick) button()->onClick();
    }
    // Start and Stop take turns on one button.
    QString shownText() const override
    {
        const ReadAloud* reader = ReadAloud::of(widget());
        const qsizetype length = reader ? longest({reader->phrase(core::kTextStart), reader->phrase(core::kTextStop),
                                                   reader->phrase(core::kTextPause)})
                                        : 0;
        return padded(button()->text(), length);
    }

private:
    LabelButton* button() const { return static_cast<LabelButton*>(widget()); }
};

// The score label: its digits are its text, read as screen readers read any
// label's words (a value alone is not passed on over AT-SPI), and its value.
class ScoreAccessible final : public ShownTextWidget {
public:
    explicit ScoreAccessible(QLabel* label) : ShownTextWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return shownText();
        return QAccessibleWidget::text(t);
    }
    using ShownText::text;
    QString shownText() const override { return static_cast<QLabel*>(widget())->text(); }
};

// A caption of the client area (the score's): its words.
class CaptionAccessible final : public ShownTextWidget {
public:
    explicit CaptionAccessible(QLabel* label) : ShownTextWidget(label, QAccessible::StaticText) {}

    using QAccessibleWidget::text;
    using ShownText::text;
    QString shownText() const override { return static_cast<QLabel*>(widget())->text(); }
};

// The preview's frame reads as the next piece's colours, top to bottom.
class PreviewAccessible final : public ShownTextWidget {
public:
    explicit PreviewAccessible(QWidget* frame) : ShownTextWidget(frame, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        const ReadAloud* reader = ReadAloud::of(widget());
        if (t != QAccessible::Name || !reader || reader->nextPiece().isEmpty()) return own;
        return own + kBetween + reader->nextPiece();
    }
    using ShownText::text;
    QString shownText() const override
    {
        const ReadAloud* reader = ReadAloud::of(widget());
        const qsizetype colours = reader ? listLength(3, longestColourName(*reader)) : 0;
        return padded(text(QAccessible::Name),
                      QAccessibleWidget::text(QAccessible::Name).size() + kBetween.size() + colours);
    }

private:
    static inline const QString kBetween = QStringLiteral(": ");
};

// The colour a cell of the well shows: that of the block drawn over its
// middle, the falling piece's too; kEmpty where none is.
core::ColourCode shownColour(const Playfield& field, int column, int row)
{
    const QPointF middle(toPixels(core::cellLeft(column) + core::kCellTwips / 2.0),
                         toPixels(core::cellTop(row) + core::kCellTwips / 2.0));
    const Sprite* block = field.spriteAt(middle);
    return block && core::isColourCode(block->code) ? block->code : core::kEmpty;
}

// An accessible object with no widget of its own, below one that has: a
// childless part of that widget.
class PartAccessible : public QAccessibleInterface {
public:
    explicit PartAccessible(QWidget* owner) : owner_(owner) {}

    bool isValid() const override { return owner_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    const ReadAloud* reader() const { return ReadAloud::of(owner_); }
    QWidget* owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};

// Interfaces that a widget's interface makes for its parts, registered with
// Qt's cache (which hands them out by id) and deleted with it.
class Parts {
public:
    ~Parts()
    {
        for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    void add(QAccessibleInterface* part) { ids_.push_back(QAccessible::registerAccessibleInterface(part)); }
    void removeFirst()
    {
        QAccessible::deleteAccessibleInterface(ids_.front());
        ids_.pop_front();
    }
    bool empty() const { return ids_.empty(); }
    std::size_t size() const { return ids_.size(); }
    QAccessibleInterface* at(std::size_t index) const { return QAccessible::accessibleInterface(ids_[index]); }
    QAccessibleInterface* last() const { return empty() ? nullptr : at(ids_.size() - 1); }
    int indexOf(const QAccessibleInterface* part) const
    {
        for (std::size_t index = 0; index < ids_.size(); ++index)
            if (at(index) == part) return static_cast<int>(index);
        return -1;
    }

private:
    std::deque<QAccessible::Id> ids_;
};

// One row of the well, told by its blocks, each by its column and the colour
// it shows: "Row 3: 1 blue, 4 red", or "Row 3: empty". Rows are counted from
// the bottom, as the landing and the heights are; the review reads them from
// the top, one line each.
class WellRowAccessible final : public PartAccessible, public ShownText {
public:
    WellRowAccessible(Playfield* field, int row) : PartAccessible(field), row_(row) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? words() : QString(); }
    using ShownText::text;
    QRect rect() const override { return owner() ? rowBand(field(), row_) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State shown;
        shown.readOnly = true;
        shown.invisible = !owner() || !owner()->isVisible();
        return shown;
    }
    // As long as a row of six blocks of the longest colour name ("1 blue").
    QString shownText() const override
    {
        if (!reader()) return {};
        const qsizetype full =
            row(QStringLiteral("99")).size() + listLength(core::kColumns, 2 + longestColourName(*reader()));
        return padded(words(), full);
    }
    QRect textArea() const override { return rect(); }

private:
    const Playfield& field() const { return *static_cast<const Playfield*>(owner()); }
    QString row(const QString& blocks) const
    {
        return reader()->phrase(core::kTextReviewRow).arg(core::kFloorRow - row_).arg(blocks);
    }
    QString words() const
    {
        if (!reader() || !owner()) return {};
        QStringList blocks;
        for (int column = 1; column <= core::kColumns; ++column)
            if (const core::ColourCode code = shownColour(field(), column, row_); code != core::kEmpty)
                blocks << QString::number(column) + u' ' + reader()->colourName(code);
        return row(blocks.isEmpty() ? reader()->colourName(core::kEmpty) : blocks.join(QStringLiteral(", ")));
    }

    int row_;  // 1 at the top
};

// A piece of news: a notification in a status bar, neither of them on the
// screen, whose words never change; the status bar, read on demand, tells
// the last news again. Why so: HACKING.md, "What a screen reader gets".
class NewsAccessible final : public PartAccessible {
public:
    // A `focused` one claims the focus for itself.
    NewsAccessible(QWidget* area, QString words, bool focused = false)
        : PartAccessible(area), words_(std::move(words)), focused_(focused)
    {
    }

    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? words_ : QString(); }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.readOnly = true;
        state.focused = focused_;
        return state;
    }

private:
    QString words_;
    bool focused_;
};

// Holds the last news, and a few before it for a screen reader still to read.
class StatusBarAccessible final : public PartAccessible {
public:
    explicit StatusBarAccessible(QWidget* area) : PartAccessible(area) {}

    QAccessibleInterface* add(const QString& words)
    {
        if (news_.size() == kKept) news_.removeFirst();
        news_.add(new NewsAccessible(owner(), words));
        return news_.last();
    }
    // Wordless news, none of the status bar's children: made the focus, it
    // cuts short what is being said, and the screen reader, which finds it
    // nowhere, speaks nothing and keeps its focus where it was. It claims the
    // focus itself, since a box may have taken the playfield's meanwhile
    // (the game-over box comes right after it).
    QAccessibleInterface* silence()
    {
        if (silence_.empty()) silence_.add(new NewsAccessible(owner(), QString(), true));
        return silence_.last();
    }
    QAccessibleInterface* child(int index) const override { return index == 0 ? news_.last() : nullptr; }
    int childCount() const override { return news_.empty() ? 0 : 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child == news_.last() ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }

private:
    static constexpr std::size_t kKept = 32;
    Parts news_;  // oldest first
    Parts silence_;
};

// The playfield: its children are the rows of the well from the top; its
// description tells the falling piece, the next one and the score.
class PlayfieldAccessible final : public QAccessibleWidget {
public:
    explicit PlayfieldAccessible(Playfield* field) : QAccessibleWidget(field, QAccessible::Client) {}

    int childCount() const override { return core::kRows; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        if (rows_.empty()) makeRows();
        return rows_.at(static_cast<std::size_t>(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return rows_.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint inside = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(inside)) return nullptr;
        const int row = static_cast<int>(toTwips(inside.y()) / core::kCellTwips);
        return row < core::kRows ? child(row) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description) return QAccessibleWidget::text(t);
        const ReadAloud* reader = ReadAloud::of(widget());
        return reader ? reader->summary() : QString();
    }

private:
    void makeRows() const
    {
        auto* field = static_cast<Playfield*>(widget());
        for (int row = 1; row <= core::kRows; ++row) rows_.add(new WellRowAccessible(field, row));
    }

    mutable Parts rows_;
};

// The client area lists only the controls it shows (the hidden speed labels
// are no part of what a player finds there), and last the news's status bar.
class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(shownControls().size()) + 1; }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> controls = shownControls();
        if (index == controls.size()) return statusBar();
        return index >= 0 && index < controls.size() ? QAccessible::queryAccessibleInterface(controls[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child) return -1;
        if (child == statusBar()) return static_cast<int>(shownControls().size());
        return static_cast<int>(shownControls().indexOf(child->object()));
    }
    // The status bar the news is told in.
    StatusBarAccessible* statusBar() const
    {
        if (statusBar_.empty()) statusBar_.add(new StatusBarAccessible(widget()));
        return static_cast<StatusBarAccessible*>(statusBar_.at(0));
    }

private:
    QList<QWidget*> shownControls() const
    {
        QList<QWidget*> controls;
        for (QObject* object : widget()->children())
            if (auto* control = qobject_cast<QWidget*>(object); control && !control->isWindow() && !control->isHidden())
                controls << control;
        return controls;
    }

    mutable Parts statusBar_;
};

QAccessibleInterface* NewsAccessible::parent() const
{
    auto* area = static_cast<ClientAreaAccessible*>(QAccessible::queryAccessibleInterface(owner()));
    return area ? area->statusBar() : nullptr;
}

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::LabelButton"))
        return new LabelButtonAccessible(static_cast<LabelButton*>(object));
    if (className == QLatin1String("ui::ScoreLabel")) return new ScoreAccessible(static_cast<ScoreLabel*>(object));
    if (className == QLatin1String("ui::PreviewFrame"))
        return new PreviewAccessible(static_cast<PreviewFrame*>(object));
    if (className == QLatin1String("ui::Playfield")) return new PlayfieldAccessible(static_cast<Playfield*>(object));
    if (className == QLatin1String("ui::ClientArea")) return new ClientAreaAccessible(static_cast<ClientArea*>(object));
    if (className == QLatin1String("QLabel") && qobject_cast<ClientArea*>(object->parent()))
        return new CaptionAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

// Qt hands each key to the screen reader first and, when no answer comes
// within 0.1 s, warns and delivers the key all the same. Orca answers only
// once it has carried out a command of its own (a review of the window, say),
// so a player using it would see the warning on every such key.
QtMessageHandler nextHandler = nullptr;

void quietAboutScreenReaderReplies(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QSpiApplication::keyEventError"))) return;
    if (nextHandler) nextHandler(type, context, message);
}

}  // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        nextHandler = qInstallMessageHandler(quietAboutScreenReaderReplies);
        return true;
    }();
    (void)installed;
}

void announceScore(QLabel* score, const QString& before)
{
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent text(score, 0, before, score->text());
    QAccessible::updateAccessibility(&text);
}

namespace {

// Qt's own connection to the accessibility bus, which serves the window's
// accessible objects; not connected while no assistive technology listens.
QDBusConnection accessibilityBus() { return QDBusConnection(QStringLiteral("a11y")); }

BusObject busObject(const QDBusConnection& bus, QAccessibleInterface* object)
{
    return {bus.baseService(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/") +
                                               QString::number(QAccessible::uniqueId(object)))};
}

BusObject busRoot(const QDBusConnection& bus)
{
    return {bus.baseService(), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
}

// An AT-SPI object event of `source`, as Qt sends its own.
bool sendEvent(const QDBusConnection& bus, QAccessibleInterface* source, const QString& name, const QVariant& data)
{
    QDBusMessage event = QDBusMessage::createSignal(busObject(bus, source).path.path(),
                                                    QStringLiteral("org.a11y.atspi.Event.Object"), name);
    event << QString() << 0 << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariant::fromValue(busRoot(bus));
    return bus.send(event);
}

// Cuts short what the screen reader is still saying. Orca 43 cuts its
// speech for an application's event only when the focused object's active
// descendant changes (AT-SPI's active-descendant-changed, which Qt 6.4 never
// sends); it then makes the new descendant its focus and speaks it. The
// descendant here is `silence`, which is nowhere in the window's tree, so
// Orca keeps its focus where it was (on the playfield, where where-am-I and
// an open review go on) and says nothing of it.
bool cutShort(QAccessibleInterface* field, QAccessibleInterface* silence)
{
    static const QMetaType registered = qDBusRegisterMetaType<BusObject>();
    (void)registered;
    const QDBusConnection bus = accessibilityBus();
    return bus.isConnected() && sendEvent(bus, field, QStringLiteral("ActiveDescendantChanged"),
                                          QVariant::fromValue(busObject(bus, silence)));
}

}  // namespace

namespace {

// The playfield with the keyboard focus in `window`, and the news's status bar.
std::pair<QAccessibleInterface*, StatusBarAccessible*> focusedFieldAndNews(QWidget& window)
{
    if (!QAccessible::isActive()) return {};
    auto* area = window.findChild<ClientArea*>();
    auto* accessible = area ? static_cast<ClientAreaAccessible*>(QAccessible::queryAccessibleInterface(area)) : nullptr;
    if (!accessible) return {};
    auto* field = window.findChild<Playfield*>();
    return {field && field->hasFocus() ? QAccessible::queryAccessibleInterface(field) : nullptr,
            accessible->statusBar()};
}

}  // namespace

void showNews(QWidget& window, const QString& message, bool supersedes)
{
    const auto [field, statusBar] = focusedFieldAndNews(window);
    if (!statusBar) return;
    if (supersedes && field) cutShort(field, statusBar->silence());
    QAccessibleEvent shown(statusBar->add(message), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void hushNews(QWidget& window)
{
    const auto [field, statusBar] = focusedFieldAndNews(window);
    if (field && statusBar) cutShort(field, statusBar->silence());
}

}  // namespace ui
