#include "app/display.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace cli {
namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

std::string orEmpty(const char* text) { return text ? text : ""; }

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heldMutex);
    if (type != QtFatalMsg) {
        heldMessages.push_back(
            {type, orEmpty(context.file), orEmpty(context.function), orEmpty(context.category), context.line, text});
        return;
    }
    // Qt would abort next. Its reasons are the platforms' own messages (each
    // platform it tried, in turn); the plugin loader's lines and the fatal
    // one (the plugins it has, a reinstall) would not help a player who
    // simply has no display here.
    QStringList reasons;
    for (const auto& message : heldMessages)
        if (message.category != "qt.qpa.plugin") reasons << message.text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (reasons.isEmpty()) reasons << text.section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "stakari: cannot open the display: %s\n", qPrintable(reasons.join(QLatin1String("; "))));
    std::fflush(stderr);
    std::_Exit(kNoDisplay);
}

}  // namespace

bool displayNamed(const QStringList& arguments)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        QString option = arguments[i];
        if (option.startsWith(QLatin1String("--"))) option.remove(0, 1);  // Qt takes --platform too
        if (option == QLatin1String("-platform") || option == QLatin1String("-display")) return true;
    }
    // In a Wayland session Qt opens the compositor's default socket even without WAYLAND_DISPLAY.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

PlatformStart::PlatformStart() { previousHandler = qInstallMessageHandler(holdMessage); }

void PlatformStart::release()
{
    if (released_) return;
    released_ = true;
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(heldMutex);
        held.swap(heldMessages);
    }
    for (const auto& message : held)
        qt_message_output(
            message.type,
            QMessageLogContext(message.file.c_str(), message.line, message.function.c_str(), message.category.c_str()),
            message.text);
}

}  // namespace cli
