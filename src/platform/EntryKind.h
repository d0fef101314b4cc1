// What a path names, for messages that say why a file cannot be used: not
// there at all, or there but not a file, or not to be reached (a link loop,
// a name over the system's limit, a folder that may not be searched).
#pragma once

#include "platform/Result.h"

#include <string_view>

namespace tarvel {

enum class EntryKind { Missing, File, Folder, Other };

// Links followed, and the last component resolved without regard to case
// as FileExists does. Missing when the entry or a folder above it does not
// exist; the system's error when that cannot be told.
Result<EntryKind> KindOfEntry(std::u16string_view path);

} // namespace tarvel
