#include "game/config/GameData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace Tarvo {

int GameData::GetXpForLevel(int p_level) {
    if (p_level < 3) return 5;
    if (p_level <= 5) return 10;
    return std::min(50, 10 + 10 * (p_level / 5));
}

const SkinSetting* GameData::FindSkin(int p_id) const {
    for (const auto& s : m_skins)
        if (s.m_id == p_id) return &s;
    return nullptr;
}

const CosmeticSetting* GameData::CosmeticAt(bool p_isHat, int p_id) const {
    const auto& list = p_isHat ? m_hats : m_glasses;
    if (p_id <= 0 || p_id > static_cast<int>(list.size())) return nullptr;
    return &list[p_id - 1];
}

void OpponentData::UpdateListFromText(const std::string& p_text) {
    m_opponents.clear();
    // Some editors start a UTF-8 file with a byte-order mark; it is not part of the first name.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::istringstream in(p_text.rfind(kBom, 0) == 0 ? p_text.substr(kBom.size()) : p_text);
    std::string line;
    int group = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') {
            ++group;
            continue;
        }
        m_opponents.push_back({group, line});
    }
}

bool OpponentData::UpdateList(const std::string& p_path) {
    // A directory opens as a stream on some systems and then reads as empty: it must not wipe the list.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p_path, ec)) return false;
    std::ifstream f(p_path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    if (f.bad()) return false;
    UpdateListFromText(ss.str());
    return true;
}

}  // namespace Tarvo
