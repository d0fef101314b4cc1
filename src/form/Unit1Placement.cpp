// The window's placement at start-up: what the registry kept, then the
// correction that brings a window lying off the primary screen back onto it.
#include "form/Unit1.h"

namespace tarvel {

void TForm1::RestorePlacement(const StoredPlacement& stored) {
    if (stored.Maximized) {
        Window->Maximize();
        return;
    }
    if (stored.Left)
        Window->SetLeft(*stored.Left);
    if (stored.Top)
        Window->SetTop(*stored.Top);
    if (stored.Width)
        Window->SetWidth(*stored.Width);
    if (stored.Height)
        Window->SetHeight(*stored.Height);
    KeepOnPrimaryScreen();
    // Before its frame is known the window's outer size is its client size:
    // the test is made again with the frame, which may take it past the
    // screen's edge.
    PlacementToCheck = true;
}

// The window's values as they now are, restored or not.
void TForm1::KeepOnPrimaryScreen() {
    const Size screen = Window->PrimaryScreen();
    const WindowPlacement now = Window->Placement();
    const ScreenPoint point = OntoPrimaryScreen(now, screen.Width, screen.Height);
    if (point.Left != now.Left)
        Window->SetLeft(point.Left);
    if (point.Top != now.Top)
        Window->SetTop(point.Top);
}

void TForm1::FrameKnown() {
    if (!PlacementToCheck)
        return;
    PlacementToCheck = false;
    KeepOnPrimaryScreen();
}

} // namespace tarvel
