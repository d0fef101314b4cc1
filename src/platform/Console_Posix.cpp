#include "platform/Console.h"

namespace tarvel {

void PrepareStandardStreams() {
    // The streams carry bytes as they are, and terminals read UTF-8.
}

} // namespace tarvel
