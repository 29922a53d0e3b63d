#include "WindowPlace.h"

#include <gtest/gtest.h>

// The framed window under openbox (864 × 631) and under Windows' wider frame (878 × 645), on
// the screens a classroom has, with and without panels; the designed place is 192, 114.
TEST(WindowPlaceTest, KeepsTheDesignedPlaceWhereverTheFrameFitsAndMovesOnlyAsFarAsNeeded) {
    const struct {
        const char* what;
        QRect available;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {"1366 x 768: fits", {0, 0, 1366, 768}, {864, 631}, {192, 114}},
        {"1920 x 1080: fits", {0, 0, 1920, 1080}, {878, 645}, {192, 114}},
        {"exactly wide and tall enough", {0, 0, 192 + 864, 114 + 631}, {864, 631}, {192, 114}},
        {"1024 x 768: 32 px too far right", {0, 0, 1024, 768}, {864, 631}, {160, 114}},
        {"1024 x 768 with a 40 px task bar below", {0, 0, 1024, 728}, {878, 645}, {146, 83}},
        {"a 30 px panel above leaves the top alone", {0, 30, 1366, 738}, {864, 631}, {192, 114}},
        {"1366 x 768 with a 200 px dock on the left", {200, 0, 1166, 768}, {864, 631}, {200, 114}},
        {"800 x 600: larger than the work area", {0, 0, 800, 600}, {864, 631}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceMainWindow(c.available, DesignedWindowPlace, c.frame), c.expected) << c.what;
    }
}
