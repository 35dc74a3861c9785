// Fuzzes the opponent-names reader with any text a file "names.txt" can hold. Every line is one
// entry ("#" lines open groups), no entry keeps a line break, group numbers never go down, and
// what is read comes out of the opponents file's writer as JSON that reads back to the same names
// (for text that is valid UTF-8; anything else is replaced on writing).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/config/GameData.h"
#include "game/config/GameDataLoader.h"

using Tarvo::fuzz::Check;

namespace {
bool ValidUtf8(const std::string& p_s) {
    try {
        (void)nlohmann::json(p_s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    const std::string text(reinterpret_cast<const char*>(p_data), p_size);
    Tarvo::OpponentData names;
    names.UpdateListFromText(text);
    int group = 0;
    bool allValid = true;
    for (const auto& o : names.m_opponents) {
        Check(o.m_name.find('\n') == std::string::npos);
        Check(o.m_countryId >= group);
        group = o.m_countryId;
        allValid = allValid && ValidUtf8(o.m_name);
    }
    if (!allValid) return 0;
    const nlohmann::json back = nlohmann::json::parse(Tarvo::OpponentDataToJson(names));
    const auto& list = back.at("m_opponents");
    Check(list.size() == names.m_opponents.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Check(list[i].at("m_name").get<std::string>() == names.m_opponents[i].m_name);
        Check(list[i].at("m_countryId").get<int>() == names.m_opponents[i].m_countryId);
    }
    return 0;
}
