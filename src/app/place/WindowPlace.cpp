#include "WindowPlace.h"

#include <algorithm>

namespace {

// `wanted` moved into [low, high - length], or to `low` where the length does not fit.
int within(int wanted, int low, int high, int length) {
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

QPoint PlaceMainWindow(const QRect& available, QPoint designed, QSize frame) {
    return {
        within(designed.x(), available.left(), available.left() + available.width(), frame.width()),
        within(designed.y(), available.top(), available.top() + available.height(),
               frame.height())};
}
