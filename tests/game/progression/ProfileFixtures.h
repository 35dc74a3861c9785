// The profile fixtures under tests/data/profile and the key they were made with.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace Tarvo::profile_fixtures {

inline const std::string kProfileDataDir = std::string(SNOUT_TEST_DATA_DIR) + "/profile";

inline std::string ReadFile(const std::string& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Read from the fixture setting directly, so an environment override cannot change what the
// fixtures were made with.
inline std::string TestKey() {
    return nlohmann::json::parse(ReadFile(kProfileDataDir + "/crypto.json")).at("m_keyLocal");
}

}  // namespace Tarvo::profile_fixtures
