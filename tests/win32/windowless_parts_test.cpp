// The parts the window draws itself, as data: which part a click lands on, the
// table's later rows over its earlier ones, by page, at two scales; the path
// caption fitting its text about its bottom-left corner; and the progress
// bar's range.
#include "windowless_parts.h"

#include <gtest/gtest.h>

#include "control_ids.h"
#include "paint_tools.h"
#include "window_layout.h"

namespace {

namespace ids = setup::ids;
using setup::win::WindowlessParts;
using setup::win::layoutRow;

// A point of a part's row at 96 DPI: `dx` from its left edge (negative: from
// its right edge), in the middle of its height.
POINT pointIn(int id, int dx) {
    const RECT& r = layoutRow(id).bounds;
    return POINT{dx >= 0 ? r.left + dx : r.right + dx, (r.top + r.bottom) / 2};
}

POINT middleOf(int id) {
    const RECT& r = layoutRow(id).bounds;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Just inside the top edge, in the middle: OK's caption there lies above the
// row of Start and Exit.
POINT topOf(int id) {
    const RECT& r = layoutRow(id).bounds;
    return POINT{(r.left + r.right) / 2, r.top + 1};
}

POINT scaledPoint(POINT p, UINT dpi) { return POINT{setup::win::scaled(p.x, dpi), setup::win::scaled(p.y, dpi)}; }

class WindowlessPartsTest : public testing::Test {
protected:
    void SetUp() override { look(setup::win::kDesignDpi); }
    void look(UINT dpi) {
        font = setup::win::makeFont("MS Sans Serif", setup::win::scaled(11, dpi), true);
        setup::win::PartsLook look;
        look.pathCaptionFont = font.get();
        look.bannerFont = font.get();
        look.captionFont = font.get();
        look.dpi = dpi;
        parts.setLook(look, measure);
    }
    void TearDown() override { DeleteDC(measure); }

    HDC measure = CreateCompatibleDC(nullptr);
    setup::win::Font font;
    WindowlessParts parts;
};

struct ClickCase {
    const char* where;
    unsigned page;
    POINT point;  // at 96 DPI
    int expected; // 0: no click
};

TEST_F(WindowlessPartsTest, AClickLandsOnTheTopmostShownPartThatTakesClicks) {
    const ClickCase cases[] = {
        {"Start's caption, over its picture", setup::win::kReadyPage, middleOf(ids::kStartCaption), ids::kStartCaption},
        {"Start's picture beside its caption", setup::win::kReadyPage, pointIn(ids::kStartPicture, 4), ids::kStartPicture},
        {"Exit's caption", setup::win::kReadyPage, middleOf(ids::kExitCaption), ids::kExitCaption},
        {"Exit's picture beside its caption", setup::win::kReadyPage, pointIn(ids::kExitPicture, -4), ids::kExitPicture},
        {"the photograph", setup::win::kReadyPage, POINT{5, 150}, 0},
        {"the banner, see-through to the mouse", setup::win::kReadyPage, middleOf(ids::kBanner), 0},
        {"the progress bar, see-through to the mouse", setup::win::kReadyPage, middleOf(ids::kProgressBar), 0},
        {"the hidden OK caption", setup::win::kReadyPage, topOf(ids::kOkCaption), 0},
        {"OK's caption above Start's row", setup::win::kFinishedPage, topOf(ids::kOkCaption), ids::kOkCaption},
        {"outside the window", setup::win::kReadyPage, POINT{-1, -1}, 0},
        {"OK's caption", setup::win::kFinishedPage, middleOf(ids::kOkCaption), ids::kOkCaption},
        {"OK's picture beside its caption", setup::win::kFinishedPage, pointIn(ids::kOkPicture, 4), ids::kOkPicture},
        {"the hidden Start picture", setup::win::kFinishedPage, pointIn(ids::kStartPicture, 4), 0},
    };
    for (const UINT dpi : {96u, 144u}) {
        look(dpi);
        for (const ClickCase& c : cases) {
            parts.showPage(c.page);
            EXPECT_EQ(c.expected, parts.clickablePartAt(scaledPoint(c.point, dpi))) << c.where << " at " << dpi << " DPI";
        }
    }
}

TEST_F(WindowlessPartsTest, ThePathCaptionFitsItsTextAboutItsBottomLeftCorner) {
    const RECT corner = layoutRow(ids::kPathCaption).bounds;
    const RECT before = parts.place(ids::kPathCaption);
    EXPECT_EQ(corner.left, before.left);
    EXPECT_EQ(corner.bottom, before.bottom);
    EXPECT_GT(before.right, before.left);
    EXPECT_GT(before.bottom, before.top);

    const RECT changed = parts.setText(ids::kPathCaption, "Copying a much longer text", measure);
    const RECT after = parts.place(ids::kPathCaption);
    EXPECT_EQ(corner.left, after.left);
    EXPECT_EQ(corner.bottom, after.bottom);
    EXPECT_GT(after.right, before.right);
    // What is drawn again covers both the old text and the new one.
    RECT both{};
    UnionRect(&both, &before, &after);
    EXPECT_TRUE(EqualRect(&changed, &both));
    const RECT unchanged = parts.setText(ids::kPathCaption, "Copying a much longer text", measure);
    EXPECT_TRUE(IsRectEmpty(&unchanged));

    // An empty caption keeps its line's height.
    parts.setText(ids::kPathCaption, "", measure);
    const RECT empty = parts.place(ids::kPathCaption);
    EXPECT_EQ(before.bottom - before.top, empty.bottom - empty.top);
    EXPECT_EQ(empty.left, empty.right);
}

TEST_F(WindowlessPartsTest, TheProgressBarKeepsToItsRange) {
    const RECT bar = setup::win::scaled(layoutRow(ids::kProgressBar).bounds, setup::win::kDesignDpi);
    struct Step {
        int given;
        int kept;
    };
    for (const Step step : {Step{40, 40}, Step{150, 100}, Step{-5, 0}}) {
        const RECT changed = parts.setProgress(step.given);
        EXPECT_EQ(step.kept, parts.progress()) << step.given;
        EXPECT_TRUE(EqualRect(&changed, &bar)) << step.given;
    }
    const RECT unchanged = parts.setProgress(-20);
    EXPECT_TRUE(IsRectEmpty(&unchanged)) << "no change, nothing to draw";
}

}  // namespace
