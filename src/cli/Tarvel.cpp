#include "cli/Tarvel.h"

#include "cli/Commands.h"
#include "cli/ConsoleDialogs.h"
#include "cli/Help.h"
#include "cli/Project.h"
#include "cli/Suggestions.h"
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace tarvel::cli {

namespace {

// The first word naming a subcommand, for the pointer to its help; empty
// for none (help itself included).
std::string subcommandNamed(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "help")
            return {};
        if (std::find(Subcommands().begin(), Subcommands().end(), word) != Subcommands().end())
            return word;
    }
    return {};
}

// tarvel help [SUBCOMMAND]: the same text as tarvel SUBCOMMAND --help.
int runHelp(const Arguments& args, std::ostream& out) {
    if (args.Operands.size() > 1)
        throw UsageError("help takes one subcommand");
    const std::string command = args.Operands.empty() ? std::string() : args.Operands.front();
    if (!command.empty()) {
        const std::vector<std::string> known(Subcommands().begin(), Subcommands().end());
        if (std::find(known.begin(), known.end(), command) == known.end())
            throw UsageError("no subcommand \"" + command + "\"" + DidYouMean(command, known));
    }
    out << CommandHelp(command);
    return kExitOk;
}

int dispatch(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.Command == "help")
        return runHelp(args, out);
    if (args.Command == "list")
        return RunList(args, out, err);
    if (args.Command == "show")
        return RunShow(args, out, err);
    if (args.Command == "new")
        return RunNew(args, out, err);
    if (args.Command == "set")
        return RunSet(args, out, err);
    if (args.Command == "updater-ini")
        return RunUpdaterIni(args, out, err);
    if (args.Command == "update-txt")
        return RunUpdateTxt(args, out, err);
    return RunCheck(args, out, err);
}

} // namespace

int RunTarvel(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Arguments args;
    try {
        args = ParseArguments(std::span<char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
        if (args.Version) {
            out << "tarvel " << TARVEL_VERSION << '\n';
            return kExitOk;
        }
        if (args.Help) {
            out << CommandHelp(args.Command == "help" ? std::string() : args.Command);
            return kExitOk;
        }
        if (args.Command.empty()) {
            // Nothing asked: what can be asked.
            err << MainHelp();
            return kExitUsage;
        }
        // Every file the run reads or writes in the ANSI code page uses it.
        SetACP(ChooseCodePage(args).Page);
        return dispatch(args, out, err);
    } catch (const UsageError& e) {
        // The reason on the first line, and where the usage is: not the
        // whole usage, which would bury the reason.
        const std::string command = subcommandNamed(argc, argv);
        err << "tarvel: error: " << e.what() << "\nsee \"tarvel help"
            << (command.empty() ? "" : " " + command) << "\"\n";
        return kExitUsage;
    } catch (const CommandError& e) {
        err << "tarvel: error: " << e.what() << '\n';
        return e.Status;
    } catch (const Exception& e) {
        err << "tarvel: error: " << ConsoleText(e.message()) << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        err << "tarvel: error: " << e.what() << '\n';
        return kExitFailure;
    }
}

} // namespace tarvel::cli
