// The language manager's lookups: which language is current, the fallback from the current table
// to English to the key, tables that break the format, several table sources, and the picker.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/localisation/Languages.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/Localize.h"
#include "tests/game/localisation/LanguageFixture.h"

namespace Tarvo {
namespace {

// The two tables differ on purpose: "both" and "count" are in each, "frOnly" and "enOnly" in one,
// and "empty" has an entry in French but no text. "count" has its placeholder twice in French, so
// a fill that stops at the first one shows up.
const char* kFrench = R"(<L><e Key="both">Les deux</e><e Key="empty"></e><e Key="frOnly">Seulement</e>)"
                      R"(<e Key="count">[X] os, [X] fois</e></L>)";
const char* kEnglish =
    R"(<L><e Key="both">Both</e><e Key="empty">Empty in French</e><e Key="enOnly">Only English</e>)"
    R"(<e Key="count">[X] bones</e></L>)";

// One row sets up the device language and which table files exist, then names the key to ask for
// and what must come back. An expected text equal to the key means that no table had any text for
// it.
struct LookupCase {
    const char* name;
    const char* device;  // what the device reports (a code, a locale or a name)
    bool french, english;
    const char* key;
    const char* expected;
    SystemLanguage current;
};

using LanguageManagerTest = LanguageFixture;

// Each row runs against freshly written files and a reset manager. An entry with no text falls
// through to English just as a missing one does, and a device language without a table gives way
// to English as the current language, even in the last row, where English has no file either.
TEST_F(LanguageManagerTest, LookupFallsBackFromTheCurrentTableToEnglishToTheKey) {
    using enum SystemLanguage;
    const LookupCase cases[] = {
        {"French text", "fr", true, true, "both", "Les deux", French},
        {"only in English", "fr", true, true, "enOnly", "Only English", French},
        {"empty in French", "fr", true, true, "empty", "Empty in French", French},
        {"only in French", "fr", true, true, "frOnly", "Seulement", French},
        {"unknown everywhere", "fr", true, true, "nowhere", "nowhere", French},
        {"the empty key", "fr", true, true, "", "", French},
        {"device language by locale", "fr_CA.UTF-8", true, true, "both", "Les deux", French},
        {"device language by name", "french", true, true, "both", "Les deux", French},
        {"no table for the device language", "nl", true, true, "both", "Both", English},
        {"no device language at all", "", true, true, "both", "Both", English},
        {"a code nobody speaks", "zz", true, true, "enOnly", "Only English", English},
        {"no English table: only in English", "fr", true, false, "enOnly", "enOnly", French},
        {"no English table: empty in French", "fr", true, false, "empty", "empty", French},
        {"no English table: French text", "fr", true, false, "both", "Les deux", French},
        {"no table at all", "de", false, false, "both", "both", English},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the row before would otherwise linger: the rows without an English table would
        // still find the one written for the rows above them.
        std::filesystem::remove_all(dir / "Tables");
        if (c.french) Table("Tables/A", "French", kFrench);
        if (c.english) Table("Tables/A", "English", kEnglish);
        engine::Device::SetLanguage(c.device);
        // Tables are kept once read, so without the reset this row could be answered from the
        // files of the last one.
        LanguageManager::Reset();
        EXPECT_EQ(LanguageManager::GetStringForKey(c.key), c.expected);
        EXPECT_EQ(LanguageManager::CurrentLanguage(), c.current);
        EXPECT_EQ(LanguageManager::SelectedLanguage(), LanguageName(c.current));
    }
}

// HasStringForKey is narrower than GetStringForKey: it does not look in English, and it asks
// whether the entry is there, not whether it has text.
TEST_F(LanguageManagerTest, PlaceholdersAreFilledAndHasStringAsksTheCurrentTableOnly) {
    Table("Tables/A", "French", kFrench);
    Table("Tables/A", "English", kEnglish);
    engine::Device::SetLanguage("fr");
    EXPECT_EQ(LanguageManager::GetStringForKey("count", "12"), "12 os, 12 fois");
    // The value put in is itself the placeholder. A fill that searched its own result again from
    // the start would find it each time and never finish.
    EXPECT_EQ(LanguageManager::GetStringForKey("count", "[X]"), "[X] os, [X] fois") << "no endless refill";
    EXPECT_TRUE(LanguageManager::HasStringForKey("frOnly"));
    // The entry counts although its text is empty, while GetStringForKey would return the English
    // text for this same key.
    EXPECT_TRUE(LanguageManager::HasStringForKey("empty"));
    EXPECT_FALSE(LanguageManager::HasStringForKey("enOnly"));
    EXPECT_FALSE(LanguageManager::HasStringForKey(""));
}

TEST_F(LanguageManagerTest, TheFirstSourceToDefineAKeyWins) {
    // Replaces the one-source list from SetUp and resets the manager, so it comes before any
    // lookup. The order of the names is the order of precedence.
    Sources({"Tables/A", "Tables/B"});
    Table("Tables/A", "English", R"(<L><e Key="shared">from A</e></L>)");
    Table("Tables/B", "English", R"(<L><e Key="shared">from B</e><e Key="onlyB">B only</e></L>)");
    // Only the second source has Spanish, which is enough for Spanish to be the current language.
    Table("Tables/B", "Spanish", R"(<L><e Key="shared">de B</e></L>)");
    engine::Device::SetLanguage("es");
    EXPECT_EQ(LanguageManager::GetStringForKey("shared"), "de B") << "A has no Spanish file";
    LanguageManager::SetLanguage(SystemLanguage::English);
    EXPECT_EQ(LanguageManager::GetStringForKey("shared"), "from A");
    EXPECT_EQ(LanguageManager::GetStringForKey("onlyB"), "B only");
}

// One fault rejects the whole file. Each broken text also holds a good "both" entry, so getting
// the English "Both" shows that nothing was kept from the part before the fault.
TEST_F(LanguageManagerTest, ABrokenTableIsLoggedOnceAndCountsAsMissing) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"malformed XML", R"(<L><e Key="both">Les deux</L>)"},
        {"a key given twice", R"(<L><e Key="both">Les deux</e><e Key="both">Encore</e></L>)"},
        {"an entry without Key", R"(<L><e Key="both">Les deux</e><e>Sans clé</e></L>)"},
        {"a comment under the root", R"(<L><!-- note --><e Key="both">Les deux</e></L>)"},
        {"not UTF-8", "<L><e Key=\"both\">Les deux \xFF</e></L>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table("Tables/A", "English", kEnglish);
        Table("Tables/A", "French", c.text);
        engine::Device::SetLanguage("fr");
        LanguageManager::Reset();
        // Captures from after the reset, so the count covers just the lookups below: three of
        // them, one line in the log.
        engine::log::Capture log;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(LanguageManager::GetStringForKey("both"), "Both");
        EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::English);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Count("Language: "), 1);
        EXPECT_EQ(log.Count("French.xml"), 1);
        // Asking for French by name does not bring the rejected table back; the lookup still ends
        // in English and logs nothing more.
        LanguageManager::SetLanguage(SystemLanguage::French);
        EXPECT_EQ(LanguageManager::GetStringForKey("both"), "Both");
        EXPECT_EQ(log.Lines().size(), 1u) << "the file is not read again";
    }
}

// The way back from a language without tables goes to the device's language first. English has a
// table here too, so "Both" would mean that step was skipped.
TEST_F(LanguageManagerTest, ALanguageWithoutTablesDoesNotStayCurrent) {
    Table("Tables/A", "English", kEnglish);
    Table("Tables/A", "French", kFrench);
    engine::Device::SetLanguage("fr");
    LanguageManager::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(LanguageManager::GetStringForKey("both"), "Les deux") << "back to the device's language";
    EXPECT_EQ(LanguageManager::CurrentLanguage(), SystemLanguage::French);
}

TEST_F(LanguageManagerTest, LocalizeShowsItsKeysText) {
    Table("Tables/A", "English", kEnglish);
    engine::World world;
    world.BeginConstruction();
    engine::GameObject& go = engine::GameObject::Create("Label");
    auto& label = go.AddComponent<engine::UILabel>();
    auto& text = go.AddComponent<Localize>();
    // The label and the key are set before construction ends, because the text is expected on the
    // label right after that, with no frame run.
    text.m_text = &label;
    text.m_key = "enOnly";
    world.EndConstruction();
    EXPECT_EQ(label.m_text, "Only English");
    text.SetLocalizedText("nowhere");
    EXPECT_EQ(label.m_text, "nowhere");
}

// Tables in which the languages name themselves under "language.N", N being the picker position.
// German holds only its own name, at position 3.
class LanguagesTest : public LanguageFixture {
protected:
    // The base goes first: it makes the scratch folder and points the manager at it, and the
    // tables are written there.
    void SetUp() override {
        LanguageFixture::SetUp();
        Table("Tables/A", "English",
              R"(<L><e Key="language.0">English</e><e Key="language.9">Español</e></L>)");
        Table("Tables/A", "Spanish",
              R"(<L><e Key="language.0">English</e><e Key="language.9">Español</e></L>)");
        Table("Tables/A", "German", R"(<L><e Key="language.3">Deutsch</e></L>)");
        world.RegisterScene("SceneGame", [] {});
    }
    Languages& Picker() {
        engine::GameObject& go = engine::GameObject::Create("Picker");
        auto& label = go.AddComponent<engine::UILabel>();
        auto& picker = go.AddComponent<Languages>();
        picker.m_languageCurrent = &label;
        return picker;
    }
    engine::World world;
};

// The positions just outside the range, -1 and 10, and the two extremes of int must change nothing
// but the log.
TEST_F(LanguagesTest, ChangeLanguageTakesOnlyThePickersTenPositions) {
    const struct {
        int position;
        std::optional<SystemLanguage> chosen;  // none: ignored
    } cases[] = {{0, SystemLanguage::English}, {9, SystemLanguage::Spanish}, {3, SystemLanguage::German},
                 {-1, std::nullopt},           {10, std::nullopt},           {INT_MAX, std::nullopt},
                 {INT_MIN, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Italian is not among the choices below, so a position that is taken must replace it and
        // one that is ignored must leave it selected.
        LanguageManager::SetLanguage(SystemLanguage::Italian);
        world.LoadSceneNow("SceneGame");  // a fresh scene, no load pending
        Languages& picker = Picker();
        engine::log::Capture log;
        picker.ChangeLanguage(c.position);
        if (c.chosen) {
            EXPECT_EQ(LanguageManager::SelectedLanguage(), LanguageName(*c.chosen));
            EXPECT_FALSE(world.SceneLoadPending()) << "the screen stays; its labels follow";
            // Checked without running a frame, so the label has to change within the call. For
            // position 3 the name can come only from the German table, the one that has
            // "language.3".
            EXPECT_EQ(picker.m_languageCurrent->m_text,
                      LanguageManager::GetStringForKey(keys::LanguageNameKey(c.position)));
        } else {
            EXPECT_EQ(LanguageManager::SelectedLanguage(), "Italian");
            EXPECT_FALSE(world.SceneLoadPending());
            EXPECT_EQ(log.Count("no language at picker position"), 1);
        }
    }
}

TEST_F(LanguagesTest, ThePickerNamesTheCurrentLanguage) {
    engine::Device::SetLanguage("es");
    Languages& picker = Picker();
    engine::HeadlessBackend backend(world);
    // The picker's label is filled by the time the first frame has run.
    backend.Step(1);
    EXPECT_EQ(picker.m_languageCurrent->m_text, "Español");
    // Japanese is offered at position 5 although this fixture writes no table for it.
    EXPECT_EQ(picker.LanguagesOffered()[5], SystemLanguage::Japanese);
}

}  // namespace
}  // namespace Tarvo
