/*
 * Locates the per-user project folder under the roaming application-data folder. On a start that
 * finds no App subfolder, it creates one and moves the older project files from the level above
 * into it. IoErrorText turns the Windows code of a failed creation into the text that EInOutError
 * carries.
 */
#include "store/ProjectFolder.h"

#include "platform/CharUpper.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

namespace tarvel {

std::u16string GetAppDataFolder() {
    return RoamingAppDataFolder();
}

std::u16string ProjectBaseFolder() {
    return JoinPath(GetAppDataFolder(), u"Tarvel Updater");
}

std::u16string ProjectFolderPath() {
    return JoinPath(ProjectBaseFolder(), u"App");
}

std::u16string IoErrorText(int code) {
    switch (code) {
    case kErrorFileNotFound:
        return u"File not found";
    case kErrorPathNotFound:
        return u"Invalid filename";
    case kErrorTooManyOpenFiles:
        return u"Too many open files";
    case kErrorAccessDenied:
        return u"File access denied";
    default:
        return u"I/O error " + U16(std::to_string(code));
    }
}

void PrepareProjectFolder(std::u16string& projectFolder) {
    const std::u16string base = ProjectBaseFolder();
    const std::u16string app = ProjectFolderPath();
    // The folder is set to the base first, so a throw from CreateDir leaves it there; it moves to
    // App only at the end.
    projectFolder = base;
    if (!DirectoryExists(app)) {
        // CreateDir makes a single level, so a missing base folder also makes it fail and raise.
        if (Result<void> made = CreateDir(app); !made) {
            const int code = made.error().WindowsCode;
            throw EInOutError(IoErrorText(code), code);
        }
        // A move that fails leaves the entry where it is; the App folder is
        // new, so no move meets an existing file.
        for (const std::u16string& name : FindFiles(base, u"*.txt"))
            static_cast<void>(MoveFile(JoinPath(base, name), JoinPath(app, name)));
        for (const std::u16string& name : FindFiles(base, u"*.ini")) {
            // The uninstaller's own files stay with it.
            if (UpperCase(name).starts_with(u"UNINSTALL"))
                continue;
            static_cast<void>(MoveFile(JoinPath(base, name), JoinPath(app, name)));
        }
    }
    projectFolder = app;
}

} // namespace tarvel
