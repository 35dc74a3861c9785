// Keeps a dog's colour in the top-down view in step with its skin.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Shape2D.h"

namespace Tarvo {

class Player;

class DogColour : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<Player> _player;
    engine::Ref<engine::Shape2D> _shape;
};

}  // namespace Tarvo
