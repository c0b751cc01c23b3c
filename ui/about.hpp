#pragma once
// AboutWindow: the About window. OK hides it (it reopens where it was left); the
// close box unloads it (the next About command makes it afresh, centred).

#include <QDialog>

namespace ui {

class AboutWindow final : public QDialog {
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    bool unloaded() const { return unloaded_; }

    // The text block: the title stands over its first three lines.
    static QString textBlockContent();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool unloaded_ = false;
};

}  // namespace ui
