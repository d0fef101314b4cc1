/*
 * Classifies a path with stat, which follows links, after ResolvePathCase settles the case of its
 * last component.
 */
#include "platform/EntryKind.h"

#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include <cerrno>

#include <sys/stat.h>

namespace tarvel {

Result<EntryKind> KindOfEntry(std::u16string_view path) {
    if (path.empty())
        return EntryKind::Missing;
    struct stat st;
    if (::stat(FileNameToBytes(ResolvePathCase(path)).c_str(), &st) != 0) {
        // ENOTDIR, a file where a folder of the path should be, counts as missing just like
        // ENOENT.
        if (errno == ENOENT || errno == ENOTDIR)
            return EntryKind::Missing;
        return SystemError::FromErrno(errno);
    }
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

} // namespace tarvel
