// Reads the annotated hex fixtures of tests/data/consent (notation in the README there): hex byte
// pairs, "quoted text" taken byte for byte, and # comments to the end of the line.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace Tarvo::fixtures {

inline std::string ConsentFixturePath(const std::string& p_name) {
    return std::string(SNOUT_TEST_DATA_DIR) + "/consent/" + p_name;
}

inline std::string HexFixture(const std::string& p_name) {
    std::ifstream in(ConsentFixturePath(p_name));
    EXPECT_TRUE(in) << "missing fixture " << p_name;
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::string bytes;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '"') {
            const size_t end = s.find('"', i + 1);
            EXPECT_NE(end, std::string::npos) << p_name << ": unterminated text";
            if (end == std::string::npos) return bytes;
            bytes += s.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            EXPECT_TRUE(i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(c)) &&
                        std::isxdigit(static_cast<unsigned char>(s[i + 1])))
                << p_name << ": not a hex byte at character " << i;
            bytes += static_cast<char>(std::stoi(s.substr(i, 2), nullptr, 16));
            i += 2;
        }
    }
    return bytes;
}

}  // namespace Tarvo::fixtures
