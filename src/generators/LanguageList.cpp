/*
 * Lists the language files' names without their extension and finds English among them.
 */
#include "generators/LanguageList.h"

#include "platform/FileSystem.h"
#include "platform/TextUtil.h"

namespace tarvel {

std::vector<std::u16string> ListLanguages(std::u16string_view appFolder) {
    std::u16string folder(appFolder);
    folder += u"Languages";
    std::vector<std::u16string> languages;
    for (std::u16string& name : FindFiles(folder, u"*.txt")) {
        // Drops the four characters of ".txt"; the guard keeps a shorter name from wrapping the
        // size.
        name.resize(name.size() >= 4 ? name.size() - 4 : 0);
        languages.push_back(std::move(name));
    }
    return languages;
}

int IndexOfEnglish(const std::vector<std::u16string>& languages) {
    return IndexIgnoringCase(languages, u"English");
}

} // namespace tarvel
