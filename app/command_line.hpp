#pragma once

#include <QStringList>

#include <optional>

namespace cli {

// Answers --help, --version and a bad argument. Returns the exit code when the
// program should end here, nothing when the game should start. Without
// qtHasParsed, an argument the game does not know may still be one of Qt's
// (-platform, -display, ...), so it is let through for QApplication to take.
std::optional<int> answerCommandLine(const QStringList& arguments, bool qtHasParsed);

// The program's arguments before QApplication exists.
QStringList arguments(int argc, char* argv[]);

}  // namespace cli
