// Where the window opens, over made-up monitor layouts: centred on the work
// area of the monitor under the mouse pointer.
#include "window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using setup::win::centredOrigin;
using setup::win::MonitorArea;

// 1920 x 1080 with the taskbar along the bottom, and a 1280 x 1024 monitor
// to its right whose taskbar is along its left edge.
const MonitorArea kPrimary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
const MonitorArea kRight{{1920, 0, 3200, 1024}, {1980, 0, 3200, 1024}};
// A monitor left of the primary one: negative coordinates.
const MonitorArea kLeft{{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}};

struct PlacementCase {
    const char* what;
    std::vector<MonitorArea> monitors;
    POINT pointer;
    SIZE frame;
    POINT expected;
};

class CentringRule : public testing::TestWithParam<PlacementCase> {};

TEST_P(CentringRule, PlacesTheFrame) {
    const PlacementCase& c = GetParam();
    const POINT origin = centredOrigin(c.monitors, c.pointer, c.frame);
    EXPECT_EQ(origin.x, c.expected.x) << c.what;
    EXPECT_EQ(origin.y, c.expected.y) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MonitorLayouts, CentringRule,
    testing::Values(
        PlacementCase{"one monitor: its work area, the taskbar left out", {kPrimary}, {10, 10}, {376, 279}, {772, 380}},
        PlacementCase{"the pointer on the right monitor", {kPrimary, kRight}, {2500, 500}, {376, 279}, {2402, 372}},
        PlacementCase{"the pointer on the primary one of two", {kPrimary, kRight}, {1919, 1079}, {376, 279}, {772, 380}},
        PlacementCase{"a monitor left of the primary one", {kPrimary, kLeft}, {-5, 900}, {376, 279}, {-828, 352}},
        PlacementCase{"the pointer in no monitor: the nearest one", {kPrimary, kRight}, {2500, 1050}, {376, 279},
                      {2402, 372}},
        PlacementCase{"a frame larger than the work area keeps its corner in it", {kRight}, {2000, 10}, {1400, 1100},
                      {1980, 0}},
        PlacementCase{"the window at 200 % on the primary monitor", {kPrimary, kRight}, {300, 300}, {746, 529},
                      {587, 255}}));

TEST(CentringRule, WithoutMonitorsTheScreenCorner) {
    const POINT origin = centredOrigin({}, POINT{50, 50}, SIZE{376, 279});
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
}

}  // namespace
