// The settings file as the window applies it at start and writes it at exit.

#include <QAction>
#include <QMenu>

#include <fstream>
#include <sstream>

#include "ui/label_button.hpp"
#include "ui_test.hpp"

namespace uitest {
namespace {

// Each test puts settings text in the test's private ini file, opens a new window on it, and
// compares the window's choices, checked menu items and captions with what that text should give.
// The other direction triggers menu items, leaves through the exit item and reads the file back.
// The window reads the file when it opens, so text written later shows only after the next
// `reopen()`.
class StoredSettings : public WindowTest {
protected:
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a following `reopen()` reads it. Earlier contents are replaced.
    void write(const std::string& contents) { std::ofstream(iniPath(), std::ios::binary) << contents; }
    std::string read() const
    {
        std::ifstream in(iniPath(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    QStringList checkedItems() const
    {
        QStringList names;
        for (QAction* item : form_->findChildren<QAction*>())
            if (item->isChecked()) names << item->objectName();
        // Sorting frees the comparison from the order in which the actions are found. It is
        // case-sensitive, so expected lists put "mocEasy" before "mocc5".
        names.sort();
        return names;
    }
};

using enum core::Language;

// `checked` must list every checked action of the window, in the sorted order of `checkedItems()`.
struct Row {
    const char* file;
    int colourCount, pictureMode;
    core::Language language;
    QStringList checked;
};

TEST_F(StoredSettings, LoadThroughTheWindowsCommands)
{
    // Colours outside 3 to 7 give 5, and pictures outside 1 to 10 give 2. Leading digits count
    // ("7abc" is 7), and halves go to the even neighbour: picture 3.5 becomes 4 and 10.5 becomes
    // 10, while 2.5 colours become 2, out of range, hence 5. The counts 5, 6 and 7 also check a
    // difficulty item; 3 checks none.
    const Row rows[] = {
        {"", 5, 2, Russian, {"mocEasy", "mocc5", "molRus", "mopColors", "mpaNormal"}},
        {"[Settings]\nColors=3\nPicture=1\nLang=30\n", 3, 1, English, {"mocc3", "molEng", "mopNone", "mpaNormal"}},
        {"[Settings]\nColors=7\nPicture=10\nLang=0\n",
         7,
         10,
         Russian,
         {"mocHard", "mocc7", "molRus", "mopTreug", "mpaNormal"}},
        {"[Settings]\nColors=2\nPicture=0\nLang=1\n",
         5,
         2,
         Russian,
         {"mocEasy", "mocc5", "molRus", "mopColors", "mpaNormal"}},
        {"[Settings]\nColors=8\nPicture=11\nLang=31\n",
         5,
         2,
         Russian,
         {"mocEasy", "mocc5", "molRus", "mopColors", "mpaNormal"}},
        {"[Settings]\nColors=7abc\nPicture=zz\nLang=30.0\n",
         7,
         2,
         English,
         {"mocHard", "mocc7", "molEng", "mopColors", "mpaNormal"}},
        {"[Settings]\nColors=6.5\nPicture=3.5\n",
         6,
         4,
         Russian,
         {"mocNorm", "mocc6", "molRus", "mopRomb", "mpaNormal"}},
        {"[Settings]\nColors=2.5\nPicture=10.5\n",
         5,
         10,
         Russian,
         {"mocEasy", "mocc5", "molRus", "mopTreug", "mpaNormal"}},
        // The pace: one of the menu's, or the game's own.
        {"[Settings]\nPace=2\n", 5, 2, Russian, {"mocEasy", "mocc5", "molRus", "mopColors", "mpaHalf"}},
        {"[Settings]\nPace=4.0\n", 5, 2, Russian, {"mocEasy", "mocc5", "molRus", "mopColors", "mpaQuarter"}},
        {"[Settings]\nPace=3\n", 5, 2, Russian, {"mocEasy", "mocc5", "molRus", "mopColors", "mpaNormal"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write(row.file);
        reopen();
        EXPECT_EQ(form_->game().colourCount(), row.colourCount);
        EXPECT_EQ(form_->choices().pictureMode, row.pictureMode);
        EXPECT_EQ(form_->choices().language, row.language);
        EXPECT_EQ(checkedItems(), row.checked);
        EXPECT_EQ(menu("mGame")->title(), row.language == English ? "&Game" : "&Игра");
    }
}

TEST_F(StoredSettings, EnglishChosenThenExitComesUpInEnglish)
{
    item("molEng")->trigger();
    item("mocc4")->trigger();
    item("mopZvezda")->trigger();
    item("mgExit")->trigger();
    EXPECT_EQ(ended_, 1);
    const std::string saved = read();
    // `rfind(text, 0) == 0` holds only when the file starts with the text; whatever follows the
    // first record is left open.
    EXPECT_EQ(saved.rfind("[Settings]\nColors=4\nPicture=9\nLang=30\n[Records Table 3]\n1=Ubo,150000\n", 0), 0u);

    reopen();
    EXPECT_EQ(control<ui::LabelButton>("Label1")->text(), "Start");
    EXPECT_EQ(item("mgExit")->text(), "E&xit");
    EXPECT_EQ(form_->game().colourCount(), 4);
    EXPECT_TRUE(item("mopZvezda")->isChecked());
}

// A player who never chooses a pace keeps the file as it was; one who has
// chosen one keeps it, also when going back to the game's own pace.
TEST_F(StoredSettings, ThePaceIsKeptOnceChosen)
{
    const std::string before = "[Settings]\nColors=4\nPicture=9\nLang=30\n";
    write(before);
    reopen();
    item("mgExit")->trigger();
    const std::string untouched = read();
    EXPECT_EQ(untouched.find("Pace"), std::string::npos);
    // The records heading must directly follow the three original lines, so no other setting may
    // slip in between.
    EXPECT_EQ(untouched.rfind(before + "[Records Table 3]\n", 0), 0u);

    reopen();
    item("mpaQuarter")->trigger();
    item("mgExit")->trigger();
    EXPECT_EQ(read().rfind(before + "Pace=4\n[Records Table 3]\n", 0), 0u);
    reopen();
    EXPECT_TRUE(item("mpaQuarter")->isChecked());
    EXPECT_EQ(form_->choices().slowdown, 4);

    // This window came up with the stored pace of 4, so going back to normal must overwrite that
    // line with 1, not drop it.
    item("mpaNormal")->trigger();
    item("mgExit")->trigger();
    EXPECT_EQ(read().rfind(before + "Pace=1\n[Records Table 3]\n", 0), 0u);
}

TEST_F(StoredSettings, AStoredRussianLeavesTheDesignedCaptions)
{
    write("[Settings]\nLang=0\n");
    reopen();
    EXPECT_EQ(item("mgExit")->text(), "&Выход");
    EXPECT_EQ(item("mhIndex")->text(), "&Индекс...");
}

}  // namespace
}  // namespace uitest
