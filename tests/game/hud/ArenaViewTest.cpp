// The top-down arena view frames the whole fence with a margin of ground round it, in every
// environment, and paints each environment's ground in a colour of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/Canvas2D.h"
#include "tests/game/match/MatchFixture.h"

namespace Tarvo {
namespace {

class ArenaViewTest : public MatchFixture {};

TEST_F(ArenaViewTest, TheViewShowsTheWholeFenceWithGroundRoundItInEachEnvironment) {
    // Sets drop repeats, so fewer colours than names at the end means that two environments share
    // a ground.
    std::set<std::string> environments;
    std::set<uint32_t> grounds;
    for (int matchCount = 0; matchCount < 4; ++matchCount) {  // the tutorial's meadow, then one each
        SCOPED_TRACE("match count " + std::to_string(matchCount));
        // The framework has already run SetUp once and will run TearDown after the body, so this
        // pair keeps the calls balanced while giving each pass a new fixture. The canvas reset
        // then keeps the last pass's view from satisfying this one's checks.
        TearDown();
        SetUp();
        engine::Canvas2D::Reset();
        LoadMatch(matchCount);
        Seconds(0.5f);
        ASSERT_NE(GameController::Instance(), nullptr);
        environments.insert(GameController::Instance()->CurrentEnvironment().m_name);
        EXPECT_EQ(engine::Canvas2D::ViewCentre().x, 0.0f);
        EXPECT_EQ(engine::Canvas2D::ViewCentre().y, 0.0f);
        const float half = engine::Canvas2D::ViewHalfExtent();
        int pieces = 0;
        float outermost = 0;
        for (const auto& o : world->Objects()) {
            if (o->Name() != "Fence" || !o->ActiveInHierarchy()) continue;
            auto* box = o->GetComponent<engine::BoxCollider>();
            if (!box) continue;
            ++pieces;
            const engine::Vec3 p = o->transform().Position();
            // Distance from the centre to the piece's outer face: the larger of |x| and |z| plus
            // half the box's thinner side. A piece at x = 10, z = 0 sized 1 by 6 reaches 10.5, so
            // a half extent of 12 would leave a margin of 1.5.
            const float reach =
                std::max(std::fabs(p.x), std::fabs(p.z)) + 0.5f * std::min(box->Size().x, box->Size().z);
            outermost = std::max(outermost, reach);
        }
        // With no pieces found, outermost would stay 0 and the margins below would measure
        // nothing.
        ASSERT_GT(pieces, 4);
        EXPECT_GE(half - outermost, 1.0f) << "a band of ground shows beyond the fence";
        EXPECT_LE(half - outermost, 3.0f) << "the arena fills the view";
        const engine::Color g = engine::Canvas2D::GroundColor();
        // Packs the colour into one integer, cutting fractions off: red 1, green 0.5, blue 0 gives
        // 255, 127, 0.
        grounds.insert(static_cast<uint32_t>(g.r * 255) << 16 | static_cast<uint32_t>(g.g * 255) << 8 |
                       static_cast<uint32_t>(g.b * 255));
    }
    EXPECT_EQ(grounds.size(), environments.size()) << "one ground colour per environment";
}

}  // namespace
}  // namespace Tarvo
