#pragma once
// The program around the game, on Qt: the rules' boxes, the bell, the texts in
// the current language, and the end of the program.

#include <QString>

#include <functional>
#include <string>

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
    std::string text(int russianId) const override;
    void endProgram() override;

    // 0 for Russian, kEnglishOffset for English.
    int languageOffset() const { return languageOffset_; }
    void setLanguageOffset(int offset) { languageOffset_ = offset; }
    // A table text in the current language.
    QString caption(int russianId) const;

    bool ended() const { return ended_; }
    // Without a window manager nothing re-activates the window after a box closes.
    void giveFocusBack();

private:
    QWidget& window_;
    QWidget& focusHome_;
    std::function<void()> onEnd_;
    Bell bell_;
    int languageOffset_ = 0;
    bool ended_ = false;
};

}  // namespace ui
