#include "game/menus/PrivacyPolicy.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "game/localisation/LanguageManager.h"
#include "game/platform/StoreReviewKit.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

namespace fs = std::filesystem;

// The page file's name for a language: each offered language has one.
std::string PageName(SystemLanguage p_language) {
    if (OfferedPosition(p_language) < 0) p_language = SystemLanguage::English;
    return std::string(LanguageCode(p_language)) + ".html";
}

// A local path as a file:// address: everything but unreserved characters and '/' escaped, so
// a folder with spaces or '#' in its name still reaches the opener whole.
std::string FileAddress(const fs::path& p_path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (char c : p_path.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += c;
        } else {
            address += '%';
            address += kHex[u >> 4];
            address += kHex[u & 0xF];
        }
    }
    return address;
}

}  // namespace

std::string PrivacyPolicyAddress(const std::string& p_setting, SystemLanguage p_language,
                                 const std::string& p_assetDir, engine::Platform p_platform) {
    if (!p_setting.empty()) {
        if (IsWebAddress(p_setting)) return p_setting;
        engine::Log(
            "Consent: the privacy policy address is not http or https, the game's own page opens: \"" +
            p_setting + "\"");
    }
    const std::string name = PageName(p_language);
    // The site carries the pages beside the game's page.
    if (p_platform == engine::Platform::Web) return "privacy/" + name;
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(p_assetDir) / "Privacy", error);
    if (error) return "";
    for (const std::string& file : {name, PageName(SystemLanguage::English)})
        if (fs::is_regular_file(folder / file, error)) return FileAddress(folder / file);
    return "";
}

bool OpenPrivacyPolicy() {
    const std::string address =
        PrivacyPolicyAddress(Game::Data().m_privacyPolicyUrl, LanguageManager::CurrentLanguage(),
                             Game::AssetDir(), engine::Device::GetPlatform());
    if (address.empty()) {
        engine::Log("Consent: no privacy policy page in " + Game::AssetDir() + "/Privacy");
        return false;
    }
    engine::LogInfo("Consent: opening the privacy policy " + address);
    return engine::Device::OpenUrl(address);
}

}  // namespace Tarvo
