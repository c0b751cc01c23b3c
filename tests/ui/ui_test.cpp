/*
 * Gives each window test a private folder, a main window that keeps its settings there, and
 * answers for modal boxes. SetUp goes through reopen(), so a test can write the settings file and
 * call reopen() to have it read. An answer is only queued, so it must be requested before the
 * command that opens the box.
 */
#include "ui_test.hpp"

#include <QAbstractButton>

#include <cstdlib>
#include <random>
#include <string>

namespace uitest {

TempDir::TempDir()
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("stakari-ui-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void answerNextBox(std::function<void(QWidget*)> inspect)
{
    // A zero timer fires in whichever event loop runs next, including the box's own.
    QTimer::singleShot(0, [inspect = std::move(inspect)]() mutable {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return answerNextBox(std::move(inspect));  // not open yet: look again
        if (inspect) inspect(box);
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->button(QMessageBox::Ok)->click();
        else
            box->hide();
    });
}

QString boxText(QWidget* box)
{
    auto* message = qobject_cast<QMessageBox*>(box);
    return message ? message->text() : QString();
}

void WindowTest::SetUp() { reopen(); }

void WindowTest::TearDown()
{
    form_.reset();
    QCoreApplication::processEvents();
}

void WindowTest::reopen()
{
    form_.reset();
    form_ = std::make_unique<ui::MainWindow>(pump_, iniPath());
    QObject::connect(form_.get(), &ui::MainWindow::programEnded, [this] { ++ended_; });
    // On the screen and active, as the player has it: a game runs only then.
    form_->show();
    form_->activateWindow();
    // Activation arrives as an event; the limit keeps a window that never becomes active from
    // hanging the tests.
    for (int tries = 0; tries < 1000 && !form_->isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace uitest
