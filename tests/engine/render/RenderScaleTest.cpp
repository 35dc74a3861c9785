// The render scale follows what frames cost: down while they cost too much, never under the floor
// that keeps the dogs sharp, back when a step down did not pay, and it settles instead of hunting.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/RenderScale.h"

using namespace engine;

namespace {

// A frame's cost in ms at a scale; fill is what the scene's pixels cost at full scale.
using CostModel = std::function<float(float scale)>;

float FillBound(float p_scale) {
    return 1 + 8 * p_scale * p_scale;
}
// A software rasteriser: the stretch over the screen costs more than the scene's pixels save.
float StretchCostsMore(float p_scale) {
    return 1 + 8 * p_scale * p_scale + (p_scale < 1 ? 6.0f : 0.0f);
}

struct Outcome {
    float finalScale = 1, lowestSeen = 1;
    int changesLate = 0;  // in the second half of the run: none once it has settled
};

Outcome Play(RenderScaler& p_scaler, const CostModel& p_cost, int p_width, int p_height,
             int p_frames = 4000) {
    Outcome run;
    float scale = p_scaler.Scale(p_width, p_height);
    for (int f = 0; f < p_frames; ++f) {
        const float next = p_scaler.AddFrame(p_cost(scale), p_width, p_height);
        if (next != scale && f > p_frames / 2) ++run.changesLate;
        scale = next;
        run.lowestSeen = std::min(run.lowestSeen, scale);
    }
    run.finalScale = scale;
    return run;
}

struct Case {
    const char* name;
    CostModel cost;
    int width, height;
    float budgetMs;
    float expectScale;   // where it settles
    float expectLowest;  // the lowest it ever went
};

class RenderScaleCases : public testing::TestWithParam<Case> {};

TEST_P(RenderScaleCases, SettlesWhereTheCostFitsAboveTheFloor) {
    const Case& c = GetParam();
    RenderScaler scaler(RenderScaleDesc{.budgetMs = c.budgetMs});
    const Outcome run = Play(scaler, c.cost, c.width, c.height);
    EXPECT_FLOAT_EQ(run.finalScale, c.expectScale);
    EXPECT_FLOAT_EQ(run.lowestSeen, c.expectLowest);
    EXPECT_EQ(run.changesLate, 0) << "still changing: it hunts";
    EXPECT_GE(run.lowestSeen, scaler.Floor(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(
    Costs, RenderScaleCases,
    testing::Values(
        // 1 + 8 s^2 <= 6 from s = 0.79: 0.75 fits, 0.875 would not.
        Case{"FillBoundStepsDownUntilItFits", FillBound, 1080, 1920, 6, 0.75f, 0.75f},
        // Never fits: it stops at the floor, 540 scene pixels across.
        Case{"FillBoundStopsAtTheFloor", FillBound, 1080, 1920, 2, 0.5f, 0.5f},
        Case{"CheapFramesStayWhole", FillBound, 1080, 1920, 20, 1, 1},
        // A 540-wide screen is the floor itself: never drawn smaller, whatever it costs.
        Case{"ASmallScreenIsNeverScaled", FillBound, 540, 960, 2, 1, 1},
        // A 720-wide one may go down to 540 / 720.
        Case{"AMiddleScreenStopsAtItsOwnFloor", FillBound, 720, 1280, 2, 0.75f, 0.75f},
        // One step down is tried, costs more, is taken back and never tried again.
        Case{"AStepThatDoesNotPayIsTakenBack", StretchCostsMore, 1080, 1920, 3, 1, 0.875f}),
    [](const testing::TestParamInfo<Case>& p_info) { return std::string(p_info.param.name); });

TEST(RenderScaleTest, AFixedScaleIgnoresWhatFramesCost) {
    for (float fixed : {0.5f, 1.0f}) {
        RenderScaler scaler;
        scaler.Fix(fixed);
        EXPECT_FLOAT_EQ(Play(scaler, FillBound, 1080, 1920).finalScale, fixed);
        // Even under a small screen's floor: a fixed scale is what was asked for.
        EXPECT_FLOAT_EQ(Play(scaler, FillBound, 540, 960).finalScale, fixed);
    }
    RenderScaler scaler(RenderScaleDesc{.budgetMs = 2});
    scaler.Fix(0.5f);
    scaler.Fix(0);  // adaptive again, from the whole scale
    EXPECT_FALSE(scaler.Fixed());
    EXPECT_FLOAT_EQ(scaler.Scale(1080, 1920), 1);
    EXPECT_FLOAT_EQ(Play(scaler, FillBound, 1080, 1920).finalScale, 0.5f);
}

// Drawn at the floor of a large screen, then the window shrinks: the scale rises to the new floor
// at once rather than drawing the dogs coarser than the floor allows.
TEST(RenderScaleTest, AShrunkenScreenLiftsTheScaleToItsFloor) {
    RenderScaler scaler(RenderScaleDesc{.budgetMs = 2});
    ASSERT_FLOAT_EQ(Play(scaler, FillBound, 1080, 1920).finalScale, 0.5f);
    EXPECT_FLOAT_EQ(scaler.Scale(540, 960), 1);
    EXPECT_FLOAT_EQ(scaler.AddFrame(100, 540, 960), 1);
}

TEST(RenderScaleTest, ScaledSizeRoundsAndNeverVanishes) {
    struct Size {
        float scale;
        int w, h, expectW, expectH;
    } sizes[] = {{0.5f, 1080, 1920, 540, 960}, {0.75f, 1081, 1921, 811, 1441}, {0.01f, 10, 10, 1, 1}};
    for (const Size& s : sizes) {
        int w = 0, h = 0;
        RenderScaler::ScaledSize(s.scale, s.w, s.h, w, h);
        EXPECT_EQ(w, s.expectW);
        EXPECT_EQ(h, s.expectH);
    }
}

}  // namespace
