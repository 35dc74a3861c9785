/*
 * Checks that the game's settings are read from a folder of JSON files, and that a broken file
 * costs only the part it spoils, which falls back to the built-in defaults with a log line. The
 * fixture tests work on a temporary copy of a valid set: they edit a file, load the folder while
 * capturing the log, and compare the result field by field. For that comparison Fingerprints turns
 * the loaded data into a map of texts, which is set against the same map for the defaults or for
 * the unbroken files. The last group of tests loads the shipped settings instead and checks their
 * content: names, levels, skins, cosmetics, bonus curves and arena templates.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/arena/ArenaTemplates.h"
#include "game/config/AssetNames.h"
#include "game/config/GameDataDefaults.h"
#include "game/config/GameDataLoader.h"

using namespace Tarvo;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Every field the loader fills, each as a comparable text, so a test can tell exactly which parts
// fell back to the defaults and which were kept from the files.
std::map<std::string, std::string> Fingerprints(const GameData& p_d) {
    // Tangents go into the text along with the points, so two curves through the same points but
    // of different shape still count as different.
    auto curve = [](const engine::Curve& c) {
        std::ostringstream s;
        for (const auto& k : c.Keys())
            s << k.time << ',' << k.value << ',' << k.inTangent << ',' << k.outTangent << ';';
        return s.str();
    };
    auto colour = [](const engine::Color& c) {
        std::ostringstream s;
        s << c.r << ',' << c.g << ',' << c.b << ',' << c.a;
        return s.str();
    };
    // Each list becomes one text, since a single bad entry sends the whole list back to its
    // default. Numbers are printed with the stream's usual six significant digits, so values meant
    // to differ must do so within those.
    std::ostringstream levels, envs, skins, hats, glasses, names;
    for (const auto& l : p_d.m_levels)
        levels << l.m_levelObject << ',' << l.m_areaSize << ',' << l.m_opponentNumber << ';';
    for (const auto& e : p_d.m_environments) {
        envs << e.m_name << ',' << e.m_groundTexture << ',' << e.m_areaObject;
        for (const auto& o : e.m_objects) envs << ',' << o;
        envs << ';';
    }
    // Stripes go in as a count and the two enums as their integer values.
    for (const auto& s : p_d.m_skins)
        skins << s.m_id << ',' << s.m_modelId << ',' << s.m_textureId << ',' << s.m_defaultName << ','
              << colour(s.m_color) << ',' << s.m_stripping.size() << ',' << int(s.m_size) << ','
              << s.m_barkingSoundOverride << ',' << int(s.m_unlockMode) << ';';
    for (const auto& h : p_d.m_hats) hats << h.m_id << ',' << h.m_model << ';';
    for (const auto& g : p_d.m_glasses) glasses << g.m_id << ',' << g.m_model << ';';
    for (const auto& o : p_d.m_opponents.m_opponents) names << o.m_countryId << ',' << o.m_name << ';';
    // The radar values share one text because they also fall back together: one bad distance
    // replaces the whole of m_radar.
    const RadarTuning& r = p_d.m_radar;
    std::ostringstream radar;
    radar << r.m_detectorMaxDistance << ',' << r.m_detectorMidDistance << ',' << r.m_detectorMinDistance
          << ',' << r.m_digDistance << ',' << r.m_detectorMaxAngle << ',' << r.m_detectorMidAngle << ','
          << r.m_detectorMinAngle << ',' << curve(r.m_detectorFrequency);
    // The keys are what the case table and kGameFields use to name a field, so the spelling must
    // agree in all three. A name there that matches no key here is never looked up, and the field
    // it was meant for is then expected to keep its value from the file.
    return {
        {"m_goldBonePercentUser", curve(p_d.m_goldBonePercentUser)},
        {"m_goldBonePercentOpponent", curve(p_d.m_goldBonePercentOpponent)},
        {"m_gift", p_d.m_gift},
        {"m_unlockSkin", p_d.m_unlockSkin},
        {"m_unlockCosmetic", p_d.m_unlockCosmetic},
        {"m_review", p_d.m_review},
        {"m_privacyPolicyUrl", p_d.m_privacyPolicyUrl},
        {"m_storeReviewUrl", p_d.m_storeReviewUrl},
        {"m_adsAppKey", p_d.m_adsAppKey},
        {"m_adsLocalFill", p_d.m_adsLocalFill},
        {"m_colorUnknown", colour(p_d.m_colorUnknown)},
        {"m_skinIcons", p_d.m_skinIcons},
        {"m_hatIcons", p_d.m_hatIcons},
        {"m_glassesIcons", p_d.m_glassesIcons},
        {"m_noHat", p_d.m_noHat},
        {"m_noGlasses", p_d.m_noGlasses},
        {"m_levels", levels.str()},
        {"m_environments", envs.str()},
        {"m_skins", skins.str()},
        {"m_hats", hats.str()},
        {"m_glasses", glasses.str()},
        {"m_opponents", names.str()},
        {"m_radar", radar.str()},
    };
}

// The fields that come from game.json, all of which fall back when that file is gone. A new field
// read from game.json and added to Fingerprints belongs here too, or the case that removes the
// file fails on it.
const std::set<std::string> kGameFields = {"m_goldBonePercentUser",
                                           "m_goldBonePercentOpponent",
                                           "m_gift",
                                           "m_unlockSkin",
                                           "m_unlockCosmetic",
                                           "m_review",
                                           "m_privacyPolicyUrl",
                                           "m_storeReviewUrl",
                                           "m_adsAppKey",
                                           "m_adsLocalFill",
                                           "m_colorUnknown",
                                           "m_skinIcons",
                                           "m_hatIcons",
                                           "m_glassesIcons",
                                           "m_noHat",
                                           "m_noGlasses"};

// Reads in binary so that the bytes come back unchanged, which the comparison of the generated
// names file relies on. A file that cannot be opened gives an empty text.
std::string ReadText(const fs::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private copy of the valid fixture set, to break one file at a time.
class GameDataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { fs::remove_all(_dir); }

    // Back to a fresh copy of the fixture files.
    void Reset() {
        // The process id and the test's name keep the folders of tests running at the same time
        // apart, so that one does not delete or edit the files of another.
        _dir = fs::temp_directory_path() / ("snout_config_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The old folder must go first: the copy below does not ask to overwrite, so it would fail
        // on files that are already there, and edits from an earlier case would remain.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Copies what is inside the fixture folder, not the folder itself, so the Settings folder
        // lands directly under _dir, where File() looks for it.
        fs::copy(fs::path(SNOUT_TEST_DATA_DIR) / "config/valid", _dir, fs::copy_options::recursive);
    }

    [[nodiscard]] fs::path File(const std::string& p_name) const { return _dir / "Settings" / p_name; }
    // The stream is a temporary that closes at the end of the statement, so the full text is on
    // disk before a following Load() reads it.
    void Write(const std::string& p_name, const std::string& p_text) const {
        std::ofstream(File(p_name), std::ios::binary | std::ios::trunc) << p_text;
    }
    // The loader is given the folder above Settings, just as the shipped tests give it the asset
    // folder.
    [[nodiscard]] GameData Load() const { return LoadGameData(_dir.string()); }

    // Set by Reset() and removed with everything in it by TearDown.
    fs::path _dir;
};

TEST_F(GameDataLoaderTest, ValidFilesLoadSilentlyAndReplaceEveryDefault) {
    engine::log::Capture log;
    GameData d = Load();
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    // The same holds for the other checks of this form.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    auto loaded = Fingerprints(d), defaults = Fingerprints(BuiltInGameData());
    // This works only while each value in the fixture files differs from its built-in default. A
    // field added to Fingerprints therefore needs a fixture value of its own, or it is reported as
    // not read.
    for (const auto& [field, text] : loaded) EXPECT_NE(text, defaults[field]) << field << " was not read";

    // Spot checks of the value forms: optional fields, colour arrays, enum names, fractional counts.
    EXPECT_EQ(d.m_levels[0].m_levelObject, "");
    // The count of opponents may be a fraction; the loader needs skins for it rounded up, so 3.5
    // takes four slots.
    EXPECT_FLOAT_EQ(d.m_levels[1].m_opponentNumber, 3.5f);
    EXPECT_EQ(d.m_colorUnknown, engine::Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(d.m_skins[2].m_color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(d.m_skins[1].m_size, SkinSize::Big);
    EXPECT_EQ(d.m_skins[1].m_unlockMode, UnlockMode::WatchAd);
    EXPECT_EQ(d.m_skins[1].m_stripping.size(), 3u);
    EXPECT_TRUE(d.m_skins[0].m_stripping.empty());
    EXPECT_EQ(d.m_skins[2].BarkingSound(), "Howl");
    EXPECT_EQ(d.m_opponents.m_opponents[1].m_name, "");
}

// Loads a curve whose keys are out of order and partly without tangents, to see that they are
// sorted by time and joined by straight lines. Between time 0 and time 4 the value climbs from 0
// to 0.8, a slope of 0.2.
TEST_F(GameDataLoaderTest, CurveKeysWithoutTangentsAreLinear) {
    Write("game.json", [&] {
        Json j = Json::parse(ReadText(File("game.json")));
        // Out of order on purpose; the second key's tangents are authored.
        j["m_goldBonePercentUser"] = Json::parse(
            R"([{"time": 4, "value": 0.8}, {"time": 0, "value": 0.0},
                {"time": 8, "value": 0.8, "inTangent": 0, "outTangent": 0}])");
        return j.dump();
    }());
    engine::log::Capture log;
    GameData d = Load();
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
    const engine::Curve& c = d.m_goldBonePercentUser;
    // Before the first key and after the last, the curve holds the value of the nearest key: 0 at
    // time -1 and 0.8 at time 9.
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0.0f);
    // The point that proves the line is straight. A curve easing in and out with flat tangents
    // would also pass through 0.4 at time 2, but would give only 0.125 here.
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0.2f);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 0.4f);
    EXPECT_FLOAT_EQ(c.Evaluate(4), 0.8f);
    EXPECT_FLOAT_EQ(c.Evaluate(9), 0.8f);
    // Key 1 is the one at time 4 after sorting, and its missing tangent is filled in as 0.8 / 4 =
    // 0.2. Key 2, at time 8, keeps the 0 written in the file.
    EXPECT_FLOAT_EQ(c.Keys()[1].inTangent, 0.2f);
    EXPECT_FLOAT_EQ(c.Keys()[2].inTangent, 0.0f);
}

// How a case breaks a file: its new text from the old, or nullopt to delete it.
using Rewrite = std::function<std::optional<std::string>(const std::string&)>;

// Replaces the whole file and ignores the old text, for input that is not JSON at all or has the
// wrong shape at the top.
Rewrite Text(std::string p_text) {
    return [=](const std::string&) { return p_text; };
}
// An empty optional is not the same as an empty text: this deletes the file, while Text("") leaves
// an empty one, and the loader reports the two differently.
Rewrite Remove() {
    return [](const std::string&) { return std::nullopt; };
}
// Parses the old text, changes it and writes it out again, so the file stays valid JSON and only
// the edited value can be at fault. The edit is captured by copy, because the Rewrite outlives
// this call.
Rewrite Edit(std::function<void(Json&)> p_edit) {
    return [=](const std::string& p_old) {
        Json j = Json::parse(p_old);
        p_edit(j);
        return j.dump();
    };
}
// Indexing a JSON object with a key it lacks adds that key, so Set can also plant an unknown
// field, as the case with m_areSize does. The list and the entry should exist in the fixture
// already.
Rewrite Set(const char* p_list, int p_index, const char* p_key, Json p_value) {
    return Edit([=](Json& j) { j[p_list][p_index][p_key] = p_value; });
}
// Replaces or adds a whole top-level field, such as swapping m_levels for an empty list.
Rewrite SetTop(const char* p_key, Json p_value) {
    return Edit([=](Json& j) { j[p_key] = p_value; });
}

// One broken thing per case: exactly one log line naming the file and the field, the affected part
// back at its built-in default, everything else still as the files say.
TEST_F(GameDataLoaderTest, BrokenFilesFallBackWithOneLogLine) {
    struct Case {
        // The file that is edited. It is not always the one blamed: asking for more opponents in
        // levels.json is reported against the skins in skins.json.
        const char* file;
        Rewrite rewrite;
        const char* logFile;  // the file the line names
        // Only the beginning of the message has to match, so a case can stop before the JSON
        // parser's own wording or before the closing note on which default is used.
        const char* message;  // expected after "Config: <dir>/Settings/<logFile>: "
        // Fields expected at their built-in value. Those named neither here nor in changed must be
        // the same as in the unbroken files.
        std::set<std::string> fallen;
        // With 4.01 opponents, for example, the edited levels are kept and only the skins fall
        // back, as the built-in six are enough. With 9 opponents ten skins are needed, so the
        // levels fall back as well and changed stays empty.
        std::set<std::string> changed = {};  // kept from the edited file, so not the fixture's value
    };
    // An empty list, for the fields that need at least one entry.
    const Json kArr = Json::array();
    // clang-format off
    const Case cases[] = {
        {"game.json", Remove(), "game.json", "missing; using the built-in defaults", kGameFields},
        {"levels.json", Text(R"({"m_levels": [)"), "levels.json", "not valid JSON: ", {"m_levels"}},
        {"levels.json", Text(""), "levels.json", "not valid JSON: ", {"m_levels"}},
        {"levels.json", Text(R"({"m_levels": 1E400})"), "levels.json", "not valid JSON: number overflow", {"m_levels"}},
        {"levels.json", Text("[]"), "levels.json", "expected a JSON object at the top; using the built-in defaults", {"m_levels"}},
        {"cosmetics.json", Text("{\"m_hats\": [{\"m_id\": 1, \"m_model\": \"\xC3\"}]}"), "cosmetics.json", "not valid JSON: ", {"m_hats", "m_glasses"}},
        {"levels.json", Set("m_levels", 1, "m_areaSize", "big"), "levels.json", "m_levels[1].m_areaSize: expected an integer; using the built-in m_levels", {"m_levels"}},
        {"levels.json", Set("m_levels", 0, "m_areaSize", 16.5), "levels.json", "m_levels[0].m_areaSize: expected an integer", {"m_levels"}},
        {"levels.json", Set("m_levels", 0, "m_areaSize", 0), "levels.json", "m_levels[0].m_areaSize: expected 1 to 1000, got 0", {"m_levels"}},
        {"levels.json", Set("m_levels", 0, "m_areaSize", 5000000000LL), "levels.json", "m_levels[0].m_areaSize: integer out of range", {"m_levels"}},
        {"levels.json", Set("m_levels", 1, "m_opponentNumber", -1), "levels.json", "m_levels[1].m_opponentNumber: must not be negative", {"m_levels"}},
        {"levels.json", Set("m_levels", 1, "m_opponentNumber", "2"), "levels.json", "m_levels[1].m_opponentNumber: expected a number", {"m_levels"}},
        {"levels.json", Set("m_levels", 0, "m_areSize", 3), "levels.json", "m_levels[0].m_areSize: unknown field", {"m_levels"}},
        {"levels.json", Edit([](Json& j) { j["m_levels"][0].erase("m_areaSize"); }), "levels.json", "m_levels[0].m_areaSize: missing", {"m_levels"}},
        {"levels.json", SetTop("m_levels", kArr), "levels.json", "m_levels: expected at least one level", {"m_levels"}},
        {"levels.json", SetTop("m_levels", Json::object()), "levels.json", "m_levels: expected a list", {"m_levels"}},
        {"levels.json", Edit([](Json& j) { j.erase("m_levels"); }), "levels.json", "m_levels: missing; using the built-in m_levels", {"m_levels"}},
        // The fixture's five skins cover 3.5 opponents (four slots) exactly; 4.01 needs a sixth,
        // which the built-in list has; nine opponents are beyond it too.
        {"levels.json", Set("m_levels", 1, "m_opponentNumber", 4.01), "skins.json", "m_skins: 5 skins, but the levels need 6", {"m_skins"}, {"m_levels"}},
        {"levels.json", Set("m_levels", 1, "m_opponentNumber", 9), "skins.json", "m_skins: 5 skins, but the levels need 10", {"m_skins", "m_levels"}},
        {"skins.json", Set("m_skins", 0, "m_id", 19), "skins.json", "m_skins: no skin with m_id 1; using the built-in m_skins", {"m_skins"}},
        {"skins.json", Set("m_skins", 1, "m_id", 19), "skins.json", "m_skins: no skin with m_id 101", {"m_skins"}},
        {"skins.json", Set("m_skins", 3, "m_id", 7), "skins.json", "m_skins[3].m_id: id 7 already used by m_skins[2]", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_size", "Huge"), "skins.json", "m_skins[0].m_size: expected one of Small, Normal, Big, got \"Huge\"", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_unlockMode", 4), "skins.json", "m_skins[0].m_unlockMode: expected a string", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_color", "#12345"), "skins.json", "m_skins[0].m_color: expected a colour", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_color", Json::array({1, 0.5})), "skins.json", "m_skins[0].m_color: expected a colour", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_color", Json::array({2, 0, 0})), "skins.json", "m_skins[0].m_color[0]: colour channel outside 0..1", {"m_skins"}},
        {"skins.json", Set("m_skins", 1, "m_color", Json::array({0.5, -0.1, 0, 1})), "skins.json", "m_skins[1].m_color[1]: colour channel outside 0..1", {"m_skins"}},
        {"skins.json", Set("m_skins", 2, "m_stripping", Json::array({1, "x"})), "skins.json", "m_skins[2].m_stripping[1]: expected an integer", {"m_skins"}},
        {"skins.json", Set("m_skins", 0, "m_defaultName", ""), "skins.json", "m_skins[0].m_defaultName: must not be empty", {"m_skins"}},
        {"skins.json", Set("m_skins", 4, "m_modelId", 0), "skins.json", "m_skins[4].m_modelId: expected a positive model number", {"m_skins"}},
        {"environments.json", SetTop("m_environments", kArr), "environments.json", "m_environments: expected at least one environment", {"m_environments"}},
        {"environments.json", Set("m_environments", 0, "m_objects", kArr), "environments.json", "m_environments[0].m_objects: expected at least one decoration", {"m_environments"}},
        {"environments.json", Set("m_environments", 0, "m_objects", Json::array({3})), "environments.json", "m_environments[0].m_objects[0]: expected a string", {"m_environments"}},
        {"environments.json", Set("m_environments", 0, "m_groundTexture", ""), "environments.json", "m_environments[0].m_groundTexture: must not be empty", {"m_environments"}},
        {"cosmetics.json", Edit([](Json& j) { std::swap(j["m_hats"][0], j["m_hats"][1]); }), "cosmetics.json", "m_hats[0].m_id: expected 1 (entry k holds id k), got 2; using the built-in m_hats", {"m_hats"}},
        {"cosmetics.json", SetTop("m_glasses", kArr), "cosmetics.json", "m_glasses: expected at least one entry", {"m_glasses"}},
        {"opponents.json", SetTop("m_opponents", kArr), "opponents.json", "m_opponents: expected at least one name", {"m_opponents"}},
        {"opponents.json", Set("m_opponents", 0, "m_name", 5), "opponents.json", "m_opponents[0].m_name: expected a string", {"m_opponents"}},
        {"game.json", SetTop("m_goldBonePercentUser", kArr), "game.json", "m_goldBonePercentUser: expected at least one key", {"m_goldBonePercentUser"}},
        {"game.json", Set("m_goldBonePercentOpponent", 0, "value", 1.5), "game.json", "m_goldBonePercentOpponent[0].value: a chance must lie in 0..1", {"m_goldBonePercentOpponent"}},
        {"game.json", SetTop("m_gift", ""), "game.json", "m_gift: must not be empty", {"m_gift"}},
        {"game.json", SetTop("m_adsAppKey", "5E0F1D2C"), "game.json", "m_adsAppKey: expected 8 lowercase hexadecimal digits", {"m_adsAppKey"}},
        {"game.json", SetTop("m_adsLocalFill", "sometimes"), "game.json", "m_adsLocalFill: expected one of fill, nofill, fail, got \"sometimes\"", {"m_adsLocalFill"}},
        {"game.json", SetTop("m_colorUnknown", 7), "game.json", "m_colorUnknown: expected a colour", {"m_colorUnknown"}},
        {"radar.json", Remove(), "radar.json", "missing; using the built-in defaults", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_digDistance"] = 0; }), "radar.json", "m_radar.m_digDistance: must be above 0; using the built-in m_radar", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_detectorMidDistance"] = 3; }), "radar.json", "m_radar.m_detectorMidDistance: must not be below m_detectorMinDistance", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_digDistance"] = 20; }), "radar.json", "m_radar.m_digDistance: must not be beyond m_detectorMaxDistance", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_detectorMaxAngle"] = 40; }), "radar.json", "m_radar.m_detectorMaxAngle: must not be below m_detectorMidAngle", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_detectorMaxAngle"] = 181; }), "radar.json", "m_radar.m_detectorMaxAngle: must not be above 180", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_detectorFrequency"] = Json::array(); }), "radar.json", "m_radar.m_detectorFrequency: expected at least one key", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"]["m_digDist"] = 2; }), "radar.json", "m_radar.m_digDist: unknown field", {"m_radar"}},
        {"radar.json", Edit([](Json& j) { j["m_radar"].erase("m_detectorMinAngle"); }), "radar.json", "m_radar.m_detectorMinAngle: missing", {"m_radar"}},
    };
    // clang-format on
    const auto valid = Fingerprints(Load());
    // Both reference maps are made once, before the loop touches the files; the one for the valid
    // set uses the fresh copy from SetUp.
    const auto defaults = Fingerprints(BuiltInGameData());
    for (const Case& c : cases) {
        // Each case starts from unbroken files, so the damage of the one before cannot add a
        // second log line or another fallen field.
        Reset();
        std::string label = std::string(c.file) + " / " + c.message;
        // A rewrite that returns no text means the file is to be deleted.
        if (auto text = c.rewrite(ReadText(File(c.file))))
            Write(c.file, *text);
        else
            fs::remove(File(c.file));

        // Capturing starts anew for each case and after the edit, so the lines counted below come
        // from this one load.
        engine::log::Capture log;
        auto loaded = Fingerprints(Load());
        // Reports the lines and moves on to the next case instead of ending the test, so one run
        // shows all the failing cases. Going on within this case would read a first line that may
        // not exist.
        if (log.Lines().size() != 1u) {
            ADD_FAILURE() << label << ": " << log.Lines().size() << " log lines";
            for (const auto& l : log.Lines()) ADD_FAILURE() << l;
            continue;
        }
        const std::string& line = log.Lines()[0];
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix: the result is 0 when the line begins with the expected text.
        EXPECT_EQ(line.rfind("Config: " + File(c.logFile).string() + ": " + c.message, 0), 0u) << line;
        for (const auto& [field, text] : loaded) {
            // A changed field matches neither reference map, since its value comes from the edited
            // file.
            if (c.changed.count(field)) continue;
            // This checks both directions: the fallen fields really are the defaults, and the
            // damage has not spread to any other field.
            EXPECT_EQ(text, c.fallen.count(field) ? defaults.at(field) : valid.at(field))
                << label << ": " << field;
        }
    }
}

// Five opponents and the player's own dog need six skins, one more than the fixture has. The full
// sentence is checked here, while the table above stops at the number needed.
TEST_F(GameDataLoaderTest, SkinShortageWordsTheNeed) {
    Write("levels.json", R"({"m_levels": [{"m_areaSize": 10, "m_opponentNumber": 5}]})");
    engine::log::Capture log;
    GameData d = Load();
    // Ends the test on any other count, because the message further down reads the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains("m_skins: 5 skins, but the levels need 6 (5 opponents and the player's dog); using "
                     "the built-in m_skins"))
        << log.Lines()[0];
    // The level just written is kept, as only the skins are replaced.
    EXPECT_EQ(d.m_levels.size(), 1u);
}

// With the whole folder gone, each of the seven settings files is reported by itself and the game
// still gets complete data.
TEST_F(GameDataLoaderTest, NothingReadableGivesTheDefaultsWithALinePerFile) {
    fs::remove_all(_dir / "Settings");
    engine::log::Capture log;
    auto loaded = Fingerprints(Load());
    EXPECT_EQ(loaded, Fingerprints(BuiltInGameData()));
    // Seven such lines, and seven lines in all, leave no room for any other message. A new
    // settings file raises both numbers.
    EXPECT_EQ(log.Count("missing; using the built-in defaults"), 7);
    EXPECT_EQ(log.Lines().size(), 7u);
}

TEST_F(GameDataLoaderTest, OpponentsFileRoundTrips) {
    OpponentData pool;
    // The names hold what JSON has to escape or carry through unharmed: quotes, a backslash and a
    // letter of two UTF-8 bytes. There is also a blank line for the text reader to deal with.
    pool.UpdateListFromText("Ace\n#a\nRex \"the\" Quick\n\nZo\xC3\xAB\n#b\nBack\\slash\n");
    Write("opponents.json", OpponentDataToJson(pool));
    engine::log::Capture log;
    GameData d = Load();
    ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(d.m_opponents.m_opponents.size(), pool.m_opponents.size());
    for (size_t i = 0; i < pool.m_opponents.size(); ++i) {
        // The expected values come from the pool itself, so this proves that writing and reading
        // agree, not which group number a name should get.
        EXPECT_EQ(d.m_opponents.m_opponents[i].m_name, pool.m_opponents[i].m_name);
        EXPECT_EQ(d.m_opponents.m_opponents[i].m_countryId, pool.m_opponents[i].m_countryId);
    }
}

// The shipped content.

TEST(ShippedGameDataTest, LoadsWithoutAnyLogLine) {
    engine::log::Capture log;
    GameData d = LoadGameData(SNOUT_ASSET_DIR);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(FirstConfigProblem(d), "");
}

TEST(ShippedGameDataTest, NamesPoolIsGeneratedFromTheNamesText) {
    OpponentData pool;
    ASSERT_TRUE(pool.UpdateList(std::string(SNOUT_ASSET_DIR) + "/" + ConfigFiles::kNamesText));
    // Compares the texts byte for byte, so a change made by hand in the generated file fails here,
    // as does a names list edited without running the tool again.
    EXPECT_EQ(OpponentDataToJson(pool), ReadText(fs::path(SNOUT_ASSET_DIR) / ConfigFiles::kOpponents))
        << "run the opponent_names tool after editing the names";
    EXPECT_GE(pool.m_opponents.size(), 150u);
    std::set<int> groups;
    std::set<std::string> unique;
    // The length limit below counts bytes, so an accented letter stored as two bytes takes up two
    // of the 13.
    for (const auto& o : pool.m_opponents) {
        groups.insert(o.m_countryId);
        unique.insert(o.m_name);
        EXPECT_FALSE(o.m_name.empty());
        // Same room on the score board as a player's name (13 characters).
        EXPECT_LE(o.m_name.size(), 13u) << o.m_name;
    }
    EXPECT_GE(groups.size(), 4u);
    // A set keeps one copy of each name, so a repeated name makes it smaller than the pool.
    EXPECT_EQ(unique.size(), pool.m_opponents.size()) << "a name appears twice";
}

TEST(ShippedGameDataTest, ContentMakesARealGame) {
    GameData d = LoadGameData(SNOUT_ASSET_DIR);

    ASSERT_GE(d.m_levels.size(), 4u);
    // Each level is compared with the one before it, hence the start at 1. Equal neighbours are
    // allowed.
    for (size_t i = 1; i < d.m_levels.size(); ++i) {
        EXPECT_GE(d.m_levels[i].m_areaSize, d.m_levels[i - 1].m_areaSize) << i;
        EXPECT_GE(d.m_levels[i].m_opponentNumber, d.m_levels[i - 1].m_opponentNumber) << i;
    }
    // The loop would also pass if all the levels were the same size, so the last one has to be
    // larger than the first.
    EXPECT_GT(d.m_levels.back().m_areaSize, d.m_levels.front().m_areaSize);

    ASSERT_GE(d.m_environments.size(), 3u);
    std::set<std::string> grounds;
    for (const auto& e : d.m_environments) {
        grounds.insert(e.m_groundTexture);
        // The ground texture follows from the environment's name, so renaming one means renaming
        // the other.
        EXPECT_EQ(e.m_groundTexture, "tex_ground_" + e.m_name);
        // Counts different decorations: a name listed twice to make it more common counts once.
        EXPECT_GE(std::set<std::string>(e.m_objects.begin(), e.m_objects.end()).size(), 4u) << e.m_name;
    }
    EXPECT_EQ(grounds.size(), d.m_environments.size());

    ASSERT_GE(d.m_skins.size(), 24u);
    std::set<int> sizes, modes, models, textures;
    std::set<std::string> names;
    for (const auto& s : d.m_skins) {
        sizes.insert(int(s.m_size));
        modes.insert(int(s.m_unlockMode));
        models.insert(s.m_modelId);
        textures.insert(s.m_textureId);
        names.insert(s.m_defaultName);
        EXPECT_LE(s.m_stripping.size(), 3u) << s.m_id;
        // Stripe choice k shows the shared coat k, so no skin's own coat may be one of those.
        EXPECT_GT(s.m_textureId, 3) << s.m_id;
        // The range here and the count of eight different models further down together mean that
        // every model from 1 to 8 is used by some skin.
        EXPECT_GE(s.m_modelId, 1) << s.m_id;
        EXPECT_LE(s.m_modelId, 8) << s.m_id;
    }
    // The sets hold the enums' integer values, so each of the three sizes and, on the next line,
    // each of the five unlock modes must occur in at least one skin.
    EXPECT_EQ(sizes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(models.size(), 8u);
    // As many different coats as skins means that no two skins share one; the default names are
    // held to the same rule.
    EXPECT_EQ(textures.size(), d.m_skins.size());
    EXPECT_EQ(names.size(), d.m_skins.size());

    ASSERT_GE(d.m_hats.size(), 10u);
    ASSERT_GE(d.m_glasses.size(), 8u);
    // The model name must be the one built from the id, so an entry cannot point at the model of
    // another.
    for (const auto& h : d.m_hats) EXPECT_EQ(h.m_model, AssetNames::HatModelName(h.m_id));
    for (const auto& g : d.m_glasses) EXPECT_EQ(g.m_model, AssetNames::GlassesModelName(g.m_id));

    // A player far behind gets more help than one in the lead, and never a certainty.
    for (const engine::Curve* c : {&d.m_goldBonePercentUser, &d.m_goldBonePercentOpponent}) {
        // The curves are read at how far behind a player is, and the chance at 10 must be above
        // the one at 0. A value of 100 stands for a gap far beyond that, where the chance must
        // still be below 1.
        EXPECT_LT(c->Evaluate(0), c->Evaluate(10));
        EXPECT_LT(c->Evaluate(100), 1.0f);
    }
}

// Decorations and fence pieces are found by template name when the arena is built.
TEST(ShippedGameDataTest, EnvironmentsNameExistingArenaTemplates) {
    engine::World world;
    // The templates have to be registered before the lookups below, which search this world by
    // name.
    RegisterArenaTemplates(world);
    // The built-in data is checked along with the shipped data, because a broken environments.json
    // puts the built-in decorations into the arena.
    for (const GameData& d : {LoadGameData(SNOUT_ASSET_DIR), BuiltInGameData()})
        for (const Environment& e : d.m_environments) {
            EXPECT_NE(world.FindTemplate(e.m_areaObject), nullptr) << e.m_name << ": " << e.m_areaObject;
            // A name without a template gives a null pointer; the failure message shows the
            // environment and the name that was not found.
            for (const std::string& o : e.m_objects)
                EXPECT_NE(world.FindTemplate(o), nullptr) << e.m_name << ": " << o;
        }
}

}  // namespace
