// Draws a mesh with a material at its object's world transform. The material's main texture is
// multiplied with the vertex colours and the material colour; with no texture the vertex colours
// alone give the look (the procedural props are coloured per vertex).
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Color m_color = Color::White();
    std::string m_mainTextureName;  // the name it was set from; empty for none
    std::shared_ptr<Texture> m_mainTexture;
    bool m_unlit = false;  // no lighting: flat colour (ground decals, UI-like props)

    // Looks the texture up in the resource store; an unknown name clears the texture.
    void SetMainTexture(const std::string& name);
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Mesh> mesh) : m_mesh(std::move(mesh)) {}

    std::shared_ptr<Mesh> m_mesh;
    Material m_material;
    bool m_castShadow = false;     // a soft blob on the ground plane under the object
    float m_shadowRadius = 0.5f;   // world units before the object's scale
    bool m_receiveShadows = true;  // kept for the game's dressing code; blob shadows lie on the ground
    // Lies behind everything else (the ground's tiles): drawn after the other opaque meshes, so the
    // depth test turns away its hidden pixels before they are shaded. A level rectangle that fills
    // the camera's whole view is drawn first instead, in place of the clear.
    bool m_backdrop = false;
    // Never moves and never changes its look once drawn (fence pieces, low decorations, the
    // ground's speckles): the scene renderer may draw it merged with others (StaticBatches).
    bool m_still = false;

private:
    void JoinLists(World& world) override;
};

}  // namespace engine
