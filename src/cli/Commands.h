// The subcommands. Each returns its exit status and writes its results to
// `out`, its messages to `err`.
#pragma once

#include "cli/Arguments.h"

#include <iosfwd>

namespace tarvel::cli {

int RunNew(const Arguments& args, std::ostream& out, std::ostream& err);
int RunList(const Arguments& args, std::ostream& out, std::ostream& err);
int RunShow(const Arguments& args, std::ostream& out, std::ostream& err);
int RunSet(const Arguments& args, std::ostream& out, std::ostream& err);
int RunUpdaterIni(const Arguments& args, std::ostream& out, std::ostream& err);
int RunUpdateTxt(const Arguments& args, std::ostream& out, std::ostream& err);
int RunCheck(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace tarvel::cli
