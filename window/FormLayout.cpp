/*
 * Limits a caption's growth by scanning the layout table for controls that overlap its row
 * vertically.
 */
#include "window/FormLayout.h"

#include <algorithm>

namespace vkt {

int FittedWidth(Control control, int wanted, int current) {
    const ControlLayout& fitted = LayoutOf(control);
    const Place& at = fitted.At;
    int edge = kClientWidth - 2;
    for (const ControlLayout& other : kFormLayout) {
        if (other.Id == control || other.OnPage != fitted.OnPage || other.Kind == ControlKind::Panel) continue;
        const Place& o = other.At;
        const bool sameRow = o.Top < at.Top + at.Height && at.Top < o.Top + o.Height;
        // Label5 at Left 10 has Label6 at 210 on its row: edge becomes 208, the width at most 198.
        if (sameRow && o.Left > at.Left) edge = std::min(edge, o.Left - 2);
    }
    return std::min(std::max(wanted, current), edge - at.Left);
}

}  // namespace vkt
