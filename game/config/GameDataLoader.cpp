/*
 * Builds the game's configuration from seven JSON files laid over the built-in defaults. Each file
 * is opened once as a ConfigFile; its Field method wraps the JSON in a Node, hands it to a parser
 * and then to a check, and overwrites the default only when both succeed. Faults travel as a
 * thrown ConfigError and end as one log line, so a bad field costs only itself. The comparison of
 * skins with levels needs both results and therefore runs last. The same checks can be run on
 * finished data, and an opponent list can be written back as JSON.
 */
#include "game/config/GameDataLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "game/config/GameDataDefaults.h"

namespace Tarvo {
namespace {

using Json = nlohmann::json;

// Thrown by the parse and check helpers, caught per top-level field; it never leaves this file.
struct ConfigError {
    std::string where;  // field path, e.g. "m_levels[2].m_areaSize"
    // The fault itself, worded to follow the path and a colon, as in "m_levels: expected at least
    // one level".
    std::string what;
};

// Being noreturn lets a function that returns a value, such as Choice, end in a call to it without
// a return statement.
[[noreturn]] void Fail(std::string p_where, std::string p_what) {
    throw ConfigError{std::move(p_where), std::move(p_what)};
}

// The index counts from 0, as in the JSON array: "m_skins" and 2 give "m_skins[2]".
std::string Item(const std::string& p_list, size_t p_index) {
    return p_list + "[" + std::to_string(p_index) + "]";
}

// An empty path stands for the top of the file, so a top-level field reads "m_levels" and not
// ".m_levels".
std::string Member(const std::string& p_path, std::string_view p_key) {
    return p_path.empty() ? std::string(p_key) : p_path + "." + std::string(p_key);
}

// A JSON value and the field path that leads to it. Every accessor checks the type and reports the
// path on a mismatch, so record parsers read like the record's field list.
class Node {
public:
    // Only a reference to the JSON is kept, so the parsed document must outlive every Node made
    // from it; the path is the Node's own.
    Node(const Json& p_json, std::string p_path) : _json(p_json), _path(std::move(p_path)) {}

    [[nodiscard]] const std::string& Path() const { return _path; }

    // A required member.
    [[nodiscard]] Node operator[](std::string_view p_key) const {
        // The library's find on a non-object simply finds nothing, so without this test a value of
        // the wrong type would be reported as a missing member.
        ExpectObject();
        auto it = _json.find(p_key);
        if (it == _json.end()) Fail(Member(_path, p_key), "missing");
        return {*it, Member(_path, p_key)};
    }
    // Only an absent key gives nullopt. A key that is present with the value null still yields a
    // Node, and the accessor then refuses it as the wrong type.
    [[nodiscard]] std::optional<Node> Optional(std::string_view p_key) const {
        ExpectObject();
        auto it = _json.find(p_key);
        if (it == _json.end()) return std::nullopt;
        return Node{*it, Member(_path, p_key)};
    }
    // Records are strict about their keys so that a misspelt optional field is not silently lost.
    void OnlyKeys(std::initializer_list<std::string_view> p_known) const {
        ExpectObject();
        // Stops at the first key not listed: "m_aeraSize" in the first level fails as
        // "m_levels[0].m_aeraSize: unknown field". A new record field must therefore be added to
        // its parser's key list as well as read.
        for (const auto& [key, value] : _json.items())
            if (std::find(p_known.begin(), p_known.end(), key) == p_known.end())
                Fail(Member(_path, key), "unknown field");
    }

    [[nodiscard]] int Int() const {
        // A number written with a decimal point is a float to the library, so 20 passes and 20.0
        // does not.
        if (!_json.is_number_integer()) Fail(_path, "expected an integer");
        constexpr auto kMax = std::numeric_limits<int>::max();
        constexpr auto kMin = std::numeric_limits<int>::min();
        // Unsigned values are compared as uint64_t because one above the int64_t range would
        // change its value in a signed conversion. Both comparisons after the colon belong to the
        // signed case. 3000000000 is above 2147483647 and is reported here, where a plain
        // conversion to int would alter it without notice.
        if (_json.is_number_unsigned() ? _json.get<uint64_t>() > static_cast<uint64_t>(kMax)
                                       : _json.get<int64_t>() < kMin || _json.get<int64_t>() > kMax)
            Fail(_path, "integer out of range");
        return _json.get<int>();
    }
    // Whole numbers are accepted too, so "m_opponentNumber": 3 needs no decimal point.
    [[nodiscard]] float Number() const {
        if (!_json.is_number()) Fail(_path, "expected a number");
        double v = _json.get<double>();
        // The range is tested while the value is still a double: 1e39 fits a double but not a
        // float, and converting it first would be undefined.
        if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
            Fail(_path, "number out of range");
        return static_cast<float>(v);
    }
    // An empty string passes; fields that need text are vetted later by CheckName.
    [[nodiscard]] std::string String() const {
        if (!_json.is_string()) Fail(_path, "expected a string");
        return _json.get<std::string>();
    }
    // One of p_names; the answer is its position, which is the enumeration's value.
    [[nodiscard]] int Choice(std::initializer_list<std::string_view> p_names) const {
        // The comparison is exact, including case. With the names Small, Normal, Big, the text
        // "Normal" misses at 0 and matches at 1, so 1 is returned.
        std::string s = String();
        int i = 0;
        for (std::string_view name : p_names) {
            if (s == name) return i;
            ++i;
        }
        // Joins the accepted names for the message, for example "Small, Normal, Big".
        std::string all;
        for (std::string_view name : p_names) all += (all.empty() ? "" : ", ") + std::string(name);
        Fail(_path, "expected one of " + all + ", got \"" + s + "\"");
    }
    // "#RRGGBB", or [r, g, b] / [r, g, b, a] with each channel in 0..1.
    [[nodiscard]] engine::Color Colour() const {
        if (_json.is_string()) {
            std::string s = _json.get<std::string>();
            // The length is tested first, so s[0] and the six characters after it exist. The cast
            // to uint8_t is needed because isxdigit is undefined for negative char values, which
            // bytes of non-ASCII text can be.
            bool hex = s.size() == 7 && s[0] == '#' &&
                       std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
            if (!hex) Fail(_path, "expected a colour \"#RRGGBB\", got \"" + s + "\"");
            // Six checked hex digits give at most 0xFFFFFF, so stoul can neither throw nor
            // overflow here.
            return engine::Color::FromHex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
        }
        if (!_json.is_array() || (_json.size() != 3 && _json.size() != 4))
            Fail(_path, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
        // Alpha starts at 1, so a three-channel colour comes out opaque.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < _json.size(); ++i) {
            // Going through At gives each channel its own path, so a wrong type in the second one
            // is reported at index 1 and not at the whole colour.
            c[i] = At(i).Number();
            if (c[i] < 0 || c[i] > 1) Fail(Item(_path, i), "colour channel outside 0..1");
        }
        return {c[0], c[1], c[2], c[3]};
    }
    // Applies p_parse to each element in file order. The first element that throws ends the whole
    // list, so a caller gets either every entry or none.
    template <class T, class Parse>
    [[nodiscard]] std::vector<T> List(Parse p_parse) const {
        if (!_json.is_array()) Fail(_path, "expected a list");
        std::vector<T> out;
        out.reserve(_json.size());
        for (size_t i = 0; i < _json.size(); ++i) out.push_back(p_parse(At(i)));
        return out;
    }

private:
    // Called before each member lookup, so that a record given as a list or a plain value is
    // reported by its own path.
    void ExpectObject() const {
        if (!_json.is_object()) Fail(_path, "expected an object");
    }
    // The library does not check the index on a const array, so p_index must be below the size;
    // the loops in Colour and List keep to that.
    [[nodiscard]] Node At(size_t p_index) const { return {_json[p_index], Item(_path, p_index)}; }

    // Points into the document held by ConfigFile, which stays in place while Field runs the
    // parser.
    const Json& _json;
    std::string _path;
};

// Records: types only; value rules live in the checks below, which also vet the defaults.

engine::Curve ParseCurve(const Node& p_node) {
    // The flags record whether a tangent was written in the file. The value alone cannot tell,
    // because 0 is a legitimate tangent.
    struct Key {
        engine::CurveKey key;
        bool hasIn = false, hasOut = false;
    };
    auto keys = p_node.List<Key>([](const Node& n) {
        n.OnlyKeys({"time", "value", "inTangent", "outTangent"});
        Key k;
        k.key.time = n["time"].Number();
        k.key.value = n["value"].Number();
        // The comma joins both assignments into the one statement governed by the if; splitting
        // them without braces would set the flag for every key.
        if (auto t = n.Optional("inTangent")) k.key.inTangent = t->Number(), k.hasIn = true;
        if (auto t = n.Optional("outTangent")) k.key.outTangent = t->Number(), k.hasOut = true;
        return k;
    });
    if (keys.empty()) Fail(p_node.Path(), "expected at least one key");
    // Slopes are taken between neighbours, so the keys must be in time order first. The stable
    // sort leaves keys that share a time in file order, which decides which value comes first at a
    // jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.key.time < b.key.time; });
    // A tangent left out follows the straight line to the neighbouring key.
    auto slope = [](const engine::CurveKey& a, const engine::CurveKey& b) {
        // Two keys at the same time would divide by zero; they get a flat tangent instead.
        float dt = b.time - a.time;
        return dt > 0 ? (b.value - a.value) / dt : 0.0f;
    };
    std::vector<engine::CurveKey> out;
    // Keys (0, 0.1) and (5, 0.5) without tangents give 0.4 / 5 = 0.08 as the first key's
    // outTangent and the second key's inTangent. The first key has no neighbour before it and the
    // last none after it, so those outer tangents keep the CurveKey default unless the file sets
    // them.
    for (size_t i = 0; i < keys.size(); ++i) {
        engine::CurveKey k = keys[i].key;
        if (!keys[i].hasIn && i > 0) k.inTangent = slope(keys[i - 1].key, k);
        if (!keys[i].hasOut && i + 1 < keys.size()) k.outTangent = slope(k, keys[i + 1].key);
        out.push_back(k);
    }
    return engine::Curve(std::move(out));
}

// Only the template name may be left out, which means none. The other two must be in the file,
// although LevelData has defaults for them.
LevelData ParseLevel(const Node& p_node) {
    p_node.OnlyKeys({"m_levelObject", "m_areaSize", "m_opponentNumber"});
    LevelData l;
    if (auto n = p_node.Optional("m_levelObject")) l.m_levelObject = n->String();
    l.m_areaSize = p_node["m_areaSize"].Int();
    l.m_opponentNumber = p_node["m_opponentNumber"].Number();
    return l;
}

Environment ParseEnvironment(const Node& p_node) {
    p_node.OnlyKeys({"m_name", "m_groundTexture", "m_objects", "m_areaObject"});
    Environment e;
    e.m_name = p_node["m_name"].String();
    e.m_groundTexture = p_node["m_groundTexture"].String();
    // An empty list gets through here and is refused by CheckEnvironments.
    e.m_objects = p_node["m_objects"].List<std::string>([](const Node& n) { return n.String(); });
    e.m_areaObject = p_node["m_areaObject"].String();
    return e;
}

// m_stripping and m_barkingSoundOverride are optional and keep the SkinSetting defaults; the other
// seven members are required.
SkinSetting ParseSkin(const Node& p_node) {
    p_node.OnlyKeys({"m_id", "m_modelId", "m_textureId", "m_defaultName", "m_color", "m_stripping", "m_size",
                     "m_barkingSoundOverride", "m_unlockMode"});
    SkinSetting s;
    s.m_id = p_node["m_id"].Int();
    s.m_modelId = p_node["m_modelId"].Int();
    s.m_textureId = p_node["m_textureId"].Int();
    s.m_defaultName = p_node["m_defaultName"].String();
    s.m_color = p_node["m_color"].Colour();
    if (auto n = p_node.Optional("m_stripping"))
        s.m_stripping = n->List<int>([](const Node& v) { return v.Int(); });
    // The position in this list is cast straight to the enumeration, so reordering the names or
    // inserting one changes what existing files mean.
    s.m_size = static_cast<SkinSize>(p_node["m_size"].Choice({"Small", "Normal", "Big"}));
    if (auto n = p_node.Optional("m_barkingSoundOverride")) s.m_barkingSoundOverride = n->String();
    // The same rule of position holds here: "D3" is the third name and becomes value 2.
    s.m_unlockMode =
        static_cast<UnlockMode>(p_node["m_unlockMode"].Choice({"Gift", "D1", "D3", "D7", "WatchAd"}));
    return s;
}

// The id is taken as written; whether it fits the entry's position is known only to
// CheckCosmetics, which sees the whole list.
CosmeticSetting ParseCosmetic(const Node& p_node) {
    p_node.OnlyKeys({"m_id", "m_model"});
    return {p_node["m_id"].Int(), p_node["m_model"].String()};
}

// All eight members are required, so a tuning taken from the file is never mixed with values from
// the struct's defaults.
RadarTuning ParseRadar(const Node& p_node) {
    p_node.OnlyKeys({"m_detectorMaxDistance", "m_detectorMidDistance", "m_detectorMinDistance",
                     "m_digDistance", "m_detectorMaxAngle", "m_detectorMidAngle", "m_detectorMinAngle",
                     "m_detectorFrequency"});
    RadarTuning r;
    r.m_detectorMaxDistance = p_node["m_detectorMaxDistance"].Number();
    r.m_detectorMidDistance = p_node["m_detectorMidDistance"].Number();
    r.m_detectorMinDistance = p_node["m_detectorMinDistance"].Number();
    r.m_digDistance = p_node["m_digDistance"].Number();
    r.m_detectorMaxAngle = p_node["m_detectorMaxAngle"].Number();
    r.m_detectorMidAngle = p_node["m_detectorMidAngle"].Number();
    r.m_detectorMinAngle = p_node["m_detectorMinAngle"].Number();
    // The member's Node carries its path along, so a fault in a key is reported as, for example,
    // "m_radar.m_detectorFrequency[0].time".
    r.m_detectorFrequency = ParseCurve(p_node["m_detectorFrequency"]);
    return r;
}

OpponentSetting ParseOpponent(const Node& p_node) {
    p_node.OnlyKeys({"m_countryId", "m_name"});
    return {p_node["m_countryId"].Int(), p_node["m_name"].String()};
}

// Checks: the invariants the rest of the game relies on. Each throws on the first fault.

void CheckName(const std::string& p_value, const std::string& p_where) {
    // Tests for emptiness only; whether a resource of that name exists is not looked up.
    if (p_value.empty()) Fail(p_where, "must not be empty");
}

// Tests the values at the keys, not the curve between them. For a curve from ParseCurve the
// reported index follows time order, which may differ from the order in the file.
void CheckChanceCurve(const engine::Curve& p_curve, const std::string& p_field) {
    if (p_curve.Empty()) Fail(p_field, "expected at least one key");
    for (size_t i = 0; i < p_curve.Keys().size(); ++i) {
        float v = p_curve.Keys()[i].value;
        if (v < 0 || v > 1) Fail(Item(p_field, i) + ".value", "a chance must lie in 0..1");
    }
}

void CheckLevels(const std::vector<LevelData>& p_levels) {
    if (p_levels.empty()) Fail("m_levels", "expected at least one level");
    for (size_t i = 0; i < p_levels.size(); ++i) {
        const LevelData& l = p_levels[i];
        // Both ends are inclusive: 1 and kMaxAreaSize are accepted, 0 is not.
        if (l.m_areaSize <= 0 || l.m_areaSize > kMaxAreaSize)
            Fail(Item("m_levels", i) + ".m_areaSize",
                 "expected 1 to " + std::to_string(kMaxAreaSize) + ", got " + std::to_string(l.m_areaSize));
        // Written as a negated comparison so that NaN fails too. Zero passes and means a level
        // without opponents.
        if (!(l.m_opponentNumber >= 0))
            Fail(Item("m_levels", i) + ".m_opponentNumber", "must not be negative");
    }
}

void CheckEnvironments(const std::vector<Environment>& p_environments) {
    if (p_environments.empty()) Fail("m_environments", "expected at least one environment");
    for (size_t i = 0; i < p_environments.size(); ++i) {
        const Environment& e = p_environments[i];
        // The common start of every path in this entry, for example "m_environments[1]".
        std::string at = Item("m_environments", i);
        CheckName(e.m_name, at + ".m_name");
        CheckName(e.m_groundTexture, at + ".m_groundTexture");
        CheckName(e.m_areaObject, at + ".m_areaObject");
        // The scatter picks a decoration uniformly from this list: it must have one.
        if (e.m_objects.empty()) Fail(at + ".m_objects", "expected at least one decoration");
        for (size_t k = 0; k < e.m_objects.size(); ++k) CheckName(e.m_objects[k], Item(at + ".m_objects", k));
    }
}

void CheckSkins(const std::vector<SkinSetting>& p_skins) {
    // Maps each id to the index where it first appeared, for the message about duplicates and for
    // the search for required ids at the end.
    std::map<int, size_t> seen;
    for (size_t i = 0; i < p_skins.size(); ++i) {
        const SkinSetting& s = p_skins[i];
        std::string at = Item("m_skins", i);
        // Id 0 and below mean "no skin" in the profile.
        if (s.m_id <= 0) Fail(at + ".m_id", "expected a positive id, got " + std::to_string(s.m_id));
        // emplace leaves an existing entry alone, so the iterator then points at the first owner.
        // Ids 1, 2, 1 fail at m_skins[2] with "id 1 already used by m_skins[0]".
        if (auto [it, fresh] = seen.emplace(s.m_id, i); !fresh)
            Fail(at + ".m_id",
                 "id " + std::to_string(s.m_id) + " already used by " + Item("m_skins", it->second));
        if (s.m_modelId <= 0) Fail(at + ".m_modelId", "expected a positive model number");
        if (s.m_textureId <= 0) Fail(at + ".m_textureId", "expected a positive texture number");
        CheckName(s.m_defaultName, at + ".m_defaultName");
    }
    // Every new profile owns these two and falls back on skin 1.
    for (int required : {1, static_cast<int>(SkinType::Unicorn)})
        if (!seen.count(required)) Fail("m_skins", "no skin with m_id " + std::to_string(required));
}

// Stored cosmetic ids are turned back into entries by position, so id k must sit at position k.
void CheckCosmetics(const std::vector<CosmeticSetting>& p_list, const std::string& p_field) {
    if (p_list.empty()) Fail(p_field, "expected at least one entry");
    for (size_t i = 0; i < p_list.size(); ++i) {
        // GameData::CosmeticAt reads entry id - 1 without comparing ids, so gaps, duplicates and a
        // changed order must all be refused. Ids 1, 3 fail at index 1, where 2 is expected.
        if (p_list[i].m_id != static_cast<int>(i) + 1)
            Fail(Item(p_field, i) + ".m_id", "expected " + std::to_string(i + 1) +
                                                 " (entry k holds id k), got " +
                                                 std::to_string(p_list[i].m_id));
        CheckName(p_list[i].m_model, Item(p_field, i) + ".m_model");
    }
}

// The levels nest (a strong scent is also a medium one) and the cone opens at most all round.
void CheckRadar(const RadarTuning& p_radar) {
    auto positive = [](float p_value, const char* p_field) {
        // The negated test refuses NaN along with zero and negative values.
        if (!(p_value > 0)) Fail(Member("m_radar", p_field), "must be above 0");
    };
    // Only the smallest of each nested set is tested against 0; the mid and max values are then
    // positive because the comparisons below keep them at or above it.
    positive(p_radar.m_digDistance, "m_digDistance");
    positive(p_radar.m_detectorMinDistance, "m_detectorMinDistance");
    positive(p_radar.m_detectorMinAngle, "m_detectorMinAngle");
    if (p_radar.m_detectorMidDistance < p_radar.m_detectorMinDistance)
        Fail("m_radar.m_detectorMidDistance", "must not be below m_detectorMinDistance");
    if (p_radar.m_detectorMaxDistance < p_radar.m_detectorMidDistance)
        Fail("m_radar.m_detectorMaxDistance", "must not be below m_detectorMidDistance");
    // The digging distance is bound only by the outermost ring, so it may lie on either side of
    // the min and mid distances.
    if (p_radar.m_detectorMaxDistance < p_radar.m_digDistance)
        Fail("m_radar.m_digDistance", "must not be beyond m_detectorMaxDistance");
    if (p_radar.m_detectorMidAngle < p_radar.m_detectorMinAngle)
        Fail("m_radar.m_detectorMidAngle", "must not be below m_detectorMinAngle");
    if (p_radar.m_detectorMaxAngle < p_radar.m_detectorMidAngle)
        Fail("m_radar.m_detectorMaxAngle", "must not be below m_detectorMidAngle");
    // The angle is measured to either side of the dog's facing, so 180 already covers the full
    // circle.
    if (p_radar.m_detectorMaxAngle > 180) Fail("m_radar.m_detectorMaxAngle", "must not be above 180");
    if (p_radar.m_detectorFrequency.Empty()) Fail("m_radar.m_detectorFrequency", "expected at least one key");
}

// Looks at the length of the pool only; the names and group numbers are not examined.
void CheckOpponents(const std::vector<OpponentSetting>& p_pool) {
    if (p_pool.empty()) Fail("m_opponents", "expected at least one name");
}

// One skin for the player's dog plus a different one for every opponent the largest level keeps
// (slots below m_opponentNumber are kept, so 2.5 keeps three).
double SkinsNeeded(const std::vector<LevelData>& p_levels) {
    // Kept as a double because the opponent number is a float from the file and may be larger than
    // an int can hold. The built-in levels have 2, 3, 3 and 4 opponents, so the result is 4 + 1 =
    // 5, and the six built-in skins suffice.
    double most = 0;
    for (const LevelData& l : p_levels)
        most = std::max(most, std::ceil(static_cast<double>(l.m_opponentNumber)));
    return most + 1;
}

// Converting to a whole number first prints "5"; to_string on the double would print "5.000000".
std::string Count(double p_value) {
    return std::to_string(static_cast<long long>(p_value));
}

// Files.

// One settings file. A file that cannot be read or parsed is reported once, and every field it
// holds keeps its built-in default.
class ConfigFile {
public:
    ConfigFile(const ConfigReader& p_read, const std::string& p_assetDir, const char* p_relativePath)
        : _path(p_assetDir + "/" + p_relativePath) {
        // The file is read during construction. After a failure _root stays empty, and that one
        // report stands for every field of the file.
        std::string problem = Open(p_read);
        if (!problem.empty()) Report(problem + "; using the built-in defaults");
    }

    [[nodiscard]] const std::string& Path() const { return _path; }
    void Report(const std::string& p_message) const { engine::Log("Config: " + _path + ": " + p_message); }

    // Reads the top-level p_field with p_parse, then vets it with p_check. On any fault: one log line
    // and p_target keeps its default. True when the file's value was taken.
    template <class T, class Parse, class Check>
    bool Field(const char* p_field, T& p_target, Parse p_parse, Check p_check) {
        // Silent on purpose: the constructor has already reported why the file could not be used.
        if (!_root) return false;
        try {
            // The value is built in a local, so a fault halfway through a list leaves p_target
            // untouched. A field absent from the file throws "missing" here and is logged like any
            // other fault.
            T value = p_parse(Node(*_root, "")[p_field]);
            p_check(value);
            p_target = std::move(value);
            return true;
        } catch (const ConfigError& e) {
            // ConfigError does not derive from std::exception, so it needs its own handler; the
            // one below takes what the JSON or standard library throws and can name only the
            // top-level field.
            Report(e.where + ": " + e.what + "; using the built-in " + p_field);
        } catch (const std::exception& e) {
            Report(std::string(p_field) + ": " + e.what() + "; using the built-in " + p_field);
        }
        return false;
    }

private:
    // Returns the description of the problem, or an empty string on success, the same convention
    // the reader follows.
    std::string Open(const ConfigReader& p_read) {
        std::string text;
        if (std::string problem = p_read(_path, text); !problem.empty()) return problem;
        try {
            Json root = Json::parse(text);
            if (!root.is_object()) return "expected a JSON object at the top";
            // Stored only after the object test, so a filled _root is always an object that fields
            // can be looked up in.
            _root = std::move(root);
        } catch (const Json::exception& e) {
            // A syntax error, or a number too large for a double. Drop the library's
            // "[json.exception.parse_error.101] " prefix.
            std::string what = e.what();
            // Erases up to and including the "] ". A message without that mark is kept whole.
            if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
            return "not valid JSON: " + what;
        }
        return {};
    }

    std::string _path;
    // Empty when the file could not be read or parsed, which Field takes as "keep the defaults".
    std::optional<Json> _root;
};

auto NameOf = [](const Node& p_node) { return p_node.String(); };
// Makes a check bound to one field name. The closure keeps the pointer and not a copy of the text,
// so p_field must outlive it; the callers pass string literals.
auto IsName(const char* p_field) {
    return [p_field](const std::string& p_value) { CheckName(p_value, p_field); };
}

// The reader for real files. It returns an empty string on success, and p_text is written only
// then.
std::string ReadConfigFile(const std::string& p_path, std::string& p_text) {
    std::error_code ec;
    // The error_code overload reports trouble by returning false instead of throwing. A directory
    // fails this test as well and counts as missing.
    if (!std::filesystem::is_regular_file(p_path, ec)) return "missing";
    std::ifstream in(p_path, std::ios::binary);
    if (!in) return "cannot be read";
    std::stringstream text;
    text << in.rdbuf();
    // Tested on the input after the copy. An empty file does not set bad, so it passes here and is
    // then reported as invalid JSON.
    if (in.bad()) return "cannot be read";
    p_text = text.str();
    return {};
}

}  // namespace

// Same loading with the disk as the source; the overload below takes any reader, so the texts can
// also come from elsewhere.
GameData LoadGameData(const std::string& p_assetDir) {
    return LoadGameData(p_assetDir, ReadConfigFile);
}

GameData LoadGameData(const std::string& p_assetDir, const ConfigReader& p_read) {
    // An untouched copy is kept because the comparison of skins and levels at the end may have to
    // restore a list already replaced in d.
    const GameData defaults = BuiltInGameData();
    GameData d = defaults;

    ConfigFile game(p_read, p_assetDir, ConfigFiles::kGame);
    // Each pair ties a field's name in the file to its place in d, so one loop serves both. The
    // lambda copies the name with [field = field] because C++17 does not allow a structured
    // binding to be captured directly.
    for (auto [field, target] : {std::pair{"m_goldBonePercentUser", &d.m_goldBonePercentUser},
                                 std::pair{"m_goldBonePercentOpponent", &d.m_goldBonePercentOpponent}})
        game.Field(field, *target, ParseCurve,
                   [field = field](const engine::Curve& c) { CheckChanceCurve(c, field); });
    // These nine names share one rule, a string that is not empty. A new resource name that must
    // be present belongs here and in the matching list of FirstConfigProblem.
    for (auto [field, target] :
         {std::pair{"m_gift", &d.m_gift}, std::pair{"m_unlockSkin", &d.m_unlockSkin},
          std::pair{"m_unlockCosmetic", &d.m_unlockCosmetic}, std::pair{"m_review", &d.m_review},
          std::pair{"m_skinIcons", &d.m_skinIcons}, std::pair{"m_hatIcons", &d.m_hatIcons},
          std::pair{"m_glassesIcons", &d.m_glassesIcons}, std::pair{"m_noHat", &d.m_noHat},
          std::pair{"m_noGlasses", &d.m_noGlasses}})
        game.Field(field, *target, NameOf, IsName(field));
    // The two page addresses have no check beyond being strings, so an empty one is accepted.
    game.Field("m_privacyPolicyUrl", d.m_privacyPolicyUrl, NameOf, [](const std::string&) {});
    game.Field("m_storeReviewUrl", d.m_storeReviewUrl, NameOf, [](const std::string&) {});
    game.Field("m_adsAppKey", d.m_adsAppKey, NameOf, [](const std::string& p_key) {
        // all_of is true for an empty string, so the length test is needed beside it. Capital
        // letters are refused.
        const bool hex = std::all_of(p_key.begin(), p_key.end(),
                                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
        if (p_key.size() != 8 || !hex) Fail("m_adsAppKey", "expected 8 lowercase hexadecimal digits");
    });
    // A plain string with a check of its own rather than Choice, because the field stores the word
    // itself and not a position.
    game.Field("m_adsLocalFill", d.m_adsLocalFill, NameOf, [](const std::string& p_fill) {
        if (p_fill != "fill" && p_fill != "nofill" && p_fill != "fail")
            Fail("m_adsLocalFill", "expected one of fill, nofill, fail, got \"" + p_fill + "\"");
    });
    // The check is empty because Colour has already verified the form and the channel range.
    game.Field(
        "m_colorUnknown", d.m_colorUnknown, [](const Node& n) { return n.Colour(); }, [](const auto&) {});

    // This object and the one for the skins are used again at the end, to report a mismatch under
    // the path of the right file.
    ConfigFile levels(p_read, p_assetDir, ConfigFiles::kLevels);
    levels.Field(
        "m_levels", d.m_levels, [](const Node& n) { return n.List<LevelData>(ParseLevel); }, CheckLevels);

    ConfigFile environments(p_read, p_assetDir, ConfigFiles::kEnvironments);
    environments.Field(
        "m_environments", d.m_environments,
        [](const Node& n) { return n.List<Environment>(ParseEnvironment); }, CheckEnvironments);

    ConfigFile skins(p_read, p_assetDir, ConfigFiles::kSkins);
    // Remembered because the fallback at the end depends on whether the skins in d came from the
    // file or are already the built-in ones.
    bool skinsFromFile = skins.Field(
        "m_skins", d.m_skins, [](const Node& n) { return n.List<SkinSetting>(ParseSkin); }, CheckSkins);

    ConfigFile cosmetics(p_read, p_assetDir, ConfigFiles::kCosmetics);
    // Hats and glasses are taken separately, so a fault in one list does not discard the other.
    for (auto [field, target] : {std::pair{"m_hats", &d.m_hats}, std::pair{"m_glasses", &d.m_glasses}})
        cosmetics.Field(
            field, *target, [](const Node& n) { return n.List<CosmeticSetting>(ParseCosmetic); },
            [field = field](const std::vector<CosmeticSetting>& l) { CheckCosmetics(l, field); });

    ConfigFile opponents(p_read, p_assetDir, ConfigFiles::kOpponents);
    // The file's names replace the built-in pool as a whole; the two are never merged.
    opponents.Field(
        "m_opponents", d.m_opponents.m_opponents,
        [](const Node& n) { return n.List<OpponentSetting>(ParseOpponent); }, CheckOpponents);

    ConfigFile radar(p_read, p_assetDir, ConfigFiles::kRadar);
    radar.Field("m_radar", d.m_radar, ParseRadar, CheckRadar);

    // Across files: the skins must outnumber the opponents of the largest level.
    double needed = SkinsNeeded(d.m_levels);
    if (static_cast<double>(d.m_skins.size()) < needed) {
        std::string problem = "m_skins: " + std::to_string(d.m_skins.size()) +
                              " skins, but the levels need " + Count(needed) + " (" + Count(needed - 1) +
                              " opponents and the player's dog)";
        // The file's skins give way first. With 3 skins in the file and levels needing 5, the six
        // built-in skins are enough and the levels stay; with levels needing 9 they are not, so
        // the levels are restored as well.
        if (skinsFromFile) {
            d.m_skins = defaults.m_skins;
            bool levelsToo = static_cast<double>(d.m_skins.size()) < needed;
            if (levelsToo) d.m_levels = defaults.m_levels;
            skins.Report(problem + (levelsToo ? "; using the built-in m_skins and m_levels"
                                              : "; using the built-in m_skins"));
        } else {
            // The skins are already the built-in ones, and those cover the built-in levels, so the
            // excess must come from the levels file.
            d.m_levels = defaults.m_levels;
            levels.Report("m_levels: " + Count(needed - 1) + " opponents need " + Count(needed) +
                          " skins, the built-in list has " + std::to_string(d.m_skins.size()) +
                          "; using the built-in m_levels");
        }
    }
    return d;
}

// Runs the loader's checks on data already in memory and returns the first fault as "path:
// message", or an empty string when none is found. The page addresses, the ad settings and the
// colour are not examined.
std::string FirstConfigProblem(const GameData& p_data) {
    try {
        CheckChanceCurve(p_data.m_goldBonePercentUser, "m_goldBonePercentUser");
        CheckChanceCurve(p_data.m_goldBonePercentOpponent, "m_goldBonePercentOpponent");
        for (auto [field, value] :
             {std::pair{"m_gift", &p_data.m_gift}, std::pair{"m_unlockSkin", &p_data.m_unlockSkin},
              std::pair{"m_unlockCosmetic", &p_data.m_unlockCosmetic},
              std::pair{"m_review", &p_data.m_review}, std::pair{"m_skinIcons", &p_data.m_skinIcons},
              std::pair{"m_hatIcons", &p_data.m_hatIcons},
              std::pair{"m_glassesIcons", &p_data.m_glassesIcons}, std::pair{"m_noHat", &p_data.m_noHat},
              std::pair{"m_noGlasses", &p_data.m_noGlasses}})
            CheckName(*value, field);
        CheckLevels(p_data.m_levels);
        CheckEnvironments(p_data.m_environments);
        CheckSkins(p_data.m_skins);
        CheckCosmetics(p_data.m_hats, "m_hats");
        CheckCosmetics(p_data.m_glasses, "m_glasses");
        CheckOpponents(p_data.m_opponents.m_opponents);
        CheckRadar(p_data.m_radar);
        // Comes after CheckLevels and CheckSkins, so the counts compared here are from lists that
        // have each passed on their own.
        double needed = SkinsNeeded(p_data.m_levels);
        if (static_cast<double>(p_data.m_skins.size()) < needed)
            Fail("m_skins",
                 std::to_string(p_data.m_skins.size()) + " skins, but the levels need " + Count(needed));
    } catch (const ConfigError& e) {
        return e.where + ": " + e.what;
    }
    return {};
}

// Writes the shape ParseOpponent reads, so the key names here must match the ones there.
std::string OpponentDataToJson(const OpponentData& p_data) {
    // One name per line keeps the generated file readable and its diffs small.
    auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string out = "{\n  \"m_opponents\": [";
    for (size_t i = 0; i < p_data.m_opponents.size(); ++i) {
        const OpponentSetting& o = p_data.m_opponents[i];
        // The comma goes before every entry but the first, so none trails after the last, which
        // JSON forbids.
        out += i ? ",\n    " : "\n    ";
        out += dump(Json{{"m_countryId", o.m_countryId}, {"m_name", o.m_name}});
    }
    // With no entries the bracket closes on the same line, giving "m_opponents": [].
    out += p_data.m_opponents.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace Tarvo
