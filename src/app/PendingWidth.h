// A widget placed while hidden gets its resize event only when shown. A
// multi-line box takes its width into its layout from that event, so until
// then it lays out any text it is given at its default width, and again
// when shown.
#pragma once

class QPlainTextEdit;

namespace tarvel {

// Gives the box, and its viewport, the resize event that showing would give
// them, so that its text is laid out at the width it is placed at.
void ApplyPendingWidth(QPlainTextEdit* box);

} // namespace tarvel
