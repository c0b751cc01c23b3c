#pragma once
// fAbout: the About window. OK hides it (it reopens where it was left); the
// close box unloads it (the next About command makes it afresh, centred).

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {

class fAbout final : public QDialog {
public:
    explicit fAbout(QWidget* parent = nullptr);
    bool unloaded() const { return unloaded_; }

    // The text block: the title stands over its first three lines.
    static QString abtextContent();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* abtext = nullptr;
    QPushButton* butOK = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool unloaded_ = false;
};

}  // namespace ui
