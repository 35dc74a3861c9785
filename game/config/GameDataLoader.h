// Reads the configuration record from the designer's JSON files under the asset folder:
//   Settings/game.json          curves, screen templates, atlases, the unknown-cosmetic tint
//   Settings/levels.json        m_levels
//   Settings/environments.json  m_environments
//   Settings/skins.json         m_skins
//   Settings/cosmetics.json     m_hats, m_glasses
//   Settings/opponents.json     the opponent name pool (generated from Settings/names.txt)
//   Settings/radar.json         m_radar, the nose's radar and dig distance
// Keys are the record field names. Each top-level field stands or falls on its own: one that is
// missing, of the wrong type or breaking an invariant is logged once ("Config: <file>: <field>:
// <what>") and replaced by the built-in defaults, so the game always starts.
#pragma once

#include <functional>
#include <string>

#include "game/config/GameData.h"

namespace Tarvo {

namespace ConfigFiles {
// Paths relative to the asset folder.
inline constexpr const char* kGame = "Settings/game.json";
inline constexpr const char* kLevels = "Settings/levels.json";
inline constexpr const char* kEnvironments = "Settings/environments.json";
inline constexpr const char* kSkins = "Settings/skins.json";
inline constexpr const char* kCosmetics = "Settings/cosmetics.json";
inline constexpr const char* kOpponents = "Settings/opponents.json";
inline constexpr const char* kNamesText = "Settings/names.txt";
inline constexpr const char* kRadar = "Settings/radar.json";
}  // namespace ConfigFiles

// Largest accepted arena half-size: the decoration scatter allocates a grid over the whole arena.
inline constexpr int kMaxAreaSize = 1000;

GameData LoadGameData(const std::string& p_assetDir);

// Puts the whole text of the settings file at p_path into p_text; returns "" or why it could not
// ("missing", "cannot be read").
using ConfigReader = std::function<std::string(const std::string& p_path, std::string& p_text)>;
// The same, with the files' texts from p_read instead of the disk (the fuzzer keeps them in memory).
GameData LoadGameData(const std::string& p_assetDir, const ConfigReader& p_read);

// The first broken invariant of a configuration record as "field: what", or empty when it holds
// everything the game relies on. The loader applies the same checks to each file it reads.
std::string FirstConfigProblem(const GameData& p_data);

// The opponents file's text for this pool, in the form LoadGameData reads back.
std::string OpponentDataToJson(const OpponentData& p_data);

}  // namespace Tarvo
