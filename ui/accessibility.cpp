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

// The score label: named "Score", its value the six digits it shows.
class ScoreAccessible final : public QAccessibleWidget {
public:
    explicit ScoreAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("ui::LabelButton")) return new LabelButtonAccessible(static_cast<LabelButton*>(object));
    if (className == QLatin1String("ui::ScoreLabel")) return new ScoreAccessible(static_cast<ScoreLabel*>(object));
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

void announceScore(QLabel* score)
{
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(score, score->text());
    QAccessible::updateAccessibility(&event);
}

}  // namespace ui
