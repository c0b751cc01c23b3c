#pragma once
// The program around the game, on Qt: the rules' boxes, the bell, the texts in
// the current language, and the end of the program.

#include <QString>

#include <functional>
#include <string>

#include "core/choices.hpp"
#include "core/view.hpp"
#include "ui/bell.hpp"

class QWidget;

namespace ui {

// The window's title and the title of the rules' boxes.
inline QString programCaption() { return QStringLiteral("Stakari"); }

class QtHost final : public core::Host {
public:
    // Boxes open over `window`; `focusHome` gets the focus back after them;
    // `onEnd` runs once, when the program is to end.
    QtHost(QWidget& window, QWidget& focusHome, std::function<void()> onEnd);

    void notify(const std::string& text) override;
    void beep() override;
    std::string text(core::TextId id) const override;
    void endProgram() override;

    core::Language language() const { return language_; }
    void setLanguage(core::Language language) { language_ = language; }
    // A table text in the current language.
    QString caption(core::TextId id) const;

    bool ended() const { return ended_; }
    // Without a window manager nothing re-activates the window after a box closes.
    void giveFocusBack();

private:
    QWidget& window_;
    QWidget& focusHome_;
    std::function<void()> onEnd_;
    Bell bell_;
    core::Language language_ = core::Language::Russian;
    bool ended_ = false;
};

}  // namespace ui
