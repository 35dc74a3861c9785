/*
 * Turns text into enciphered Base64 and back with one 32-byte key. Encryption converts UTF-8 to
 * UTF-16, pads and enciphers it, then encodes the result; Decryption undoes these steps in reverse
 * order. Each step hands back a CodecResult, and the first failure is passed straight to the
 * caller. The key has to be set before any cipher call, since both byte-level operations check
 * _keyValid first. The Base64 functions are static and need no key.
 */
#include "game/progression/CryptoSystem.h"

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/platform_util.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

constexpr size_t kBlock = 16;                 // AES block, bytes
constexpr size_t kMaxCipherInput = 1u << 26;  // far above any profile

// One AES key schedule for one operation; wiped when it goes.
class Aes {
public:
    // Initialised here so that the free in the destructor is valid even when SetKey failed or was
    // never called.
    Aes() { mbedtls_aes_init(&_ctx); }
    ~Aes() { mbedtls_aes_free(&_ctx); }
    // A copy would hold the same key schedule a second time, and each would be freed on its own.
    Aes(const Aes&) = delete;
    Aes& operator=(const Aes&) = delete;
    bool SetKey(std::string_view p_key, bool p_encrypt) {
        const auto* key = reinterpret_cast<const unsigned char*>(p_key.data());
        // mbedTLS takes the key length in bits: 32 bytes give 256.
        unsigned bits = static_cast<unsigned>(p_key.size() * 8);
        return (p_encrypt ? mbedtls_aes_setkey_enc(&_ctx, key, bits)
                          : mbedtls_aes_setkey_dec(&_ctx, key, bits)) == 0;
    }
    // Every whole block of `p_data` in place.
    bool Blocks(std::string& p_data, bool p_encrypt) {
        auto* bytes = reinterpret_cast<unsigned char*>(p_data.data());
        // The direction must match the one given to SetKey, because AES uses different key
        // schedules for enciphering and deciphering.
        int mode = p_encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
        // A tail shorter than a block is left as it is: of 40 bytes, the blocks at 0 and 16 are
        // processed and the last 8 are not. Callers therefore pass whole blocks only.
        for (size_t at = 0; at + kBlock <= p_data.size(); at += kBlock)
            if (mbedtls_aes_crypt_ecb(&_ctx, mode, bytes + at, bytes + at) != 0) return false;
        return true;
    }

private:
    mbedtls_aes_context _ctx;
};

void Wipe(std::string& p_s) {
    // Unlike a plain memset, this clearing is not dropped by the optimiser when the string is
    // about to go. The length stays the same.
    mbedtls_platform_zeroize(p_s.data(), p_s.size());
}

CodecResult Fail(std::string p_reason) {
    return {{}, std::move(p_reason)};
}

// '=' is left out on purpose: Base64Decode takes the trailing padding off its scan, so any '='
// found earlier is refused.
bool InAlphabet(char p_c) {
    return (p_c >= 'A' && p_c <= 'Z') || (p_c >= 'a' && p_c <= 'z') || (p_c >= '0' && p_c <= '9') ||
           p_c == '+' || p_c == '/';
}

const unsigned char* Bytes(std::string_view p_s) {
    return reinterpret_cast<const unsigned char*>(p_s.data());
}
unsigned char* Bytes(std::string& p_s) {
    return reinterpret_cast<unsigned char*>(p_s.data());
}

}  // namespace

CryptoSystem& CryptoSystem::Instance() {
    // Built once and never torn down by a scene load, so the profile is never ciphered by a
    // holder that lost its key.
    static CryptoSystem* instance = [] {
        auto* c = new CryptoSystem();
        c->ConfigureFromSetting(Game::AssetDir() + "/Settings/crypto.json");
        return c;
    }();
    return *instance;
}

CryptoSystem::~CryptoSystem() {
    Wipe(m_keyLocal);
}

CodecResult CryptoSystem::ReadKeySetting(const std::string& p_settingsPath) {
    // A variable that is set wins even when it is empty; the file is then not opened, and
    // SetKeyLocal refuses the empty key for its length.
    if (const char* env = std::getenv(kKeyEnvironment)) return {env, {}};
    std::ifstream in(p_settingsPath, std::ios::binary);
    if (!in) return Fail("cannot open " + p_settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(p_settingsPath + " is not a JSON object");
    auto it = j.find("m_keyLocal");
    if (it == j.end() || !it->is_string()) return Fail(p_settingsPath + " has no text m_keyLocal");
    return {it->get<std::string>(), {}};
}

void CryptoSystem::SetKeyLocal(std::string p_keyLocal) {
    // Wiped before the assignment, which may release or reuse the old buffer without clearing it.
    Wipe(m_keyLocal);
    m_keyLocal = std::move(p_keyLocal);
    _keySet = true;
    // The length counts bytes, not characters: 16 characters of two bytes each make a valid key.
    _keyValid = m_keyLocal.size() == kKeyBytes && Utf16::IsValidUtf8(m_keyLocal);
    if (!Utf16::IsValidUtf8(m_keyLocal))
        engine::Log("Save: profile key is not valid UTF-8; the profile will not be saved");
    else if (!_keyValid)
        engine::Log("Save: profile key must be 32 bytes in UTF-8, got " + std::to_string(m_keyLocal.size()) +
                    "; the profile will not be saved");
}

std::string CryptoSystem::KeyProblem() const {
    if (_keyValid) return {};
    if (!_keySet) return "no profile key is set";
    return "the profile key is not 32 bytes";
}

void CryptoSystem::ConfigureFromSetting(const std::string& p_settingsPath) {
    CodecResult key = ReadKeySetting(p_settingsPath);
    if (!key.Ok()) {
        Wipe(m_keyLocal);
        m_keyLocal.clear();
        _keyValid = false;
        // Makes KeyProblem say that no key is set, rather than that the key has the wrong length.
        _keySet = false;
        engine::Log("Save: no profile key (" + key.error + "); the profile will not be saved");
        return;
    }
    SetKeyLocal(std::move(key.value));
    Wipe(key.value);
}

CodecResult CryptoSystem::EncryptionBytes(std::string_view p_bytes) const {
    if (!_keyValid) return Fail("no usable profile key");
    if (p_bytes.size() > kMaxCipherInput) return Fail("input too large");
    // PKCS#7: 1..16 bytes, each holding the count, so a whole block of padding follows aligned input.
    size_t pad = kBlock - p_bytes.size() % kBlock;
    std::string out(p_bytes);
    // 20 bytes get 12 bytes of value 12 and become 32; 32 bytes get 16 of value 16 and become 48.
    out.append(pad, static_cast<char>(pad));
    Aes aes;
    if (!aes.SetKey(m_keyLocal, true)) return Fail("cipher set-up failed");
    if (!aes.Blocks(out, true)) return Fail("encipher failed");
    return {std::move(out), {}};
}

CodecResult CryptoSystem::DecryptionBytes(std::string_view p_bytes) const {
    if (!_keyValid) return Fail("no usable profile key");
    // Padding makes even empty input one block long, so empty data cannot come from
    // EncryptionBytes. Refusing it also keeps out.back() below valid.
    if (p_bytes.empty() || p_bytes.size() % kBlock != 0)
        return Fail("damaged data: " + std::to_string(p_bytes.size()) +
                    " bytes is not a whole number of blocks");
    if (p_bytes.size() > kMaxCipherInput) return Fail("input too large");
    std::string out(p_bytes);
    Aes aes;
    if (!aes.SetKey(m_keyLocal, false)) return Fail("cipher set-up failed");
    if (!aes.Blocks(out, false)) return Fail("decipher failed");
    auto pad = static_cast<unsigned char>(out.back());
    bool padOk = pad >= 1 && pad <= kBlock;
    // The last byte says how many bytes to check: 4 requires the last four all to be 4, while 0 or
    // 17 fails at once. The count is at most 16 and the data at least 16 bytes, so the index stays
    // in range.
    for (size_t i = 0; padOk && i < pad; ++i)
        padOk = static_cast<unsigned char>(out[out.size() - 1 - i]) == pad;
    if (!padOk) {
        Wipe(out);
        return Fail("bad padding or wrong key");
    }
    out.resize(out.size() - pad);
    return {std::move(out), {}};
}

CodecResult CryptoSystem::Encryption(std::string_view p_text) const {
    CodecResult utf16 = Utf16::FromUtf8(p_text);
    if (!utf16.Ok()) return utf16;
    CodecResult cipher = EncryptionBytes(utf16.value);
    if (!cipher.Ok()) return cipher;
    return {Base64Encode(cipher.value), {}};
}

CodecResult CryptoSystem::Decryption(std::string_view p_cypherText) const {
    // Checked before decoding, so a missing key is reported as such and not as damaged Base64.
    if (!_keyValid) return Fail("no usable profile key");
    CodecResult bytes = Base64Decode(p_cypherText);
    if (!bytes.Ok()) return bytes;
    CodecResult plain = DecryptionBytes(bytes.value);
    if (!plain.Ok()) return plain;
    return Utf16::ToUtf8(plain.value);
}

std::string CryptoSystem::Base64Encode(std::string_view p_bytes) {
    // Each started group of 3 bytes becomes 4 characters: 32 bytes make 11 groups, so 44
    // characters.
    size_t size = (p_bytes.size() + 2) / 3 * 4;
    std::string out(size + 1, '\0');  // mbedTLS writes a terminating zero too
    size_t written = 0;
    if (mbedtls_base64_encode(Bytes(out), out.size(), &written, Bytes(p_bytes), p_bytes.size()) != 0)
        return {};
    out.resize(written);
    return out;
}

CodecResult CryptoSystem::Base64Decode(std::string_view p_text) {
    if (p_text.size() % 4 != 0)
        return Fail("not Base64: length " + std::to_string(p_text.size()) + " is not a multiple of 4");
    // mbedTLS skips line breaks and spaces; the save format has none, so refuse them here.
    size_t padding = 0;
    // A non-empty text has at least 4 characters after the length check, so looking at the one
    // before the last is within range.
    if (!p_text.empty() && p_text.back() == '=') padding = p_text[p_text.size() - 2] == '=' ? 2 : 1;
    // In "AB==" only A and B are scanned. In "A=B=" the padding counts as 1, and the '=' at
    // position 1 is refused.
    for (size_t i = 0; i < p_text.size() - padding; ++i)
        if (!InAlphabet(p_text[i])) return Fail("not Base64: bad character at " + std::to_string(i));
    // This is the upper bound, padding included: 44 characters reserve 33 bytes, and the resize
    // below cuts them to the 32 actually decoded.
    std::string out(p_text.size() / 4 * 3, '\0');
    size_t written = 0;
    if (mbedtls_base64_decode(Bytes(out), out.size(), &written, Bytes(p_text), p_text.size()) != 0)
        return Fail("not Base64");
    out.resize(written);
    return {std::move(out), {}};
}

}  // namespace Tarvo
