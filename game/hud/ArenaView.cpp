/*
 * Sets the arena's colours, view and ground once, at start, from the match controller's current
 * environment; without a controller it changes nothing.
 */
#include "game/hud/ArenaView.h"

#include "engine/render/Canvas2D.h"
#include "game/match/GameController.h"
#include "game/presentation/Art.h"
#include "game/presentation/Ground.h"

namespace Tarvo {

void ArenaView::Start() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const std::string& env = gc->CurrentEnvironment().m_name;
    engine::Color ground = engine::Color::FromHex(0x7DC36B);  // meadow
    // A name matching none of these keeps the meadow green set above.
    if (env == "beach") ground = engine::Color::FromHex(0xF0D9A0);
    if (env == "snow") ground = engine::Color::FromHex(0xEAF3FA);
    if (env == "forest") ground = engine::Color::FromHex(0x5E9E58);
    engine::Canvas2D::SetColors(engine::Color::FromHex(0x8FD3F4), ground);
    // The extra 1.5 leaves a margin around the area, while the ground below is built at AreaSize()
    // itself.
    engine::Canvas2D::SetView({0, 0}, GameController::AreaSize() + 1.5f);
    // The 3-D ground, textured for the environment.
    BuildGround(gc->m_groundTexture, GameController::AreaSize());
}

}  // namespace Tarvo
