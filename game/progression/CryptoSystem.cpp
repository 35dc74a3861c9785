#include "game/progression/CryptoSystem.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "game/progression/Game.h"

namespace Tarvo {
namespace {

constexpr size_t kBlock = 16;                 // AES block, bytes
constexpr size_t kMaxCipherInput = 1u << 26;  // far above any profile; keeps OpenSSL's int lengths safe

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* p_ctx) const { EVP_CIPHER_CTX_free(p_ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

CodecResult Fail(std::string p_reason) {
    return {{}, std::move(p_reason)};
}

bool InAlphabet(char p_c) {
    return (p_c >= 'A' && p_c <= 'Z') || (p_c >= 'a' && p_c <= 'z') || (p_c >= '0' && p_c <= '9') ||
           p_c == '+' || p_c == '/';
}

const unsigned char* Bytes(std::string_view p_s) {
    return reinterpret_cast<const unsigned char*>(p_s.data());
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
    OPENSSL_cleanse(m_keyLocal.data(), m_keyLocal.size());
}

CodecResult CryptoSystem::ReadKeySetting(const std::string& p_settingsPath) {
    if (const char* env = std::getenv(kKeyEnvironment)) return {env, {}};
    std::ifstream in(p_settingsPath, std::ios::binary);
    if (!in) return Fail("cannot open " + p_settingsPath);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(p_settingsPath + " is not a JSON object");
    auto it = j.find("m_keyLocal");
    if (it == j.end() || !it->is_string()) return Fail(p_settingsPath + " has no text m_keyLocal");
    return {it->get<std::string>(), {}};
}

void CryptoSystem::SetKeyLocal(std::string p_keyLocal) {
    OPENSSL_cleanse(m_keyLocal.data(), m_keyLocal.size());
    m_keyLocal = std::move(p_keyLocal);
    _keySet = true;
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
        OPENSSL_cleanse(m_keyLocal.data(), m_keyLocal.size());
        m_keyLocal.clear();
        _keyValid = false;
        _keySet = false;
        engine::Log("Save: no profile key (" + key.error + "); the profile will not be saved");
        return;
    }
    SetKeyLocal(std::move(key.value));
    OPENSSL_cleanse(key.value.data(), key.value.size());
}

CodecResult CryptoSystem::EncryptionBytes(std::string_view p_bytes) const {
    if (!_keyValid) return Fail("no usable profile key");
    if (p_bytes.size() > kMaxCipherInput) return Fail("input too large");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, Bytes(m_keyLocal), nullptr) != 1)
        return Fail("cipher set-up failed");
    std::string out(p_bytes.size() + kBlock, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), dst, &n, Bytes(p_bytes), static_cast<int>(p_bytes.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), dst + n, &tail) != 1)
        return Fail("encipher failed");
    out.resize(static_cast<size_t>(n + tail));
    return {std::move(out), {}};
}

CodecResult CryptoSystem::DecryptionBytes(std::string_view p_bytes) const {
    if (!_keyValid) return Fail("no usable profile key");
    if (p_bytes.empty() || p_bytes.size() % kBlock != 0)
        return Fail("damaged data: " + std::to_string(p_bytes.size()) +
                    " bytes is not a whole number of blocks");
    if (p_bytes.size() > kMaxCipherInput) return Fail("input too large");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, Bytes(m_keyLocal), nullptr) != 1)
        return Fail("cipher set-up failed");
    std::string out(p_bytes.size() + kBlock, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int n = 0, tail = 0;
    if (EVP_DecryptUpdate(ctx.get(), dst, &n, Bytes(p_bytes), static_cast<int>(p_bytes.size())) != 1)
        return Fail("decipher failed");
    if (EVP_DecryptFinal_ex(ctx.get(), dst + n, &tail) != 1) return Fail("bad padding or wrong key");
    out.resize(static_cast<size_t>(n + tail));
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
    if (!_keyValid) return Fail("no usable profile key");
    CodecResult bytes = Base64Decode(p_cypherText);
    if (!bytes.Ok()) return bytes;
    CodecResult plain = DecryptionBytes(bytes.value);
    if (!plain.Ok()) return plain;
    return Utf16::ToUtf8(plain.value);
}

std::string CryptoSystem::Base64Encode(std::string_view p_bytes) {
    // Whole groups of three per chunk, so the chunks' texts join into one valid text.
    constexpr size_t kChunk = 3 * 1024;
    std::string out;
    out.reserve((p_bytes.size() + 2) / 3 * 4);
    unsigned char buf[kChunk / 3 * 4 + 1];
    for (size_t at = 0; at < p_bytes.size(); at += kChunk) {
        std::string_view part = p_bytes.substr(at, kChunk);
        int n = EVP_EncodeBlock(buf, Bytes(part), static_cast<int>(part.size()));
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
    }
    return out;
}

CodecResult CryptoSystem::Base64Decode(std::string_view p_text) {
    if (p_text.size() % 4 != 0)
        return Fail("not Base64: length " + std::to_string(p_text.size()) + " is not a multiple of 4");
    size_t padding = 0;
    if (!p_text.empty() && p_text.back() == '=') padding = p_text[p_text.size() - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < p_text.size() - padding; ++i)
        if (!InAlphabet(p_text[i])) return Fail("not Base64: bad character at " + std::to_string(i));
    // Whole groups of four per chunk; only the last one may carry padding.
    constexpr size_t kChunk = 4 * 1024;
    std::string out;
    out.reserve(p_text.size() / 4 * 3);
    unsigned char buf[kChunk / 4 * 3];
    for (size_t at = 0; at < p_text.size(); at += kChunk) {
        std::string_view part = p_text.substr(at, kChunk);
        int n = EVP_DecodeBlock(buf, Bytes(part), static_cast<int>(part.size()));
        if (n < 0) return Fail("not Base64");
        out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
    }
    // EVP_DecodeBlock counts the padding as decoded zero bytes.
    out.resize(out.size() - padding);
    return {std::move(out), {}};
}

}  // namespace Tarvo
