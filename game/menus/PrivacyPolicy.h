// The privacy policy the consent windows link to. The game ships its own, one page per offered
// language (assets/Privacy/<code>.html); the setting m_privacyPolicyUrl names a hosted copy instead.
// A set address is opened only when it is http or https (the store address's rule, so a setting
// can never hand the opener an option or another scheme); an empty one, or one refused, opens the
// shipped page in the current language (English for a language the game does not offer): on
// desktop as the installed file's file:// address, in the browser as the site's privacy/<code>.html.
#pragma once

#include <string>

#include "engine/device/Device.h"
#include "game/localisation/SystemLanguage.h"

namespace Tarvo {

// What OpenPrivacyPolicy hands the device's URL opener; "" when no page can be found (a desktop
// install without the page files). p_assetDir is the game's asset folder.
[[nodiscard]] std::string PrivacyPolicyAddress(const std::string& p_setting, SystemLanguage p_language,
                                               const std::string& p_assetDir, engine::Platform p_platform);

// Opens the policy for the current settings, language and platform; true when it was handed on.
// Logs one "Consent: " line when it opens nothing.
bool OpenPrivacyPolicy();

}  // namespace Tarvo
