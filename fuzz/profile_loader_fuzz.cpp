// Fuzzes the profile loader from the save file's text down to the JSON reader. The first input
// byte picks the layer the rest enters at, so every layer is reached without having to guess a
// valid cipher text:
//   0: the rest is the file's content (Base64 -> AES -> UTF-16LE -> JSON)
//   1: the rest is the deciphered payload (UTF-16LE -> JSON), enciphered here first
//   2: the rest is the JSON text (UTF-8), enciphered here first
// Whatever loads must survive a save and load unchanged; anything else is a finding. JSON that the
// library reads is refused for its nesting exactly when it nests deeper than the reader's bound, as
// the library itself counts the depth (brackets inside strings do not count).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/ProfileFile.h"

using Tarvo::fuzz::Check;

namespace {

using namespace Tarvo;

// The tests' key, so the fixtures' files make valid seeds.
const CryptoSystem& Crypto() {
    static CryptoSystem* crypto = [] {
        engine::log::SetEchoToStderr(false);
        std::ifstream in(SNOUT_FUZZ_KEY_FILE);
        auto* c = new CryptoSystem(nlohmann::json::parse(in).at("m_keyLocal").get<std::string>());
        if (!c->HasValidKey()) std::abort();
        return c;
    }();
    return *crypto;
}

void LoadAndRoundTrip(std::string_view p_content) {
    ProfileFile::ReadResult first = ProfileFile::Parse(p_content, Crypto());
    if (!first.Ok()) {
        Check(first.user == UserData{});
        return;
    }
    CodecResult saved = ProfileFile::Serialize(first.user, Crypto());
    Check(saved.Ok());
    ProfileFile::ReadResult second = ProfileFile::Parse(saved.value, Crypto());
    Check(second.Ok() && second.skipped.empty());
    Check(second.user == first.user);
}

// How deep arrays and objects nest in p_json as the JSON library sees it, or -1 when it cannot
// read it.
int LibraryDepth(std::string_view p_json) {
    using Json = nlohmann::json;
    int deepest = 0;
    try {
        (void)Json::parse(p_json, [&](int p_depth, Json::parse_event_t p_event, Json&) {
            if (p_event == Json::parse_event_t::object_start || p_event == Json::parse_event_t::array_start)
                deepest = std::max(deepest, p_depth + 1);
            return true;
        });
    } catch (const Json::exception&) {
        return -1;
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    if (p_size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(p_data) + 1, p_size - 1);
    switch (p_data[0] % 3) {
        case 0:
            LoadAndRoundTrip(rest);
            break;
        case 1: {
            CodecResult cipher = Crypto().EncryptionBytes(rest);
            Check(cipher.Ok());
            LoadAndRoundTrip(CryptoSystem::Base64Encode(cipher.value));
            break;
        }
        case 2: {
            CodecResult content = Crypto().Encryption(rest);
            if (content.Ok()) LoadAndRoundTrip(content.value);
            ProfileFile::ReadResult direct = ProfileFile::FromJson(rest);
            if (content.Ok()) Check(direct.Ok() == ProfileFile::Parse(content.value, Crypto()).Ok());
            if (const int depth = LibraryDepth(rest); depth >= 0)
                Check((depth > ProfileFile::kMaxDepth) ==
                      (direct.error.find("nested deeper") != std::string::npos));
            break;
        }
    }
    return 0;
}
