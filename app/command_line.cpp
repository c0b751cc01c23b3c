/*
 * Decides from the arguments alone whether the program ends at once, and with which exit code. The
 * same checks serve two passes: the first, over the raw list, lets errors go by; the second, over
 * what QApplication has left, reports them.
 */
#include "app/command_line.hpp"

#include <QCommandLineParser>

#include <cstdio>

namespace cli {
namespace {

constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: stakari [options]\n"
    "Stakari, a falling-blocks puzzle: line up three blocks of one colour.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "Qt's own options, such as -platform NAME or -display DISPLAY, work too.\n"
    "See stakari(6) for the keys and the settings file.\n";

}  // namespace

QStringList arguments(int argc, char* argv[])
{
    QStringList list;
    // The program name stays at index 0, which parse() skips.
    for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
}

std::optional<int> answerCommandLine(const QStringList& arguments, bool qtHasParsed)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOptions({help, version});

    QString error;
    // parse() only returns false on an error, where process() would exit by itself.
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (!error.isEmpty()) {
        // With "-platform xcb --help" the first pass fails on -platform and leaves here, so the
        // help waits for the second.
        if (!qtHasParsed) return std::nullopt;
        std::fprintf(stderr, "stakari: %s\n%s", qPrintable(error), kUsage);
        return kUsageError;
    }
    // Given both options, help wins.
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("stakari %s\n", STAKARI_VERSION);
        return 0;
    }
    return std::nullopt;
}

}  // namespace cli
