// `list` and `show`: the projects, and one project's settings under the
// project file's key names.
#include "cli/Commands.h"

#include "cli/ConsoleDialogs.h"
#include "cli/Json.h"
#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "platform/Unicode.h"
#include "store/Projects.h"
#include "store/SettingKeys.h"

#include <ostream>

namespace tarvel::cli {

namespace {

// A setting as its KEY=VALUE text: MemberOf gives a pointer to the member the key stands for, and
// the visited lambda picks by that member's type, UTF-16 text as UTF-8, a flag as 1 or 0, anything
// else as its number.
std::string textValue(const TProductSettings& settings, const SettingKey& key) {
    return std::visit(
        [&](auto member) -> std::string {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::u16string>)
                return Utf8(settings.*member);
            else if constexpr (std::is_same_v<Value, bool>)
                return settings.*member ? "1" : "0";
            else
                return std::to_string(settings.*member);
        },
        MemberOf(key.Field));
}

// The same value for --json: text as a JSON string, a flag as true or false, a number bare.
std::string jsonValue(const TProductSettings& settings, const SettingKey& key) {
    return std::visit(
        [&](auto member) -> std::string {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::u16string>)
                return JsonString(settings.*member);
            else if constexpr (std::is_same_v<Value, bool>)
                return settings.*member ? "true" : "false";
            else
                return std::to_string(settings.*member);
        },
        MemberOf(key.Field));
}

} // namespace

int RunList(const Arguments& args, std::ostream& out, std::ostream&) {
    // A project name or --file given to list is a usage error rather than ignored.
    if (!args.Operands.empty() || args.File)
        throw UsageError("list takes no project");
    for (const std::u16string& name : ListProjects(ProjectFolderOf(args), u"").Names)
        out << Utf8(name) << '\n';
    return kExitOk;
}

int RunShow(const Arguments& args, std::ostream& out, std::ostream&) {
    // More than one project operand is a usage error, raised before anything is read.
    RequireOneProject(args);
    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    const TProductSettings& s = project.Settings;
    if (args.Json) {
        out << "{\n  \"File\": " << JsonString(project.Place.File)
            << ",\n  \"ToolVersion\": \"" TARVEL_VERSION "\"";
        for (const SettingKey& key : ProjectKeys())
            out << ",\n  " << JsonString(key.Key) << ": " << jsonValue(s, key);
        // Changes is always present in the JSON, even when empty, while the text form below leaves
        // its block out.
        out << ",\n  \"Changes\": " << JsonString(s.Changes) << "\n}\n";
        return kExitOk;
    }
    for (const SettingKey& key : ProjectKeys())
        out << Utf8(key.Key) << '=' << textValue(s, key) << '\n';
    // The What's New text after the keys, as its own block.
    if (!s.Changes.empty())
        out << "\n[Changes]\n" << ConsoleText(s.Changes) << '\n';
    return kExitOk;
}

} // namespace tarvel::cli
