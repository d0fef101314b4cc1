// The lines a multi-line box shows: each paragraph broken where the box
// wraps it at its current width.
#pragma once

#include "form/DisplayedText.h"

class QPlainTextEdit;

namespace tarvel {

DisplayedText DisplayedLines(QPlainTextEdit* box);

} // namespace tarvel
