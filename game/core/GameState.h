/*
 * Defines the phases of a match and maps each one to a fixed text.
 */
#pragma once

namespace Tarvo {

enum class GameState : int { Menu = 0, Loading = 1, Starting = 2, Started = 3, GameOver = 4 };

inline const char* GameStateName(GameState p_state) {
    switch (p_state) {
        case GameState::Menu:
            return "Menu";
        case GameState::Loading:
            return "Loading";
        case GameState::Starting:
            return "Starting";
        case GameState::Started:
            return "Started";
        case GameState::GameOver:
            return "GameOver";
    }
    // Reached only by a number cast to GameState that matches no enumerator, such as 5.
    return "Unknown";
}

}  // namespace Tarvo
