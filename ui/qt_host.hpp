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
    // Boxes open over `window`; `focusHome` gets the focus back after them,
    // until `ended` says the rules have asked for the end; texts are in the
    // language of `choices`; `onEnd` runs when the program is to end.
    QtHost(QWidget& window, QWidget& focusHome, const core::Choices& choices, std::function<bool()> ended,
           std::function<void()> onEnd);

    void notify(const std::string& text) override;
    void beep() override;
    std::string text(core::TextId id) const override;
    core::WindowState windowState() const override;
    void endProgram() override;

    // An event sound; returns at once.
    void play(Sound sound, int count = 1) { bell_.play(sound, count); }

    // A table text in the current language.
    QString caption(core::TextId id) const;

    // What a box says to a screen reader in place of the text it shows.
    void setSpokenBox(std::function<QString(const QString& text)> spokenBox) { spokenBox_ = std::move(spokenBox); }
    // Without a window manager nothing re-activates the window after a box closes.
    void giveFocusBack();

private:
    QWidget& window_;
    QWidget& focusHome_;
    const core::Choices& choices_;
    std::function<bool()> ended_;
    std::function<void()> onEnd_;
    std::function<QString(const QString&)> spokenBox_;
    Bell bell_;
};

}  // namespace ui
