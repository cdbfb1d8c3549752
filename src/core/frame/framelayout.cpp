/*
 * Computes button widths and tree pictures from the arguments alone.
 */
#include "core/frame/framelayout.h"

int FlowButtonWidth(int w)
{
    if (w < 270)
        return w - 6;
    // Halves round up: 271 gives 136 - 6 = 130.
    if (w <= 405)
        return (w + 1) / 2 - 6;
    if (w <= 541)
        return (w + 2) / 3 - 6;
    if (w <= 623)
        return (w + 3) / 4 - 6;
    return 150;
}

TNodePictures NodePictures(bool enabled, bool hasChildren)
{
    if (enabled)
        return hasChildren ? TNodePictures{3, 11, 4} : TNodePictures{0, 1, -1};
    // Selecting a disabled node leaves its picture unchanged.
    return hasChildren ? TNodePictures{10, 10, 10} : TNodePictures{2, 2, -1};
}
