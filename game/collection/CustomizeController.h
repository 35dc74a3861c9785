// The customisation screen: the selected dog turning on its stage, wearing what the two
// carousels below it centre, one of hats and one of glasses. Page 0 of each is "none"; page k is
// item k - 1 of its list (owned items first). Whatever is centred is put on at once and saved; an
// item not owned can be looked at but is stored as none. Each carousel has eight recycled cells.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/PageView.h"
#include "game/collection/Collection.h"
#include "game/config/SkinSetting.h"

namespace Tarvo {

class SkinSettingDisplay;

class CustomizeController final : public engine::Component {
public:
    static constexpr int kCells = 8;

    // Builders of one cell (a CollectionCell with a CosmeticSettingDisplay on the same node) and
    // of one empty page holder, under the given parent.
    std::function<engine::GameObject&(engine::GameObject&)> m_templateCell;
    std::function<engine::GameObject&(engine::GameObject&)> m_templateCellHolder;
    engine::Ref<engine::UIRect> m_rootHats;
    engine::Ref<engine::UIRect> m_rootGlasses;
    engine::Ref<engine::UIPageView> m_pageViewHats;
    engine::Ref<engine::UIPageView> m_pageViewGlasses;
    engine::Ref<SkinSettingDisplay> m_skinSettingDisplay;
    engine::Ref<engine::GameObject> m_coatButton;  // shown for a dog with stripe variants

    void InitData();
    void UpdateSelection();
    void AddCells();
    void UpdateCurrent(int p_newIndexHat, int p_newIndexGlasses);
    CollectionCell* GetUnusedCell(bool p_hat);
    // The coat button: the next stripe variant of the dog, saved and worn at once.
    void CycleStripping();

    [[nodiscard]] int IndexHat() const { return _indexHat; }
    [[nodiscard]] int IndexGlasses() const { return _indexGlasses; }
    [[nodiscard]] bool Placed() const { return _init; }
    [[nodiscard]] const std::vector<const CosmeticSetting*>& Hats() const { return _listHats; }
    [[nodiscard]] const std::vector<const CosmeticSetting*>& Glasses() const { return _listGlasses; }
    [[nodiscard]] const std::vector<engine::Ref<CollectionCell>>& Cells(bool p_hat) const {
        return p_hat ? _cellsHats : _cellsGlasses;
    }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Recycle(bool p_hat, int p_index);
    std::vector<engine::Ref<CollectionCell>> _cellsHats;
    std::vector<engine::Ref<CollectionCell>> _cellsGlasses;
    int _indexHat = 0;
    int _indexGlasses = 0;
    bool _init = false;
    bool _built = false;
    std::vector<const CosmeticSetting*> _listHats;
    std::vector<const CosmeticSetting*> _listGlasses;
};

}  // namespace Tarvo
