// Every string the menus, popups and screens show, by key, in English: the one place they live
// until the language tables take them over (each key becomes a table entry as it stands).
// "[X]" in a text is a value put in by the screen.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Tarvo::UIText {

inline constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {
    {"title.game", "Snoutfield"},
    {"button.play", "PLAY"},
    {"button.collection", "Dogs"},
    {"button.customize", "Dress up"},
    {"button.settings", "Settings"},
    {"button.privacy", "Privacy"},
    {"title.comingsoon", "Coming soon!"},
    {"text.comingsoon", "This corner of the kennel is still being built. Check back after a few more digs!"},
    {"button.ok", "OK"},
    {"title.level", "Level"},
    {"title.results", "Results"},
    {"text.you", "You"},
    {"button.collect", "Collect [X] XP"},
    {"text.xpgained", "+[X] XP"},
    {"text.levelmax", "Level Max"},
    {"title.levelup", "Level [X] gift!"},
    {"title.gift", "You found a present!"},
    {"button.open", "Open it!"},
    {"title.newskin", "New dog!"},
    {"title.newhat", "New hat!"},
    {"title.newglasses", "New glasses!"},
    {"text.newcosmetic", "Your dog is trying it on"},
    {"button.great", "Great!"},
    {"text.tutorial", "Drag anywhere to steer. Sniff out the treasure!"},
    {"title.versus", "Your rivals"},
    {"text.vs", "VS"},
    {"text.ready", "Ready?"},
    {"text.go", "Go!"},
};

// The English text of a key; an unknown key shows as itself, so a missing entry is visible.
[[nodiscard]] inline std::string Get(std::string_view p_key) {
    for (const auto& [key, text] : kEnglish)
        if (key == p_key) return std::string(text);
    return std::string(p_key);
}

// p_text with every "[X]" replaced by p_value.
[[nodiscard]] inline std::string WithValue(std::string p_text, const std::string& p_value) {
    for (size_t at = p_text.find("[X]"); at != std::string::npos;
         at = p_text.find("[X]", at + p_value.size()))
        p_text.replace(at, 3, p_value);
    return p_text;
}

}  // namespace Tarvo::UIText
