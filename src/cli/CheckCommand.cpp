// `check`: the pre-publish checks.
#include "cli/Commands.h"

#include "cli/Tarvel.h"

#include <ostream>

namespace tarvel::cli {

int RunCheck(const Arguments&, std::ostream&, std::ostream& err) {
    err << "tarvel: check is not built yet\n";
    return kExitFailure;
}

} // namespace tarvel::cli
