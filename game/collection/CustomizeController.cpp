/*
 * Runs two page strips, hats and glasses, in which page 0 means wearing nothing and page k shows
 * item k - 1 of a list sorted with owned items first. Enabling the screen rebuilds the lists and
 * turns the worn items into page numbers, and the next update centres the strips there. From then
 * on a change of the centred page drives everything: it sets what the selected skin wears, moves a
 * small pool of cells to the pages around the centre and refreshes the displayed dog.
 */
#include "game/collection/CustomizeController.h"

#include "engine/core/World.h"
#include "game/collection/Previews.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {
namespace {

// Owned items go to the front, with catalogue order kept inside both groups: for A, B, C, D with B
// and D owned, the list is B, D, A, C. The list points into the catalogue, so the catalogue's
// vector must not reallocate while the list is in use.
void Fill(std::vector<const CosmeticSetting*>& p_list, const std::vector<CosmeticSetting>& p_catalogue,
          bool p_isHat) {
    p_list.clear();
    size_t owned = 0;
    for (const CosmeticSetting& item : p_catalogue) {
        if (RewardSystem::HasCosmetic(item.m_id, p_isHat))
            p_list.insert(p_list.begin() + static_cast<std::ptrdiff_t>(owned++), &item);
        else
            p_list.push_back(&item);
    }
}

}  // namespace

void CustomizeController::OnEnable() {
    // Opening the screen is seeing what is new: the home screen's badge goes.
    Game::User().m_newCosmetic = false;
    // The order matters: UpdateSelection looks up page numbers in the lists, and a newly owned
    // item shifts the pages when they are refilled.
    InitData();
    UpdateSelection();
    _init = false;
    if (_built) {
        if (engine::UIRect* r = m_rootHats.Get()) r->gameObject().SetActive(false);
        if (engine::UIRect* r = m_rootGlasses.Get()) r->gameObject().SetActive(false);
    }
}

void CustomizeController::Start() {
    // The page count comes from the list sizes, so InitData must have run. Later refills keep the
    // count, because Fill lists each catalogue item once whether owned or not.
    AddCells();
    _built = true;
    // Hidden until the first frame has centred them, so nothing jumps into place.
    if (engine::UIRect* r = m_rootHats.Get()) r->gameObject().SetActive(false);
    if (engine::UIRect* r = m_rootGlasses.Get()) r->gameObject().SetActive(false);
}

// Clearing _init makes the first update after reopening centre the strips again, without the
// scroll sound or vibration.
void CustomizeController::OnDisable() {
    _init = false;
    if (engine::UIRect* r = m_rootHats.Get()) r->gameObject().SetActive(false);
    if (engine::UIRect* r = m_rootGlasses.Get()) r->gameObject().SetActive(false);
}

void CustomizeController::InitData() {
    const GameData& data = Game::Data();
    Fill(_listGlasses, data.m_glasses, false);
    Fill(_listHats, data.m_hats, true);
}

// With no selected skin the page indexes keep their previous values.
void CustomizeController::UpdateSelection() {
    UserData& user = Game::User();
    const SkinSetting* skin = user.SkinSelected();
    if (!skin) return;
    const GameData& data = Game::Data();
    // A stored id past the catalogue (a later version's file) centres "none".
    _indexHat = CosmeticPage(_listHats, user.HatSelected(*skin), data.m_hats.size());
    _indexGlasses = CosmeticPage(_listGlasses, user.GlassesSelected(*skin), data.m_glasses.size());
    if (SkinSettingDisplay* display = m_skinSettingDisplay.Get()) display->SetSetting(skin);
    if (engine::GameObject* coat = m_coatButton.Get()) coat->SetActive(!skin->m_stripping.empty());
}

void CustomizeController::AddCells() {
    if (!m_templateCell || !m_templateCellHolder) return;
    auto build = [&](engine::UIRect* p_root, engine::UIPageView* p_view, size_t p_items,
                     std::vector<engine::Ref<CollectionCell>>& p_cells) {
        p_cells.clear();
        if (!p_root || !p_view) return;
        // One page more than there are items, for the "none" page at the front.
        for (size_t i = 0; i < p_items + 1; ++i) p_view->AddPage(m_templateCellHolder(p_root->gameObject()));
        const auto& holders = p_root->transform().Children();
        for (int i = 0; i < kCells && i < static_cast<int>(holders.size()); ++i) {
            engine::GameObject& go = m_templateCell(holders[static_cast<size_t>(i)]->gameObject());
            auto* cell = go.GetComponent<CollectionCell>();
            if (!cell) continue;
            // Cell i starts on page i. Recycle later relies on m_index matching the page that
            // holds the cell.
            cell->m_index = i;
            p_cells.emplace_back(cell);
        }
        p_view->Refresh();
        for (auto& ref : p_cells)
            if (CollectionCell* cell = ref.Get()) cell->SetPosRef(p_view->PositionOfPage(cell->m_index));
    };
    build(m_rootHats.Get(), m_pageViewHats.Get(), _listHats.size(), _cellsHats);
    build(m_rootGlasses.Get(), m_pageViewGlasses.Get(), _listGlasses.size(), _cellsGlasses);
}

void CustomizeController::Update() {
    engine::UIPageView* hats = m_pageViewHats.Get();
    engine::UIPageView* glasses = m_pageViewGlasses.Get();
    if (!hats || !glasses) return;
    if (!_init) {
        _init = true;
        hats->GoToPage(_indexHat);
        glasses->GoToPage(_indexGlasses);
        // Reads the pages back from the views, so the comparison in later frames starts from what
        // they report.
        UpdateCurrent(hats->CurrentPage(), glasses->CurrentPage());
        if (engine::UIRect* r = m_rootHats.Get()) r->gameObject().SetActive(true);
        if (engine::UIRect* r = m_rootGlasses.Get()) r->gameObject().SetActive(true);
    } else if (_indexHat != hats->CurrentPage() || _indexGlasses != glasses->CurrentPage()) {
        // A step in either strip updates both, with one vibration and one sound even if both moved
        // in the same frame.
        UpdateCurrent(hats->CurrentPage(), glasses->CurrentPage());
        VibrationSystem::Vibrate(UIFeedbackType::ImpactLight);
        AudioSystem::PlaySFX("UIScrollStep");
    }
    if (engine::UIRect* r = m_rootHats.Get())
        for (auto& ref : _cellsHats)
            if (CollectionCell* cell = ref.Get()) cell->SetPosRef(r->m_anchoredPosition.x);
    if (engine::UIRect* r = m_rootGlasses.Get())
        for (auto& ref : _cellsGlasses)
            if (CollectionCell* cell = ref.Get()) cell->SetPosRef(r->m_anchoredPosition.x);
}

void CustomizeController::UpdateCurrent(int p_newIndexHat, int p_newIndexGlasses) {
    _indexHat = p_newIndexHat;
    _indexGlasses = p_newIndexGlasses;
    auto idAt = [](const std::vector<const CosmeticSetting*>& p_list, int p_page) {
        // Page 3 gives the item at position 2; page 0 or a page past the end gives id 0, nothing
        // worn.
        return p_page >= 1 && p_page <= static_cast<int>(p_list.size())
                   ? p_list[static_cast<size_t>(p_page - 1)]->m_id
                   : 0;
    };
    const int hatId = idAt(_listHats, p_newIndexHat);
    const int glassesId = idAt(_listGlasses, p_newIndexGlasses);
    UserData& user = Game::User();
    if (const SkinSetting* skin = user.SkinSelected()) {
        // Browsed but not owned: worn as nothing.
        user.SelectHat(*skin, RewardSystem::HasCosmetic(hatId, true) ? hatId : 0);
        user.SelectGlasses(*skin, RewardSystem::HasCosmetic(glassesId, false) ? glassesId : 0);
    }
    Recycle(true, _indexHat);
    Recycle(false, _indexGlasses);
    if (SkinSettingDisplay* display = m_skinSettingDisplay.Get()) display->UpdateCosmetic();
}

// Keeps cells on the eight pages from p_index - 4 to p_index + 3, cut off at the ends of the
// strip. Going from page 10 to 11 moves the window from 6..13 to 7..14, so the cell on page 6
// becomes free and can move to page 14.
void CustomizeController::Recycle(bool p_hat, int p_index) {
    std::vector<engine::Ref<CollectionCell>>& cells = p_hat ? _cellsHats : _cellsGlasses;
    engine::UIRect* root = (p_hat ? m_rootHats : m_rootGlasses).Get();
    const std::vector<const CosmeticSetting*>& list = p_hat ? _listHats : _listGlasses;
    if (!root) return;
    // Flags are set for the whole pool before any cell moves; otherwise the loop below could find
    // no free cell for a page entering the window.
    for (auto& ref : cells)
        if (CollectionCell* cell = ref.Get())
            cell->m_unused = !(cell->m_index >= p_index - 4 && cell->m_index < p_index + 4);
    const auto& holders = root->transform().Children();
    for (int k = p_index - 4; k <= p_index + 3; ++k) {
        if (k < 0 || k >= static_cast<int>(holders.size())) continue;
        engine::GameObject& holder = holders[static_cast<size_t>(k)]->gameObject();
        const CosmeticSetting* setting =
            k >= 1 && k <= static_cast<int>(list.size()) ? list[static_cast<size_t>(k - 1)] : nullptr;
        CollectionCell* cell = CellIn(holder);
        if (!cell) {
            cell = GetUnusedCell(p_hat);
            if (!cell) continue;
            cell->transform().SetParent(&holder.transform(), false);
            if (auto* rect = cell->GetComponent<engine::UIRect>()) rect->m_anchoredPosition = {};
        }
        // Done for cells already in place too, since a refilled list may put another item on the
        // same page.
        cell->m_index = k;
        if (auto* display = cell->GetComponent<CosmeticSettingDisplay>()) display->SetSetting(setting, p_hat);
    }
}

// Returns null when no cell is free, and Recycle then leaves that page without one.
CollectionCell* CustomizeController::GetUnusedCell(bool p_hat) {
    for (auto& ref : p_hat ? _cellsHats : _cellsGlasses)
        if (CollectionCell* cell = ref.Get(); cell && cell->m_unused) {
            // Claimed at once, so the same pass cannot hand this cell to a second page.
            cell->m_unused = false;
            return cell;
        }
    return nullptr;
}

void CustomizeController::CycleStripping() {
    UserData& user = Game::User();
    const SkinSetting* skin = user.SkinSelected();
    if (!skin) return;
    user.CycleStripping(*skin);
    // The change is made and saved before the event goes out, so its receivers find the new coat
    // in the user data.
    Game::SaveUser();
    NotificationSystem::Publish(CustomizeEvent(skin->m_id));
}

}  // namespace Tarvo
