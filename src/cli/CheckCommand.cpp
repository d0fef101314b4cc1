// `check`: the pre-publish checks, as lines or as one JSON object.
#include "cli/Commands.h"

#include "cli/EscapedText.h"
#include "cli/Json.h"
#include "cli/Project.h"
#include "cli/PublishChecks.h"
#include "cli/Suggestions.h"
#include "cli/Tarvel.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <ostream>

namespace tarvel::cli {

namespace {

// Adds an "s" unless the count is 1: 0 gives "0 errors", 1 gives "1 error" and 2 gives "2 errors".
std::string Counted(size_t count, const char* what) {
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// --skip: each id must name a check, so that a typing error does not skip
// nothing in silence.
void requireKnownIds(const std::vector<std::string>& ids) {
    // The first id that PublishCheckIds does not list raises a usage error naming the nearest id.
    std::vector<std::string> known;
    for (const PublishCheck& check : PublishCheckIds())
        known.push_back(check.Id);
    for (const std::string& id : ids)
        if (std::find(known.begin(), known.end(), id) == known.end())
            throw UsageError("--skip: no check \"" + id + "\"" + DidYouMean(id, known) +
                             " (tarvel check --help lists them)");
}

// Takes the findings by value and erases every one whose Id is among the skipped ids; an empty
// skip list keeps them all.
std::vector<Finding> withoutSkipped(std::vector<Finding> findings,
                                    const std::vector<std::string>& skipped) {
    std::erase_if(findings, [&](const Finding& f) {
        return std::find(skipped.begin(), skipped.end(), f.Id) != skipped.end();
    });
    return findings;
}

// The counts come from the caller, so they match the text output. Skipped lists the ids as given,
// and each finding's Lines are written unquoted. An empty Findings array closes on its own line as
// "[]"; otherwise each object sits on its own indented line.
void WriteJson(std::ostream& out, const Project& project, const CodePageChoice& page,
               const std::vector<std::string>& skipped, const std::vector<Finding>& findings,
               size_t errors, size_t warnings, size_t notes) {
    // TARVEL_VERSION is joined into the surrounding literal as adjacent string literals.
    out << "{\n  \"File\": " << JsonString(project.Place.File)
        << ",\n  \"ToolVersion\": \"" TARVEL_VERSION "\",\n  \"CodePage\": " << page.Page
        << ",\n  \"Skipped\": [";
    for (size_t i = 0; i < skipped.size(); ++i)
        out << (i ? ", " : "") << JsonString(U16(skipped[i]));
    out << "],\n  \"Findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out << (i ? "," : "") << "\n    {\"Id\": \"" << f.Id << "\", \"Level\": \""
            << LevelName(f.Level) << "\", \"Field\": " << JsonString(f.Field)
            << ", \"Message\": " << JsonString(U16(f.Message)) << ", \"Lines\": [";
        for (size_t j = 0; j < f.Lines.size(); ++j)
            out << (j ? ", " : "") << f.Lines[j];
        out << "]}";
    }
    out << (findings.empty() ? "]" : "\n  ]") << ",\n  \"Errors\": " << errors
        << ",\n  \"Warnings\": " << warnings << ",\n  \"Notes\": " << notes << "\n}\n";
}

} // namespace

int RunCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    RequireOneProject(args);
    requireKnownIds(args.Skip);
    // The --skip ids are checked before this, so a typing error fails without reading the project.
    // The settings are checked as the window would show them, with MainExe taken relative to the
    // project's place.
    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    PublishCheckInput input;
    input.ToolFolder = ToolFolderOf(args);
    input.Settings =
        AsTheWindowShows(WithMainExeFromProject(project.Place, project.Settings), input.ToolFolder);
    // The chosen code page and its source are reported in both outputs.
    const CodePageChoice page = ChooseCodePage(args);
    input.CodePage = page.Page;
    const std::vector<Finding> findings = withoutSkipped(RunPublishChecks(input), args.Skip);

    const auto count = [&](FindingLevel level) {
        return static_cast<size_t>(std::count_if(
            findings.begin(), findings.end(), [&](const Finding& f) { return f.Level == level; }));
    };
    const size_t errors = count(FindingLevel::Error);
    const size_t warnings = count(FindingLevel::Warning);
    const size_t notes = count(FindingLevel::Note);
    if (args.Json) {
        WriteJson(out, project, page, args.Skip, findings, errors, warnings, notes);
    } else {
        // One finding a line, whatever the values quoted in it hold.
        for (const Finding& f : findings)
            out << LevelName(f.Level) << ' ' << f.Id << ' ' << Utf8(f.Field) << ": "
                << EscapeControlCharacters(f.Message) << '\n';
        out << Counted(errors, "error") << ", " << Counted(warnings, "warning") << ", "
            << Counted(notes, "note") << '\n';
        out << "code page " << page.Page << " (" << page.Source << ")\n";
        if (!args.Skip.empty()) {
            out << "skipped:";
            for (const std::string& id : args.Skip)
                out << ' ' << id;
            out << '\n';
        }
    }
    // Notes never fail the run; warnings fail it only with --strict; any error fails it.
    const bool fails = errors > 0 || (args.Strict && warnings > 0);
    return fails ? kExitFailure : kExitOk;
}

} // namespace tarvel::cli
