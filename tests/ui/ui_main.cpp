// One application per test binary, on the offscreen platform; the HiDPI
// binaries also set Qt's scale factor.

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    // The offscreen platform, and a private runtime folder, before the
    // application exists; nothing of the desktop the tests were started from.
    for (const QByteArray& name : QByteArray(STAKARI_DESKTOP_VARIABLES).split(' ')) qunsetenv(name.constData());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The desktop's settings (event sounds) in memory, for the tests to set.
    qputenv("GSETTINGS_BACKEND", "memory");
#ifdef STAKARI_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", STAKARI_TEST_SCALE_FACTOR);
#endif
    // A fresh folder for every run: a fixed name would belong to whichever
    // user made it first.
    std::string runtime = (std::filesystem::temp_directory_path() / "stakari-ui-runtime.XXXXXX").string();
    if (!::mkdtemp(runtime.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(runtime);
    return status;
}
