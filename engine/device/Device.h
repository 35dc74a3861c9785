// What the game may ask of the device it runs on: the platform kind, the screen (size, density,
// safe area), the language the user chose for the system, vibration and the system browser.
// One process-wide state behind a static facade; backends fill in what they know (the desktop
// backend sets the screen size whenever the drawable changes) and tests override anything.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Android, IPhone, Web };

// Screen rectangle in pixels, origin at the bottom-left corner (as engine::Input's pointer).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
};

class Device {
public:
    // The platform the binary was built for, unless overridden with SetPlatform.
    [[nodiscard]] static Platform GetPlatform();
    [[nodiscard]] static int ScreenWidth();   // pixels; 0 before a backend reported it
    [[nodiscard]] static int ScreenHeight();  // pixels
    [[nodiscard]] static float Dpi();         // dots per inch; 0 when unknown
    // The part of the screen not covered by notches or rounded corners. The whole screen unless a
    // backend set one; follows the screen size in that case.
    [[nodiscard]] static ScreenRect SafeArea();

    // Two- or three-letter lowercase language code ("fr"), or "" when the system names none (unset,
    // "C", "POSIX"). Desktop reads LC_ALL, then LC_MESSAGES, then LANG, the first one set.
    [[nodiscard]] static std::string Language();
    // "fr_FR.UTF-8" -> "fr", "pt-BR" -> "pt", "C" -> "".
    [[nodiscard]] static std::string LanguageFromLocale(std::string_view locale);

    // One vibration of `milliseconds` at the device's default strength. Without a motor the request
    // is dropped and the first one logs a line. Backends with a motor (the desktop backend while a
    // gamepad with rumble is open) install their hook; VibrationRecorder records for tests.
    static void Vibrate(int milliseconds);
    using VibrateHook = std::function<void(int milliseconds)>;
    static void SetVibrateHook(VibrateHook hook);  // empty restores the default

    // Opens `url` in the system browser. Desktop starts `xdg-open url` (no shell); false and one
    // log line when the opener could not be started. True only says the opener was started.
    static bool OpenUrl(const std::string& url);
    using OpenUrlHook = std::function<bool(const std::string& url)>;
    static void SetOpenUrlHook(OpenUrlHook hook);  // empty restores the default

    // The app's private storage folder: $XDG_DATA_HOME/snoutfield, else ~/.local/share/snoutfield,
    // unless a folder was set. Not created here; writers create it when they first write.
    [[nodiscard]] static const std::string& StorageDir();
    static void SetStorageDir(std::string dir);  // "" restores the default

    // Set by the backends and tests.
    static void SetPlatform(Platform platform);
    static void SetScreenSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(ScreenRect area);
    static void ClearSafeArea();                // back to "the whole screen"
    static void SetLanguage(std::string code);  // overrides the environment; "" restores it
    static void Reset();                        // every override and hook back to its default
};

}  // namespace engine
