// A flat marker drawn by the top-down arena view: a filled circle or box lying on the ground
// plane at its object's world x-z position, turned with the object's yaw and scaled with its
// scale. The desktop backend draws these only while no render pass of the World is active.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace engine {

class Shape2D : public Component {
public:
    enum class Kind { Circle, Box };

    Shape2D() = default;
    Shape2D(Kind p_kind, Color p_color, Vec2 p_size, int p_order = 0)
        : m_kind(p_kind), m_color(p_color), m_size(p_size), m_order(p_order) {}

    Kind m_kind = Kind::Circle;
    Color m_color = Color::White();
    Vec2 m_size{1, 1};  // world units: box extent along local x and z; circle: diameter in x
    int m_order = 0;    // higher draws on top

private:
    void JoinLists(World& world) override;
};

}  // namespace engine
