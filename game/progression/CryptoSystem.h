// CryptoSystem: turns the profile's JSON text into the save file's content and back.
//   text --UTF-16LE--> bytes --AES-256-ECB, PKCS#7--> bytes --Base64--> file content
//
// One key holder lives for the whole process (Instance()), configured on first use from the
// profile key setting: the environment variable SNOUT_PROFILE_KEY when set, otherwise
// "m_keyLocal" of Settings/crypto.json in the asset folder. The key must be exactly 32 bytes in
// UTF-8 (a 256-bit key); any other key is refused at configuration with one log line, and every
// cipher operation then fails, so a profile is never written with a key that cannot read it back.
// The key text itself is never logged. Each operation builds a fresh cipher context.
#pragma once

#include <string>
#include <string_view>

#include "game/progression/Utf16.h"

namespace Tarvo {

class CryptoSystem {
public:
    static constexpr size_t kKeyBytes = 32;
    static constexpr const char* kKeyEnvironment = "SNOUT_PROFILE_KEY";

    // The process-wide key holder; the first call configures it from the setting.
    static CryptoSystem& Instance();

    // The key text from the setting: the environment variable when set, else the file's
    // m_keyLocal. On failure `value` is empty and `error` says why (never the key).
    [[nodiscard]] static CodecResult ReadKeySetting(const std::string& p_settingsPath);

    CryptoSystem() = default;
    explicit CryptoSystem(std::string p_keyLocal) { SetKeyLocal(std::move(p_keyLocal)); }
    ~CryptoSystem();
    CryptoSystem(const CryptoSystem&) = delete;
    CryptoSystem& operator=(const CryptoSystem&) = delete;

    // Replaces the key (tests and tools). A key that is not 32 UTF-8 bytes is logged and kept
    // unusable.
    void SetKeyLocal(std::string p_keyLocal);
    // Reads the setting again and takes its key; an unreadable setting leaves no usable key.
    void ConfigureFromSetting(const std::string& p_settingsPath);
    [[nodiscard]] const std::string& KeyLocal() const { return m_keyLocal; }
    [[nodiscard]] bool HasValidKey() const { return _keyValid; }
    // Why there is no usable key, in a few words for the player; empty with a valid key.
    [[nodiscard]] std::string KeyProblem() const;

    // Base64 of the enciphered UTF-16LE form of p_text (UTF-8).
    [[nodiscard]] CodecResult Encryption(std::string_view p_text) const;
    // The UTF-8 text back from file content made by Encryption.
    [[nodiscard]] CodecResult Decryption(std::string_view p_cypherText) const;
    // AES-256-ECB with PKCS#7 padding over the whole input at once.
    [[nodiscard]] CodecResult EncryptionBytes(std::string_view p_bytes) const;
    [[nodiscard]] CodecResult DecryptionBytes(std::string_view p_bytes) const;

    // Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
    [[nodiscard]] static std::string Base64Encode(std::string_view p_bytes);
    // Refuses a length that is not a multiple of 4, characters outside the alphabet (line
    // breaks and spaces included) and misplaced padding.
    [[nodiscard]] static CodecResult Base64Decode(std::string_view p_text);

private:
    std::string m_keyLocal;
    bool _keyValid = false;
    bool _keySet = false;  // a key text was given, valid or not
};

}  // namespace Tarvo
