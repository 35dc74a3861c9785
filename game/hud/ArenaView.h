// Frames the top-down arena view on the match: the whole fenced square, on a ground colour that
// matches the environment.
#pragma once

#include "engine/core/GameObject.h"

namespace Tarvo {

class ArenaView : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Tarvo
