/*
 * Each frame copies the Player's colour to the shape, skipping the frame while either is missing
 * or GetSkinSetting() yields nothing.
 */
#include "game/dog/DogColour.h"

#include "game/dog/Player.h"

namespace Tarvo {

void DogColour::Start() {
    _player = GetComponent<Player>();
    _shape = GetComponent<engine::Shape2D>();
}

void DogColour::Update() {
    Player* player = _player.Get();
    engine::Shape2D* shape = _shape.Get();
    if (player && shape && player->GetSkinSetting()) shape->m_color = player->GetColor();
}

}  // namespace Tarvo
