// Places and sizes in pixels at 96 dpi, as the layout gives them.
#pragma once

#include <cstdint>

namespace tarvel {

struct Size {
    int Width = 0;
    int Height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const Rect&) const = default;
};

} // namespace tarvel
