#include "game/progression/UserData.h"

#include <algorithm>
#include <climits>

#include "game/config/GameData.h"
#include "game/core/Events.h"
#include "game/privacy/AnalyticsSystem.h"
#include "game/progression/Game.h"

namespace Tarvo {

void UserData::AddXP(int p_xp) {
    // Saturate rather than overflow on absurd gains.
    long long total = static_cast<long long>(m_xp) + p_xp;
    m_xp = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    // m_xp holds progress within the current level, so each step pays the next level's cost and
    // keeps the rest. With costs of 100 for level 2 and 150 for level 3, 270 XP at level 1 ends at
    // level 3 with 20 over and two gifts, if the cap allows.
    while (m_level < GameData::LevelMax && m_xp >= GameData::GetXpForLevel(m_level + 1)) {
        m_xp -= GameData::GetXpForLevel(m_level + 1);
        // Named after the level being left.
        AnalyticsSystem::NewDesignEvent("Player Level:" + std::to_string(m_level));
        ++m_level;
        ++m_giftStack;
    }
    if (m_level >= GameData::LevelMax) m_xp = 0;
}

SkinCustom& UserData::Custom(const SkinSetting& p_skin) {
    for (SkinCustom& c : m_customs)
        if (c.m_skinId == p_skin.m_id) return c;
    // Growing the vector can move its elements, so a reference returned earlier must not be used
    // after a call for another skin.
    SkinCustom& c = m_customs.emplace_back();
    c.m_skinId = p_skin.m_id;
    c.m_name = p_skin.m_defaultName;
    return c;
}

std::string UserData::Name(const SkinSetting& p_skin) {
    SkinCustom& c = Custom(p_skin);
    if (c.m_name.empty()) c.m_name = p_skin.m_defaultName;
    return c.m_name;
}

void UserData::SetName(const SkinSetting& p_skin, const std::string& p_name) {
    Custom(p_skin).m_name = p_name;
    Game::SaveUser();
}

int UserData::GlassesSelected(const SkinSetting& p_skin) {
    return Custom(p_skin).m_glassId;
}
int UserData::HatSelected(const SkinSetting& p_skin) {
    return Custom(p_skin).m_hatId;
}
int UserData::StrippingSelected(const SkinSetting& p_skin) {
    return Custom(p_skin).m_strippingIndex;
}

void UserData::CycleStripping(const SkinSetting& p_skin) {
    SkinCustom& c = Custom(p_skin);
    // Coat 0 is the skin's own texture, then one per stripe entry.
    // A damaged index read from the file (negative, huge) still lands on a real coat.
    const long long coats = static_cast<long long>(p_skin.m_stripping.size()) + 1;
    // The 1LL keeps INT_MAX from overflowing, and adding coats lifts a negative remainder. With
    // three stripes, 3 wraps to 0, while -4 gives -3 and then 1.
    c.m_strippingIndex = static_cast<int>(((c.m_strippingIndex + 1LL) % coats + coats) % coats);
}

void UserData::SelectHat(const SkinSetting& p_skin, int p_hatId) {
    Custom(p_skin).m_hatId = p_hatId;
    NotificationSystem::Publish(CustomizeEvent(p_skin.m_id));
    Game::SaveUser();
}

void UserData::SelectGlasses(const SkinSetting& p_skin, int p_glassesId) {
    Custom(p_skin).m_glassId = p_glassesId;
    NotificationSystem::Publish(CustomizeEvent(p_skin.m_id));
    Game::SaveUser();
}

const SkinSetting* UserData::SkinSelected() {
    if (m_skinSelected <= 0) m_skinSelected = 1;
    const GameData& data = Game::Data();
    if (const SkinSetting* s = data.FindSkin(m_skinSelected)) return s;
    // A skin dropped from the catalogue since the save falls back to the starter skin.
    m_skinSelected = 1;
    return data.FindSkin(1);
}

int UserData::RewardAvailable() const {
    // What a gift could still hold: the draw's own candidates. A dog unlocked by a video, or an
    // owned id no longer in the catalogue, is never drawn and so must not hide one that can be.
    const GameData& data = Game::Data();
    auto owns = [](const std::vector<int>& p_list, int p_id) {
        return std::find(p_list.begin(), p_list.end(), p_id) != p_list.end();
    };
    int left = 0;
    for (const SkinSetting& s : data.m_skins)
        left += s.m_unlockMode == UnlockMode::Gift && !owns(m_skins, s.m_id);
    for (const CosmeticSetting& h : data.m_hats) left += !owns(m_hats, h.m_id);
    for (const CosmeticSetting& g : data.m_glasses) left += !owns(m_glasses, g.m_id);
    return left;
}

}  // namespace Tarvo
