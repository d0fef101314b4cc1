#include "form/Anchors.h"

namespace tarvel {

namespace {

// One axis: start and length of the control, designed and current extent
// of the container.
void anchorAxis(int& start, int& length, bool nearSide, bool farSide, int designed, int current) {
    const int delta = current - designed;
    if (nearSide && farSide)
        length += delta;
    else if (farSide)
        start += delta;
    else if (!nearSide && designed > 0)
        start = (2 * start + length) * current / (2 * designed) - length / 2;
}

} // namespace

Rect AnchoredGeometry(const Rect& design, unsigned anchors, const Size& designed,
                      const Size& current) {
    Rect place = design;
    anchorAxis(place.Left, place.Width, anchors & AnchorLeft, anchors & AnchorRight, designed.Width,
               current.Width);
    anchorAxis(place.Top, place.Height, anchors & AnchorTop, anchors & AnchorBottom,
               designed.Height, current.Height);
    return place;
}

} // namespace tarvel
