// The main window's placement as the registry state keeps it: the outer
// frame of its normal placement and the maximized state.
#pragma once

#include "store/RegistryState.h"

namespace tarvel {

class TForm1;

// What closing stores; for a maximized or minimized window, the normal
// placement it returns to.
WindowPlacement PlacementOf(const TForm1& form);

// Puts a stored placement on the window (its size limits apply), then
// brings it back onto the primary screen when it would lie off it.
void RestorePlacement(TForm1& form, const StoredPlacement& stored);

} // namespace tarvel
