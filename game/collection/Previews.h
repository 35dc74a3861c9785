// The small views that show skins and cosmetics outside a match:
//   SkinSettingDisplay      a dog skin turning on a stage of its own, drawn by its own camera into a
//                           texture its image shows: model, coat, the hat and glasses stored for
//                           it, a shadow sized by the skin, a background tinted with its colour, a
//                           reveal (black, then colour a second later), a dark look while not owned
//   CosmeticSettingDisplay  one hat or pair of glasses: its icon (or the "none" sign), a title, an
//                           optional model, the unknown tint while not owned
//   DogHouseDisplay         paints a dog house with the house texture of one player's skin
//   SkinColorDisplay        tints a label and an image with the selected skin's colour
//   EditName                the selected skin's name in a text field, kept in the profile
#pragma once

#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widgets.h"
#include "game/config/SkinSetting.h"
#include "game/core/Events.h"

namespace Tarvo {

class SkinSettingDisplay final : public engine::Component {
public:
    engine::Ref<engine::UIImage> m_background;  // optional: tinted with the skin's colour
    engine::Ref<engine::UIImage> m_view;        // optional: shows the stage's picture
    // Parent of the skin model. Left empty, the display builds a stage of its own (a turntable and
    // a camera far from the arena) on its first need.
    engine::Ref<engine::GameObject> m_skinDisplayRoot;
    bool m_displayUnknownState = false;  // a skin not owned shows as a dark silhouette
    bool m_reveal = false;               // black the first time it is shown, colour a second later
    engine::Ref<engine::GameObject> m_shadow;
    engine::Ref<engine::GameObject> m_lock;  // optional: a padlock shown while not owned
    int m_textureSize = 384;                 // pixels of the stage's picture

    // Shows p_setting (null: nothing). The same skin again changes nothing.
    void SetSetting(const SkinSetting* p_setting);
    void UpdateDisplay();
    void UpdateCosmetic();
    void SetTint(engine::Color p_tint);
    void Reveal();

    [[nodiscard]] const SkinSetting* Setting() const { return _setting; }
    [[nodiscard]] int ModelBuilds() const { return _builds; }
    [[nodiscard]] engine::Color Tint() const { return _tint; }
    [[nodiscard]] const std::string& CoatTexture() const { return _coat; }
    [[nodiscard]] int ShownHat() const { return _hat; }
    [[nodiscard]] const std::string& TextureName() const { return _textureName; }

    void HandleEvent(const NewSkinEvent& p_event);
    void HandleEvent(const CustomizeEvent& p_event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildStage();
    const SkinSetting* _setting = nullptr;
    engine::Ref<engine::GameObject> _stage;
    engine::Ref<engine::GameObject> _camera;
    engine::Ref<engine::GameObject> _skinDisplayObject;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    engine::Ref<engine::GameObject> _rootHat, _rootGlasses, _rootHear;
    bool _revealed = false;
    int _builds = 0;
    engine::Color _tint = engine::Color::White();
    std::string _coat;
    std::string _textureName;
    int _hat = 0, _glasses = 0;
};

class CosmeticSettingDisplay final : public engine::Component {
public:
    engine::Ref<engine::UIImage> m_icon;
    engine::Ref<engine::UIImage> m_background;
    engine::Ref<engine::GameObject> m_hatDisplayRoot;      // optional: parent of a hat model
    engine::Ref<engine::GameObject> m_glassesDisplayRoot;  // optional: parent of a glasses model
    engine::Ref<engine::UILabel> m_title;
    engine::Ref<engine::GameObject> m_lock;  // optional: a padlock shown while not owned
    bool m_displayUnknownState = false;
    bool m_reveal = false;
    engine::Color m_noneInk = engine::Color::White();  // the colour of the "none" sign

    // Shows p_setting, a hat when p_isHat, else glasses; null stands for none.
    void SetSetting(const CosmeticSetting* p_setting, bool p_isHat);
    void UpdateDisplay();
    void SetTint(engine::Color p_tint);
    void Reveal();

    [[nodiscard]] const CosmeticSetting* Setting() const { return _setting; }
    [[nodiscard]] bool Shown() const { return _shown; }
    [[nodiscard]] engine::Color Tint() const { return _tint; }

    void HandleEvent(const NewCosmeticEvent& p_event);

protected:
    void Awake() override;

private:
    const CosmeticSetting* _setting = nullptr;
    bool _isHat = true;
    bool _shown = false;
    bool _revealed = false;
    engine::Ref<engine::GameObject> _cosmeticDisplayObject;
    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    engine::Color _tint = engine::Color::White();
};

class DogHouseDisplay final : public engine::Component {
public:
    int m_index = 0;  // 0: the player's dog; n >= 1: opponent n
    std::vector<engine::Ref<engine::MeshRenderer>> m_meshRenderers;
    const SkinSetting* m_skinSetting = nullptr;

    void UpdateDisplay();
    void HandleEvent(const GameStateUpdateEvent& p_event);

protected:
    void Start() override;
};

class SkinColorDisplay final : public engine::Component {
public:
    engine::Ref<engine::UILabel> m_text;
    engine::Ref<engine::UIImage> m_image;

    void UpdateDisplay(engine::Color p_color);
    void HandleEvent(const SkinSelectionEvent& p_event);

protected:
    void Start() override;
};

class EditName final : public engine::Component {
public:
    // Names are cut to this many UTF-16 code units, before any pair would split.
    static constexpr size_t kMaxUnits = 13;

    engine::Ref<engine::UITextField> m_inputField;

    // The field's end of editing: cut, trim, store (and save), then show the stored name.
    void NameEditingEnd();

    // What a typed name is stored as: its first kMaxUnits UTF-16 units of whole characters, then
    // without leading and trailing white space.
    [[nodiscard]] static std::string CleanName(std::string_view p_typed);

protected:
    void Awake() override;
    void OnEnable() override;
};

// Which page of a cosmetic carousel shows the stored id: 0 (none) for 0, a negative id, or an id
// beyond the catalogue or not in the list; else 1 + the item's place in p_list.
[[nodiscard]] int CosmeticPage(const std::vector<const CosmeticSetting*>& p_list, int p_storedId,
                               size_t p_catalogueSize);

}  // namespace Tarvo
