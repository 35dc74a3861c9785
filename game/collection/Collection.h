// The skin collection: every dog of the catalogue in a horizontal carousel, page by page, owned
// dogs first. The centred dog becomes the selected one at once; a dog not owned shows "???" and
// why it is locked, and a dog that a video unlocks offers the video. Only four cells exist
// however long the catalogue is: they move among the pages around the centre, and each shrinks
// and slides outwards as it leaves the centre.
//
// CollectionCell is the recycled cell (the customisation carousels use it too). Its node sits in
// a page holder (a child of the carousel's content), and its visual child m_root is what shrinks.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/PageView.h"
#include "engine/ui/Widgets.h"
#include "game/config/SkinSetting.h"
#include "game/core/Events.h"

namespace Tarvo {

class CollectionCell final : public engine::Component {
public:
    float m_cellWidth = 600;      // reference pixels: one page
    float m_maxScaleDown = 0.7f;  // the smallest scale a cell shrinks to, 0..1
    engine::Ref<engine::UIRect> m_root;
    int m_index = 0;
    bool m_unused = false;

    // p_posRef: the content's x (reference pixels); lays the cell out for that scroll position.
    void SetPosRef(float p_posRef);
    void UpdateScale();
    [[nodiscard]] float AppliedScale() const { return _scale; }
    [[nodiscard]] float AppliedOffset() const { return _offset; }

protected:
    void LateUpdate() override { UpdateScale(); }

private:
    float _posRef = 0;
    float _scale = 1;
    float _offset = 0;
};

// The cell found on p_holder's first child or below it; null for an empty holder.
[[nodiscard]] CollectionCell* CellIn(engine::GameObject& p_holder);

class Collection final : public engine::Component {
public:
    static constexpr int kCells = 4;

    std::vector<engine::Ref<CollectionCell>> _cells;
    // Builders of one cell (a CollectionCell with, on the same node, a SkinSettingDisplay) and of
    // one empty page holder, each under the given parent.
    std::function<engine::GameObject&(engine::GameObject&)> m_templateCell;
    std::function<engine::GameObject&(engine::GameObject&)> m_templateCellHolder;
    engine::Ref<engine::UIRect> m_root;  // the carousel's content: child k is page k
    engine::Ref<engine::UIPageView> m_pageView;
    engine::Ref<engine::UILabel> m_name;
    engine::Ref<engine::UILabel> m_lockedText;
    engine::Ref<engine::GameObject> m_playButton;
    engine::Ref<engine::GameObject> m_customizeButton;
    engine::Ref<engine::GameObject> m_coatButton;     // shown for an owned dog with stripe variants
    engine::Ref<engine::GameObject> m_locked;         // locked for any reason but a video
    engine::Ref<engine::GameObject> m_lockedWatchAd;  // the watch-a-video offer
    engine::Ref<engine::UIButton> m_watchButton;      // usable while a video is ready
    engine::Ref<engine::GameObject> m_noVideo;        // says that no video is ready just now
    engine::Ref<engine::UIImage> m_background;

    void UpdateSkinList();
    void UpdateDisplay();
    void UpdateCurrent(int p_newIndex);
    CollectionCell* GetUnusedCell();
    void UnlockWatchAd();
    void CycleStripping();

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] bool Built() const { return _init; }
    [[nodiscard]] const std::vector<const SkinSetting*>& Skins() const { return _listSkins; }
    // The skin a video was asked for and not yet settled (0: none).
    [[nodiscard]] int RequestedSkin() const { return _requestedSkin; }

    void HandleEvent(const VideoAdCompleteEvent& p_event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int _index = 0;
    bool _init = false;
    std::vector<const SkinSetting*> _listSkins;
    int _requestedSkin = 0;
    int _lastOwned = 0;       // the last owned skin centred: what a close with a locked dog keeps
    int _selectedAtShow = 0;  // to save only a changed choice
};

}  // namespace Tarvo
