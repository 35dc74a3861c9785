// Authoring tool: rebuilds the opponent name pool from the names text file and rewrites the
// opponents settings file. The game never runs this; designers do after editing the names.
//
//   opponent_names [NAMES_TXT [OPPONENTS_JSON]]
//
// Both default to the files under the project's asset folder.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/config/GameData.h"
#include "game/config/GameDataLoader.h"

namespace {

// Temp file beside the target, then rename: a failed write never leaves half a file behind.
bool WriteAtomically(const std::string& p_path, const std::string& p_text) {
    const std::string temp = p_path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !(out << p_text) || !out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, p_path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::printf("usage: opponent_names [NAMES_TXT [OPPONENTS_JSON]]\n");
        return argc > 3 ? 2 : 0;
    }
    const std::string assets = SNOUT_ASSET_DIR;
    const std::string namesPath = argc > 1 ? argv[1] : assets + "/" + Tarvo::ConfigFiles::kNamesText;
    const std::string jsonPath = argc > 2 ? argv[2] : assets + "/" + Tarvo::ConfigFiles::kOpponents;

    Tarvo::OpponentData data;
    if (!data.UpdateList(namesPath)) {
        std::fprintf(stderr, "opponent_names: %s: cannot be read; %s left as it was\n", namesPath.c_str(),
                     jsonPath.c_str());
        return 1;
    }
    if (data.m_opponents.empty()) {
        // The game needs at least one name; an empty pool would be replaced by the built-in one.
        std::fprintf(stderr, "opponent_names: %s: holds no names; %s left as it was\n", namesPath.c_str(),
                     jsonPath.c_str());
        return 1;
    }
    int empty = 0, groups = 0;
    for (const auto& o : data.m_opponents) {
        empty += o.m_name.empty() ? 1 : 0;
        groups = std::max(groups, o.m_countryId);
    }
    if (empty > 0)
        std::fprintf(stderr, "opponent_names: warning: %d empty line(s) became nameless opponents\n", empty);

    if (!WriteAtomically(jsonPath, Tarvo::OpponentDataToJson(data))) {
        std::fprintf(stderr, "opponent_names: %s: cannot be written\n", jsonPath.c_str());
        return 1;
    }
    std::printf("opponent_names: %zu names in %d groups written to %s\n", data.m_opponents.size(), groups,
                jsonPath.c_str());
    return 0;
}
