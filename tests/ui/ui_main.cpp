// One application per test binary, on the offscreen platform; the HiDPI
// binaries also set Qt's scale factor.

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>

int main(int argc, char** argv)
{
    // The offscreen platform, and a private runtime folder, before the application exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef STAKARI_TEST_SCALE_FACTOR
    qputenv("QT_SCALE_FACTOR", STAKARI_TEST_SCALE_FACTOR);
#endif
    const std::filesystem::path runtime = std::filesystem::temp_directory_path() / "stakari-ui-runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    qputenv("XDG_RUNTIME_DIR", runtime.string().c_str());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
