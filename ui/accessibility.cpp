#include "ui/accessibility.hpp"

#include <QAccessibleWidget>
#include <QLabel>

#include "ui/label_button.hpp"

namespace ui {
namespace {

// A label button reads as a push button named by its caption.
class LabelButtonAccessible final : public QAccessibleWidget {
public:
    explicit LabelButtonAccessible(LabelButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && button()->isEnabled() && button()->onClick) button()->onClick();
    }

private:
    LabelButton* button() const { return static_cast<LabelButton*>(widget()); }
};

// The score label: its digits are its text, read through the Text interface
// as screen readers read any label's words (a value alone is not passed on
// over AT-SPI), and its value.
class ScoreAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ScoreAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return digits();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.readOnly = true;
        return shown;
    }

    // A read-only text without a cursor or a selection.
    QString text(int startOffset, int endOffset) const override
    {
        return digits().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(digits().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString digits() const { return static_cast<QLabel*>(widget())->text(); }
};

// The client area lists only the controls it shows: the hidden speed labels
// are no part of what a player finds there.
class ClientAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClientAreaAccessible(QWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(shownControls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> controls = shownControls();
        return index >= 0 && index < controls.size() ? QAccessible::queryAccessibleInterface(controls[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? static_cast<int>(shownControls().indexOf(child->object())) : -1;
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
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::LabelButton"))
        return new LabelButtonAccessible(static_cast<LabelButton*>(object));
    if (className == QLatin1String("ui::ScoreLabel")) return new ScoreAccessible(static_cast<ScoreLabel*>(object));
    if (className == QLatin1String("ui::ClientArea")) return new ClientAreaAccessible(static_cast<ClientArea*>(object));
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)installed;
}

void announceScore(QLabel* score, const QString& before)
{
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent text(score, 0, before, score->text());
    QAccessible::updateAccessibility(&text);
    QAccessibleValueChangeEvent value(score, score->text());
    QAccessible::updateAccessibility(&value);
}

}  // namespace ui
