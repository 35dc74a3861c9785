#include "game/progression/ProfileFile.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/platform/StorageFile.h"

namespace Tarvo::ProfileFile {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The stored fields, in file order. Visiting them in one place keeps writer and reader in step.
template <class User, class Visit>
void VisitFields(User& p_user, Visit&& p_visit) {
    p_visit("m_skins", p_user.m_skins);
    p_visit("m_hats", p_user.m_hats);
    p_visit("m_glasses", p_user.m_glasses);
    p_visit("m_musicMute", p_user.m_musicMute);
    p_visit("m_sfxMute", p_user.m_sfxMute);
    p_visit("m_vibrationMute", p_user.m_vibrationMute);
    p_visit("m_skinSelected", p_user.m_skinSelected);
    p_visit("m_currency", p_user.m_currency);
    p_visit("m_coefDifficulty", p_user.m_coefDifficulty);
    p_visit("m_gameCount", p_user.m_gameCount);
    p_visit("m_customs", p_user.m_customs);
    p_visit("m_rewardCounter", p_user.m_rewardCounter);
    p_visit("m_xp", p_user.m_xp);
    p_visit("m_level", p_user.m_level);
    p_visit("m_giftStack", p_user.m_giftStack);
    p_visit("m_giftFound", p_user.m_giftFound);
    p_visit("m_victoryCount", p_user.m_victoryCount);
    p_visit("m_newCosmetic", p_user.m_newCosmetic);
    p_visit("m_gameWithoutGift", p_user.m_gameWithoutGift);
    p_visit("m_giftFoundCount", p_user.m_giftFoundCount);
    p_visit("m_askLike", p_user.m_askLike);
    p_visit("m_like", p_user.m_like);
    p_visit("m_review", p_user.m_review);
    p_visit("m_lastSession", p_user.m_lastSession);
    p_visit("m_consecutivePlay", p_user.m_consecutivePlay);
    p_visit("m_reducedMotion", p_user.m_reducedMotion);
}

template <class Custom, class Visit>
void VisitCustomFields(Custom& p_custom, Visit&& p_visit) {
    p_visit("m_skinId", p_custom.m_skinId);
    p_visit("m_name", p_custom.m_name);
    p_visit("m_strippingIndex", p_custom.m_strippingIndex);
    p_visit("m_hatId", p_custom.m_hatId);
    p_visit("m_glassId", p_custom.m_glassId);
}

OrderedJson ToValue(int p_v) {
    return p_v;
}
OrderedJson ToValue(bool p_v) {
    return p_v;
}
OrderedJson ToValue(float p_v) {
    // The shortest decimal that reads back as this float ("0.2", not the double nearest the float,
    // 0.20000000298023224), as other writers of single-precision fields do. Its double prints the
    // same way, since the JSON writer also picks the shortest form that reads back.
    if (!std::isfinite(p_v)) return static_cast<double>(p_v);
    char buf[64];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, p_v);
    if (ec != std::errc{}) return static_cast<double>(p_v);
    *end = '\0';
#else
    // The web build's C++ library has no floating-point to_chars, so the same choice by hand: the
    // fewest significant digits that read back as this float, unless the whole number (from 1e7 on,
    // where every float is one) is no longer.
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(p_v));
        if (std::strtof(buf, nullptr) == p_v) break;
    }
    if (digits == 9) std::snprintf(buf, sizeof buf, "%.8e", static_cast<double>(p_v));
    char whole[64];
    if (std::fabs(p_v) >= 1e7f && std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(p_v)) <=
                                      static_cast<int>(std::strlen(buf)))
        std::memcpy(buf, whole, sizeof buf);
#endif
    return std::strtod(buf, nullptr);
}
OrderedJson ToValue(const std::string& p_v) {
    return p_v;
}
OrderedJson ToValue(const std::vector<int>& p_v) {
    return p_v;
}
OrderedJson ToValue(const std::vector<SkinCustom>& p_v) {
    OrderedJson list = OrderedJson::array();
    for (const SkinCustom& c : p_v) {
        OrderedJson o = OrderedJson::object();
        VisitCustomFields(c, [&](const char* p_key, const auto& p_field) { o[p_key] = ToValue(p_field); });
        list.push_back(std::move(o));
    }
    return list;
}

// Each reader fills p_out from p_j, or returns the reason it cannot (p_out then untouched).
std::string Read(const Json& p_j, int& p_out) {
    if (p_j.is_number_unsigned()) {
        if (p_j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return "is out of range";
        p_out = static_cast<int>(p_j.get<uint64_t>());
        return {};
    }
    if (!p_j.is_number_integer()) return "is not an integer";
    int64_t v = p_j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return "is out of range";
    p_out = static_cast<int>(v);
    return {};
}
std::string Read(const Json& p_j, bool& p_out) {
    if (!p_j.is_boolean()) return "is not true or false";
    p_out = p_j.get<bool>();
    return {};
}
std::string Read(const Json& p_j, float& p_out) {
    if (!p_j.is_number()) return "is not a number";
    double v = p_j.get<double>();
    // Up to half a step above the largest float still rounds to it (its shortest form,
    // 3.4028235e+38, is such a number); beyond that it would be infinite.
    constexpr double kRoundsToInfinity = static_cast<double>(FLT_MAX) + 0x1p103;
    if (!std::isfinite(v) || std::fabs(v) >= kRoundsToInfinity) return "is out of range";
    p_out = v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : static_cast<float>(v);
    return {};
}
std::string Read(const Json& p_j, std::string& p_out) {
    if (!p_j.is_string()) return "is not a string";
    p_out = p_j.get<std::string>();
    return {};
}
std::string Read(const Json& p_j, std::vector<int>& p_out) {
    if (!p_j.is_array()) return "is not a list";
    std::vector<int> list(p_j.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string why = Read(p_j[i], list[i]); !why.empty())
            return "[" + std::to_string(i) + "] " + why;
    p_out = std::move(list);
    return {};
}
std::string Read(const Json& p_j, std::vector<SkinCustom>& p_out) {
    if (!p_j.is_array()) return "is not a list";
    std::vector<SkinCustom> list(p_j.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& element = p_j[i];
        std::string at = "[" + std::to_string(i) + "]";
        if (!element.is_object()) return at + " is not an object";
        std::string why;
        VisitCustomFields(list[i], [&](const char* p_key, auto& p_field) {
            if (!why.empty()) return;
            auto it = element.find(p_key);
            if (it == element.end()) return;
            if (std::string w = Read(*it, p_field); !w.empty()) why = at + "." + p_key + " " + w;
        });
        if (!why.empty()) return why;
    }
    p_out = std::move(list);
    return {};
}

// Whether arrays and objects in p_json nest deeper than p_limit, counted outside strings. Read
// before parsing, so a file of brackets is refused in one pass over its text.
bool NestedDeeperThan(std::string_view p_json, int p_limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : p_json) {
        if (c == '\0') break;  // the end of the text for the JSON library too
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > p_limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Order of two copies' names after the common prefix: by stamp, then by the "-N" of a second copy
// within the same second (none counts as 1).
struct CopyKey {
    std::string stamp;
    long number = 1;
    bool operator<(const CopyKey& p_o) const {
        return stamp != p_o.stamp ? stamp < p_o.stamp : number < p_o.number;
    }
};
bool ParseCopyName(std::string_view p_rest, CopyKey& p_key) {
    size_t dash = p_rest.find('-');
    p_key.stamp = std::string(p_rest.substr(0, dash));
    if (p_key.stamp.empty()) return false;
    if (dash == std::string_view::npos) return true;
    std::string number(p_rest.substr(dash + 1));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9)
        return false;
    p_key.number = std::stol(number);
    return true;
}

std::uintmax_t SizeOf(const std::string& p_path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p_path, ec);
    return ec ? 0 : size;
}

// Whether two regular files hold the same bytes; false when either cannot be read.
bool SameBytes(const std::string& p_a, const std::string& p_b) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p_a, ec);
    if (ec || std::filesystem::file_size(p_b, ec) != size || ec) return false;
    std::ifstream a(p_a, std::ios::binary), b(p_b, std::ios::binary);
    if (!a || !b) return false;
    std::vector<char> bufferA(64 * 1024), bufferB(bufferA.size());
    for (;;) {
        a.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        b.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        const std::streamsize got = a.gcount();
        if (got != b.gcount() || std::memcmp(bufferA.data(), bufferB.data(), static_cast<size_t>(got)) != 0)
            return false;
        if (got == 0 || a.eof() || b.eof()) return a.eof() && b.eof();  // a read error is no match
    }
}

}  // namespace

std::string ToJson(const UserData& p_user) {
    OrderedJson j = OrderedJson::object();
    VisitFields(p_user, [&](const char* p_key, const auto& p_field) { j[p_key] = ToValue(p_field); });
    // A name typed by the player is the only text; bad UTF-8 there must not stop a save.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

ReadResult FromJson(std::string_view p_json) {
    ReadResult r;
    if (NestedDeeperThan(p_json, kMaxDepth)) {
        r.error = "JSON nested deeper than " + std::to_string(kMaxDepth);
        return r;
    }
    Json j;
    try {
        j = Json::parse(p_json);
    } catch (const Json::parse_error& e) {
        r.error = "malformed JSON at byte " + std::to_string(e.byte);
        return r;
    } catch (const Json::exception&) {  // a number too large for any field
        r.error = "malformed JSON: a number is out of range";
        return r;
    }
    if (!j.is_object()) {
        r.error = "the JSON text is not an object";
        return r;
    }
    VisitFields(r.user, [&](const char* p_key, auto& p_field) {
        auto it = j.find(p_key);
        if (it == j.end()) return;
        if (std::string why = Read(*it, p_field); !why.empty())
            r.skipped.push_back(std::string(p_key) + " " + why + "; kept the default");
    });
    return r;
}

CodecResult Serialize(const UserData& p_user, const CryptoSystem& p_crypto) {
    return p_crypto.Encryption(ToJson(p_user));
}

ReadResult Parse(std::string_view p_content, const CryptoSystem& p_crypto) {
    if (p_content.size() > kMaxFileBytes) {
        ReadResult r;
        r.error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return r;
    }
    // Editors and other tools end a text file with a line break, sometimes spaces: not part of the
    // Base64 text. The game itself writes none.
    const size_t end = p_content.find_last_not_of(" \t\r\n");
    p_content = p_content.substr(0, end == std::string_view::npos ? 0 : end + 1);
    CodecResult json = p_crypto.Decryption(p_content);
    if (!json.Ok()) {
        ReadResult r;
        r.error = json.error;
        return r;
    }
    return FromJson(json.value);
}

bool WriteAtomic(const std::string& p_path, std::string_view p_content, std::string& p_error) {
    return StorageFile::WriteAtomic(p_path, p_content, p_error);
}

std::vector<std::string> KeptCopies(const std::string& p_path) {
    namespace fs = std::filesystem;
    const fs::path path(p_path);
    const std::string prefix = path.filename().string() + kBackupSuffix;
    std::vector<std::pair<CopyKey, std::string>> found;
    std::error_code ec;
    fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        CopyKey key;
        if (name.rfind(prefix, 0) != 0 || !ParseCopyName(std::string_view(name).substr(prefix.size()), key))
            continue;
        found.emplace_back(key,
                           (path.has_parent_path() ? path.parent_path() / name : fs::path(name)).string());
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

KeptCopy KeepUnreadable(const std::string& p_path, std::int64_t p_now) {
    namespace fs = std::filesystem;
    KeptCopy kept;
    std::vector<std::string> copies = KeptCopies(p_path);
    // A profile that keeps failing the same way (a run with another key, launched again and again)
    // would otherwise fill the rotation with one file and push the older ones out.
    for (const std::string& copy : copies)
        if (SameBytes(p_path, copy)) {
            kept.path = copy;
            kept.existing = true;
            return kept;
        }
    kept.path = StorageFile::CopyAside(p_path, static_cast<double>(p_now), kept.error);
    if (kept.path.empty()) return kept;
    // The new copy stays even when the clock went back and its name sorts before older ones.
    std::erase(copies, kept.path);
    size_t count = copies.size() + 1;
    std::uintmax_t bytes = SizeOf(kept.path);
    for (const std::string& copy : copies) bytes += SizeOf(copy);
    for (size_t i = 1; i < copies.size() && (count > kKeptCopies || bytes > kKeptCopyBytes); ++i) {
        const std::uintmax_t size = SizeOf(copies[i]);
        std::error_code ec;
        if (!fs::remove(copies[i], ec)) continue;
        kept.dropped.push_back(copies[i]);
        --count;
        bytes -= std::min(bytes, size);
    }
    return kept;
}

}  // namespace Tarvo::ProfileFile
