// The safe area the UI keeps beside adverts, and the root canvas fitted into it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct SafeCase {
    const char* name;
    std::vector<Rect> adverts;
    Rect safe;
};

TEST(UiSafeArea, EachAdvertTakesTheCheaperStripAtItsEdge) {
    // Each Rect is x, y, width, height on a 1280 by 720 screen with y growing downwards, so
    // bottomBanner ends at 645 + 75 = 720, the bottom edge.
    const Rect banner{400, 0, 480, 75}, bottomBanner{400, 645, 480, 75}, rectangle{0, 345, 450, 375};
    // The rectangle costs 450 x 720 = 324000 as a column but 1280 x 375 = 480000 as a strip, so
    // the column goes and 1280 - 450 = 830 is left.
    const SafeCase cases[] = {
        {"none", {}, {0, 0, 1280, 720}},
        {"banner at the top: a strip across", {banner}, {0, 75, 1280, 645}},
        {"banner at the bottom", {bottomBanner}, {0, 0, 1280, 645}},
        {"rectangle at the bottom left: a column, narrower than a strip", {rectangle}, {450, 0, 830, 720}},
        {"both", {banner, rectangle}, {450, 75, 830, 645}},
        {"a floating advert above the middle: the strip from the top", {{500, 100, 200, 100}}, {0, 200, 1280, 520}},
    };
    for (const SafeCase& c : cases) {
        const Rect r = UiSafeAreaFor(c.adverts);
        EXPECT_FLOAT_EQ(r.x, c.safe.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.safe.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.safe.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.safe.height) << c.name;
    }
}

TEST(UiSafeArea, TheDesignIsScaledUniformlyAndCentredInIt) {
    const UiLayoutNode whole = RootCanvasLayout({0, 0, 1280, 720});
    EXPECT_FLOAT_EQ(whole.toCanvas.scale.x, 1);
    // The scales that would fit are 830 / 1280, about 0.65, and 645 / 720, about 0.90. The smaller
    // must win, which gives a height of 830 x 720 / 1280 = 466.875, centred at y 397.5.
    const UiLayoutNode node = RootCanvasLayout({450, 75, 830, 645});
    const Rect r = node.reference();
    EXPECT_NEAR(r.width / r.height, 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(r.width, 830, 1e-3);  // the narrower side decides
    EXPECT_NEAR(r.x, 450, 1e-3);
    EXPECT_NEAR(r.y + r.height / 2, 75 + 645 / 2.0f, 1e-3);
}

}  // namespace
}  // namespace engine
