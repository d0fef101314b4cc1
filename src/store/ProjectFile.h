// One project on disk: "<Name>.ini" with the settings under [Info], and the
// companion "<Name>.txt" beside it with the What's New text. Plain data in
// and out; no window and no questions.
#pragma once

#include "core/ProductSettings.h"
#include "platform/Encoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Why `name` cannot name a project file (it would lie outside the project
// folder), or empty text when it can.
std::u16string ProductNameProblem(std::u16string_view name);

// <folder>/<name>.ini, the name untrimmed.
std::u16string ProjectFilePath(std::u16string_view projectFolder, std::u16string_view name);
// The project file's name with ".ini" replaced by ".txt".
std::u16string CompanionPath(std::u16string_view projectFile);

// The settings a project file holds, each key read with its default. The
// list indexes are as read, also when no list has them; the language is the
// text read; GUID and Version are the remembered values. Changes is left
// empty: the What's New text is the companion's. Raises the INI document's
// errors for a file that cannot be opened or decoded.
TProductSettings ReadProjectFile(std::u16string_view path);

// Writes a fresh document holding exactly the project keys, in their order:
// GUID before Version under the registry and main-executable sources,
// Version first under the Updater.ini source, neither without a source.
void WriteProjectFile(std::u16string_view path, const TProductSettings& settings);

// The bytes WriteProjectFile writes.
std::string ProjectFileBytes(const TProductSettings& settings);

struct CompanionText {
    std::u16string Text; // every line break CR LF
    // The encoding found by its mark, kept also when the text then fails to
    // decode; the one passed in when the file could not be opened.
    TextEncoding Encoding = TextEncoding::Ansi;
    // Why it could not be read, for the user; empty when it was.
    std::u16string Problem;
};

// The companion of a project file, or nothing when there is none.
std::optional<CompanionText> ReadCompanion(std::u16string_view projectFile, TextEncoding current);

// Writes the text (unchanged, after the encoding's mark) to the companion,
// or deletes the companion when the text is empty, so that an old text does
// not come back at the next load. Raises when either fails.
// The bytes WriteCompanion writes; nothing when it deletes the companion.
std::optional<std::string> CompanionBytes(std::u16string_view text, TextEncoding encoding);

void WriteCompanion(std::u16string_view projectFile, std::u16string_view text,
                    TextEncoding encoding);

// The encoding the companion is written with: the one remembered, unless that
// is the ANSI code page and the page cannot hold every character of the
// text; then UTF-8 with its mark, so that no character becomes '?'.
TextEncoding CompanionEncoding(std::u16string_view text, TextEncoding remembered);

// What a project's two files held when last read or written, to tell
// whether another program has changed them since: each file's size and the
// hash of its bytes, empty for a file that is not there.
struct ProjectFilesState {
    std::u16string ProjectFile;
    std::string Ini;
    std::string Companion;

    bool operator==(const ProjectFilesState&) const = default;
};

ProjectFilesState ReadProjectFilesState(std::u16string_view projectFile);

struct ProjectFilesWrite {
    TextEncoding CompanionEncoding = TextEncoding::Ansi; // remembered from now on
    ProjectFilesState State;                             // of the files as written
};

// Saves a project: the project file and its companion (written in
// CompanionEncoding, or deleted for an empty text) replaced together, so
// that a failure leaves both as they were. Raises "Cannot create file ..."
// or "Cannot delete file ...".
ProjectFilesWrite WriteProjectFiles(std::u16string_view projectFile,
                                    const TProductSettings& settings, TextEncoding remembered);

} // namespace tarvel
