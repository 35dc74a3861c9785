// UIPlayer: the name tag floating over one dog (slot m_index: 0 the user's dog, k the k-th
// opponent), in the dog's colour, with a crown while that dog leads. The tag sits at the main
// camera's projection of a point above the dog, nudged along z by the dog's heading and size so it
// clears the head. Slots without a dog in this level remove their tag at the first refresh.
//
// The tag is a UIRect anchored at the canvas' top-left; its position is written each frame in
// canvas (reference) pixels, y down. Without a camera the tag keeps its last position. A dog behind
// the camera has no place on the screen (Wanted is false).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/core/Events.h"

namespace Tarvo {

class Player;

class UIPlayer final : public engine::Component {
public:
    int m_index = 0;  // 0: the user's dog; k: GameController::Opponents()[k - 1]
    engine::Ref<engine::UILabel> m_name;
    // The plate under the name; optional. Dark under a light name colour, light under a dark one,
    // so every dog's colour reads on any ground.
    engine::Ref<engine::UIImage> m_plate;
    // Round the plate, in the colour that parts it from the ground (dark round a light plate);
    // optional.
    engine::Ref<engine::UIImage> m_rim;
    // Relative luminance of a colour (0 black .. 1 white), as contrast is judged.
    [[nodiscard]] static float Luminance(engine::Color p_color);
    // Opaque, so no ground shows through the name.
    static constexpr engine::Color kDarkPlate{0.08f, 0.06f, 0.05f, 1};
    static constexpr engine::Color kLightPlate{0.97f, 0.95f, 0.9f, 1};
    // The contrast a tag's name keeps on its plate: above the 4.5:1 floor, because a tag is small,
    // moves, and has to be read in a glance.
    static constexpr float kInkContrast = 7;
    struct TagColours {
        engine::Color ink, plate, rim;
    };
    // A dog's tag: the plate (dark or light) its colour reads best on, and the name in that colour
    // taken towards white on the dark plate, black on the light one, as far as kInkContrast needs.
    // Any colour a skin's data may give reads.
    [[nodiscard]] static TagColours ColoursFor(engine::Color p_dog);
    // Reference pixels: the plate's widest (a long name shrinks to fit it; 0 keeps the built
    // width), and its ends' room on each side of the name. A short name gets a short plate, so
    // tags of dogs side by side need not move apart.
    float m_maxWidth = 0;
    float m_padding = 34;
    engine::Ref<engine::UIImage> m_iconCrown;
    // Bounds of the z offset before the size factor, world units: m_maxOffset while the dog faces
    // +z, towards m_minOffset as it turns away from it.
    float m_minOffset = 0.4f;
    float m_maxOffset = 1.2f;
    float m_height = 1.6f;  // world units above the dog's feet (the offset's fixed y)

    void HandleEvent(const GameStateUpdateEvent& p_event);
    void HandleEvent(const CollectEvent& p_event);

    void Refresh();
    // Where the tag wants to be: the projection of the point above its dog, canvas pixels, y down.
    // False without a dog, a canvas or a camera.
    [[nodiscard]] bool Wanted(engine::Vec2& p_out);
    // Whether the dog itself (its feet) was on the screen at the last Wanted: a tag over a dog out
    // of sight would point at nothing the player can see.
    [[nodiscard]] bool DogInView() const { return _dogInView; }
    // Set by a NameTagLayout that places this tag: then the tag no longer places itself.
    bool m_placedByLayout = false;
    [[nodiscard]] Player* FollowedPlayer() const;
    [[nodiscard]] engine::Vec3 Offset() const { return _offset; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void LookUp();
    void FitToName();
    void ShowCrown(bool p_show);
    engine::Camera* MainCamera();

    engine::Ref<engine::UIRect> _rect;
    engine::Ref<engine::UICanvas> _canvas;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<Player> _player;
    engine::Vec3 _offset;
    bool _dogInView = false;
    std::string _fitted;  // the name the plate was last sized for
    float _fontSize = 0;  // the name's size as built
};

}  // namespace Tarvo
