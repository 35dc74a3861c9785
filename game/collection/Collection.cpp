/*
 * Drives a paged carousel of dogs and writes the centred one into the user data as the selection.
 * The first Update with its references set builds the pages; later ones compare the page view's
 * current page with _index and call UpdateCurrent on a change, which selects the dog, refreshes
 * the labels and buttons and moves free cells to the pages near the centre. A locked dog may be
 * selected while the screen is open, so OnDisable restores an owned one before saving. Unlocking
 * by video spans two steps: UnlockWatchAd records the request and HandleEvent settles it.
 */
#include "game/collection/Collection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/collection/Previews.h"
#include "game/localisation/LanguageManager.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/presentation/AudioSystem.h"
#include "game/presentation/VibrationSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/AdSystem.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {
namespace {

// The clamp keeps a cell at its smallest scale and full offset however far it is beyond t = 1.
float Lerp(float p_a, float p_b, float p_t) {
    return p_a + (p_b - p_a) * std::clamp(p_t, 0.0f, 1.0f);
}

void Show(engine::GameObject* p_go, bool p_show) {
    if (p_go && p_go->ActiveSelf() != p_show) p_go->SetActive(p_show);
}

}  // namespace

// --- CollectionCell ---

void CollectionCell::SetPosRef(float p_posRef) {
    _posRef = p_posRef;
    UpdateScale();
}

void CollectionCell::UpdateScale() {
    engine::UIRect* root = m_root.Get();
    engine::Transform* holder = transform().Parent();
    if (!root || !holder) return;
    const auto* holderRect = holder->gameObject().GetComponent<engine::UIRect>();
    const float hx = holderRect ? holderRect->m_anchoredPosition.x : 0;
    const float w = m_cellWidth, s = m_maxScaleDown;
    // The distance from the centre of the view, in widths of a shrunk cell.
    const float t = s * w > 0 ? std::fabs(_posRef + hx) / (s * w) : 1;
    _scale = Lerp(1, s, t);
    root->m_scale = _scale;
    // It slides outwards by up to half the width it lost, in whole pixels.
    int o = static_cast<int>(w - s * w) / 2;
    if (hx + _posRef < 0) o = -o;
    _offset = Lerp(0, static_cast<float>(o), t);
    root->m_anchoredPosition.x = _offset;
}

CollectionCell* CellIn(engine::GameObject& p_holder) {
    const auto& children = p_holder.transform().Children();
    if (children.empty()) return nullptr;
    engine::GameObject& first = children.front()->gameObject();
    if (auto* cell = first.GetComponent<CollectionCell>()) return cell;
    return first.GetComponentInChildren<CollectionCell>();
}

// --- Collection ---

void Collection::Awake() {
    _cells.clear();
    // The list must be sorted first, because _index is a position in it and not a skin id. A
    // selected id that is not found leaves page 0.
    UpdateSkinList();
    UserData& user = Game::User();
    _index = 0;
    for (size_t i = 0; i < _listSkins.size(); ++i)
        if (_listSkins[i]->m_id == user.m_skinSelected) _index = static_cast<int>(i);
    NotificationSystem::Subscribe(this);
}

// Owned dogs are inserted after the owned ones before them, so both groups keep catalogue order:
// 1, 2, 3, 4 with 1 and 3 owned becomes 1, 3, 2, 4. The entries point into Game::Data().m_skins,
// which must stay in place while the list is used.
void Collection::UpdateSkinList() {
    _listSkins.clear();
    size_t owned = 0;
    for (const SkinSetting& skin : Game::Data().m_skins) {
        if (RewardSystem::HasSkin(skin.m_id))
            _listSkins.insert(_listSkins.begin() + static_cast<std::ptrdiff_t>(owned++), &skin);
        else
            _listSkins.push_back(&skin);
    }
}

void Collection::OnEnable() {
    UserData& user = Game::User();
    const SkinSetting* selected = user.SkinSelected();
    _lastOwned = selected ? selected->m_id : 1;
    // Read before UpdateCurrent below, which overwrites m_skinSelected with the centred dog.
    _selectedAtShow = user.m_skinSelected;
    if (_init)
        if (engine::UIPageView* view = m_pageView.Get()) UpdateCurrent(view->CurrentPage());
}

void Collection::OnDisable() {
    // Leaving with a locked dog centred keeps the last dog the player owns.
    UserData& user = Game::User();
    // Opening on owned dog 3 and closing on locked dog 7 restores 3 and saves nothing; passing
    // owned dog 5 on the way keeps 5 and saves it. The restore has to precede the comparison
    // below.
    if (!RewardSystem::HasSkin(user.m_skinSelected) && _lastOwned != 0) {
        user.m_skinSelected = _lastOwned;
        NotificationSystem::Publish(SkinSelectionEvent(user.SkinSelected()));
    }
    if (user.m_skinSelected != _selectedAtShow) Game::SaveUser();
}

void Collection::Update() {
    engine::UIPageView* view = m_pageView.Get();
    if (!m_root || !view) return;
    // Building waits for Update because the screen's builder adds this component first and sets
    // its references and templates afterwards.
    if (!_init) {
        _init = true;
        UpdateDisplay();
        view->GoToPage(_index);
        // _index already holds the starting page, so the change test below cannot be relied on to
        // fill the labels; calling directly also opens without a tick or sound.
        UpdateCurrent(_index);
    } else if (_index != view->CurrentPage()) {
        UpdateCurrent(view->CurrentPage());
        // However many pages went by this frame: one tick, one sound.
        VibrationSystem::Vibrate(UIFeedbackType::ImpactLight);
        AudioSystem::PlaySFX("UIScrollStep");
    }
    const float content = m_root->m_anchoredPosition.x;
    for (auto& ref : _cells)
        if (CollectionCell* cell = ref.Get()) cell->SetPosRef(content);
    // Polled each frame, since a video can become ready while the same dog stays centred.
    const bool ready = AdSystem::IsReadyAdVideo() && !AdSystem::Watching();
    if (engine::UIButton* watch = m_watchButton.Get()) watch->m_interactable = ready;
    Show(m_noVideo.Get(), !ready);
}

void Collection::UpdateDisplay() {
    engine::UIRect* root = m_root.Get();
    engine::UIPageView* view = m_pageView.Get();
    if (!root || !view || !m_templateCell || !m_templateCellHolder) return;
    // One holder per skin, added in list order, so that child k of the content matches
    // _listSkins[k].
    for (size_t i = 0; i < _listSkins.size(); ++i) {
        engine::GameObject& holder = m_templateCellHolder(root->gameObject());
        view->AddPage(holder);
    }
    const auto& holders = root->transform().Children();
    // A catalogue shorter than kCells gets just one cell per page. The cells start on the first
    // pages and UpdateCurrent moves them to where the carousel opens.
    for (int i = 0; i < kCells && i < static_cast<int>(holders.size()); ++i) {
        engine::GameObject& go = m_templateCell(holders[static_cast<size_t>(i)]->gameObject());
        auto* cell = go.GetComponent<CollectionCell>();
        if (!cell) continue;
        cell->m_index = i;
        _cells.emplace_back(cell);
    }
    view->Refresh();
    for (auto& ref : _cells)
        if (CollectionCell* cell = ref.Get()) cell->SetPosRef(view->PositionOfPage(cell->m_index));
}

// Also serves as a refresh for an unchanged index, as after a grant or on reopening. The selection
// is written even for a locked dog and is not saved here.
void Collection::UpdateCurrent(int p_newIndex) {
    engine::UIRect* root = m_root.Get();
    if (!root || p_newIndex < 0 || p_newIndex >= static_cast<int>(_listSkins.size())) return;
    _index = p_newIndex;
    const SkinSetting& skin = *_listSkins[static_cast<size_t>(p_newIndex)];
    UserData& user = Game::User();
    user.m_skinSelected = skin.m_id;
    NotificationSystem::Publish(SkinSelectionEvent(&skin));
    const bool owned = RewardSystem::HasSkin(skin.m_id);
    if (owned) _lastOwned = skin.m_id;
    if (engine::UILabel* name = m_name.Get())
        name->m_text = owned ? user.Name(skin) : LanguageManager::GetStringForKey(keys::kCollectionUnknown);
    Show(m_playButton.Get(), owned);
    Show(m_customizeButton.Get(), owned);
    Show(m_coatButton.Get(), owned && !skin.m_stripping.empty());
    Show(m_locked.Get(), !owned && skin.m_unlockMode != UnlockMode::WatchAd);
    Show(m_lockedWatchAd.Get(), !owned && skin.m_unlockMode == UnlockMode::WatchAd);
    if (engine::UILabel* locked = m_lockedText.Get()) {
        locked->m_text = LanguageManager::GetStringForKey(skin.LockedTextKey());
        Show(&locked->gameObject(), !owned);
    }
    if (engine::UIImage* background = m_background.Get()) {
        // The background keeps its own opacity and takes just the hue from the skin.
        const float a = background->m_color.a;
        background->m_color = skin.m_color;
        background->m_color.a = a;
    }

    // The four pages around the centre (two before it, the centre and one after) hold the cells.
    for (auto& ref : _cells)
        if (CollectionCell* cell = ref.Get())
            cell->m_unused = !(cell->m_index >= p_newIndex - 2 && cell->m_index < p_newIndex + 2);
    const auto& holders = root->transform().Children();
    // At index 5 the window is pages 3 to 6; stepping to 6 frees the cell of page 3 for page 7. At
    // the ends, pages outside the list are skipped.
    for (int k = _index - 2; k <= _index + 1; ++k) {
        if (k < 0 || k >= static_cast<int>(holders.size())) continue;
        engine::GameObject& holder = holders[static_cast<size_t>(k)]->gameObject();
        CollectionCell* cell = CellIn(holder);
        if (!cell) {
            cell = GetUnusedCell();
            if (!cell) continue;
            cell->transform().SetParent(&holder.transform(), false);
            if (auto* rect = cell->GetComponent<engine::UIRect>()) rect->m_anchoredPosition = {};
        }
        // The index must follow the holder, as the test for unused cells above relies on it.
        cell->m_index = k;
        // Cells that did not move are set again too, which updates their look after an unlock.
        if (auto* display = cell->GetComponent<SkinSettingDisplay>())
            display->SetSetting(_listSkins[static_cast<size_t>(k)]);
    }
}

CollectionCell* Collection::GetUnusedCell() {
    for (auto& ref : _cells)
        if (CollectionCell* cell = ref.Get(); cell && cell->m_unused) {
            // Claimed at once, so the next empty page in the same pass gets a different cell.
            cell->m_unused = false;
            return cell;
        }
    return nullptr;
}

void Collection::UnlockWatchAd() {
    if (!AdSystem::IsReadyAdVideo() || AdSystem::Watching()) return;
    if (_index < 0 || _index >= static_cast<int>(_listSkins.size())) return;
    // The dog asked for is the one granted, wherever the carousel is when the video ends.
    _requestedSkin = _listSkins[static_cast<size_t>(_index)]->m_id;
    // Passing this marks the request as the collection's own; HandleEvent compares it with the
    // event's sender.
    AdSystem::DisplayAdVideo(this);
}

void Collection::HandleEvent(const VideoAdCompleteEvent& p_event) {
    if (p_event.m_sender != this) return;
    const int requested = _requestedSkin;
    // Cleared before the checks, so an unfinished video leaves no request behind and a repeated
    // event grants nothing.
    _requestedSkin = 0;
    if (!p_event.m_complete || requested == 0) return;
    const SkinSetting* skin = Game::Data().FindSkin(requested);
    if (!skin || skin->m_unlockMode != UnlockMode::WatchAd) return;
    RewardSystem::AddSkin(skin, "video");
    // The grant selected the dog; the carousel keeps showing what it shows, with fresh labels.
    if (_init) UpdateCurrent(_index);
}

void Collection::CycleStripping() {
    if (_index < 0 || _index >= static_cast<int>(_listSkins.size())) return;
    const SkinSetting& skin = *_listSkins[static_cast<size_t>(_index)];
    if (!RewardSystem::HasSkin(skin.m_id)) return;
    UserData& user = Game::User();
    user.CycleStripping(skin);
    // A coat is saved at once, unlike the selected dog, which waits for OnDisable.
    Game::SaveUser();
    // The cell's preview and the dog in the arena both wear the new coat.
    NotificationSystem::Publish(CustomizeEvent(skin.m_id));
    if (engine::UIRect* root = m_root.Get()) {
        const auto& holders = root->transform().Children();
        if (_index < static_cast<int>(holders.size()))
            if (CollectionCell* cell = CellIn(holders[static_cast<size_t>(_index)]->gameObject()))
                if (auto* display = cell->GetComponent<SkinSettingDisplay>()) display->UpdateCosmetic();
    }
}

}  // namespace Tarvo
