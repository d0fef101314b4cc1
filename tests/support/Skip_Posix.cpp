/*
 * Answers false: POSIX builds never run under Wine.
 */
#include "support/Skip.h"

namespace tarvel::test {

bool RunningUnderWine() {
    return false;
}

} // namespace tarvel::test
