// The language list filled at start-up from the tool's Languages folder.
#include "FormFixture.h"

#include "generators/LanguageList.h"

#include <QComboBox>

#include <algorithm>
#include <filesystem>

namespace tarvel::test {
namespace {

using LanguageList = FormFixture;

// Reads the entries in display order, index 0 upward, as UTF-16 strings, so they compare directly
// with what ListLanguages returns.
std::vector<std::u16string> items(const QComboBox* combo) {
    std::vector<std::u16string> names;
    for (int i = 0; i < combo->count(); ++i)
        names.push_back(combo->itemText(i).toStdU16String());
    return names;
}

// Takes the names by value and sorts that copy, so a check of which names are listed does not
// depend on the order the folder was read in.
std::vector<std::u16string> sorted(std::vector<std::u16string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(LanguageList, ListsEveryLanguageAndSelectsEnglish) {
    Folder.write("Languages/German.txt", "");
    Folder.write("Languages/English.txt", "");
    // Not a .txt file, so it adds no entry: the sorted list below holds only English and German.
    Folder.write("Languages/readme.md", "");
    Start();
    // The system's order, which the list keeps.
    EXPECT_EQ(items(Q(Form->ComboBox5)), ListLanguages(Folder.path16() + u"/"));
    // The entries are the file names without ".txt", one per language file.
    EXPECT_EQ(sorted(items(Q(Form->ComboBox5))),
              (std::vector<std::u16string>{u"English", u"German"}));
    EXPECT_EQ(Text(Q(Form->ComboBox5)->currentText()), u"English");
    // Selecting English at start-up does not count as an edit the user could lose.
    EXPECT_FALSE(Form->HasUnsavedChanges());
}

TEST_F(LanguageList, EnglishIsFoundWithoutRegardToCase) {
    Folder.write("Languages/ENGLISH.TXT", "");
    Start();
    // The upper-case extension is dropped too, and the entry keeps the file's own case.
    EXPECT_EQ(Text(Q(Form->ComboBox5)->currentText()), u"ENGLISH");
}

TEST_F(LanguageList, WithoutEnglishNothingIsSelected) {
    Folder.write("Languages/German.txt", "");
    Start();
    EXPECT_EQ(Q(Form->ComboBox5)->count(), 1);
    // One entry but index -1: German is listed and not chosen, so the collected settings carry an
    // empty language.
    EXPECT_EQ(Q(Form->ComboBox5)->currentIndex(), -1);
    EXPECT_EQ(Text(Q(Form->ComboBox5)->currentText()), u"");
    EXPECT_EQ(Form->CollectSettings().Language, u"");
}

TEST_F(LanguageList, ANameOfOnlyTheExtensionAndFoldersCount) {
    // A file called only ".txt" gives an entry with an empty name, and a folder named "Old.txt" is
    // listed as "Old", just as a file would be.
    Folder.write("Languages/.txt", "");
    std::filesystem::create_directories(Folder.file("Languages/Old.txt"));
    Start();
    EXPECT_EQ(sorted(items(Q(Form->ComboBox5))), (std::vector<std::u16string>{u"", u"Old"}));
    EXPECT_EQ(Q(Form->ComboBox5)->currentIndex(), -1);
}

TEST_F(LanguageList, AMissingFolderGivesAnEmptyList) {
    // No Languages folder was written here, and the list stays empty instead of failing.
    EXPECT_EQ(Q(Form->ComboBox5)->count(), 0);
}

} // namespace
} // namespace tarvel::test
