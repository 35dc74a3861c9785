// The language tables the game ships: every file reads, every language holds every key the code
// asks for (keys::kAll) and nothing else, translations keep their placeholders and are not English
// copies, and every character of every table has a glyph in one of the bundled fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/ui/Font.h"
#include "game/localisation/LanguageSettings.h"
#include "game/localisation/LanguageTable.h"
#include "game/localisation/LocalisationKeys.h"
#include "game/localisation/SystemLanguage.h"

namespace Tarvo {
namespace {

struct ShippedFile {
    std::string path;
    LanguageTable entries;
};

// Every source's file of every offered language, read; a file that is missing or rejected fails
// the test that asks for it.
class ShippedTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new std::map<SystemLanguage, std::vector<ShippedFile>>();
        sources = LoadLanguageSettings(SNOUT_ASSET_DIR);
        for (SystemLanguage language : kOfferedLanguages) {
            for (const LanguageSettings& source : sources) {
                ShippedFile file;
                file.path = std::string(SNOUT_ASSET_DIR) + "/" + source.m_name + "/" +
                            std::string(LanguageName(language)) + ".xml";
                std::ifstream in(file.path, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                LanguageTableResult r = ReadLanguageTable(text.str());
                if (in && r.Ok())
                    file.entries = std::move(r.entries);
                else
                    problems.push_back(file.path + ": " + (in ? r.error : "cannot be read"));
                (*files)[language].push_back(std::move(file));
            }
        }
    }
    static void TearDownTestSuite() { delete files; }

    // The language's entries over all sources, the first source winning as in the game.
    static LanguageTable Merged(SystemLanguage p_language) {
        LanguageTable merged;
        for (const ShippedFile& file : (*files)[p_language])
            merged.insert(file.entries.begin(), file.entries.end());
        return merged;
    }

    static std::set<std::string> CodeKeys() {
        std::set<std::string> all(keys::kAll.begin(), keys::kAll.end());
        for (int i = 0; i < keys::kLanguageNameCount; ++i) all.insert(keys::LanguageNameKey(i));
        return all;
    }

    static inline std::map<SystemLanguage, std::vector<ShippedFile>>* files = nullptr;
    static inline std::vector<LanguageSettings> sources;
    static inline std::vector<std::string> problems;
};

TEST_F(ShippedTablesTest, EverySourceHasAReadableFileForEveryLanguage) {
    EXPECT_GE(sources.size(), 1u);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(ShippedTablesTest, EveryLanguageHoldsExactlyTheCodesKeys) {
    const std::set<std::string> code = CodeKeys();
    EXPECT_EQ(code.size(), keys::kAll.size() + keys::kLanguageNameCount)
        << "a key listed twice in keys::kAll";
    for (SystemLanguage language : kOfferedLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LanguageTable merged = Merged(language);
        for (const std::string& key : code) {
            auto it = merged.find(key);
            if (it == merged.end()) {
                ADD_FAILURE() << "missing " << key;
            } else if (it->second.empty()) {
                ADD_FAILURE() << "empty " << key;
            }
        }
        for (const auto& [key, value] : merged)
            if (!code.count(key)) ADD_FAILURE() << key << " is in the tables but not in keys::kAll";
        // A key in two sources would be shadowed by the first: an authoring slip.
        std::set<std::string> seen;
        for (const ShippedFile& file : (*files)[language])
            for (const auto& [key, value] : file.entries)
                if (!seen.insert(key).second) ADD_FAILURE() << key << " is defined again in " << file.path;
    }
}

int Count(const std::string& p_text, const std::string& p_part) {
    int n = 0;
    for (size_t at = p_text.find(p_part); at != std::string::npos; at = p_text.find(p_part, at + 1)) ++n;
    return n;
}

bool HasLetters(const std::string& p_text) {
    // Any byte of a multi-byte character counts: those are all letters in these tables.
    return std::any_of(p_text.begin(), p_text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); });
}

TEST_F(ShippedTablesTest, TranslationsKeepPlaceholdersAndAreNotEnglishCopies) {
    // Words that are the same in English and that language; names and signs need no entry.
    const std::set<std::pair<SystemLanguage, std::string>> sameWord = {
        {SystemLanguage::German, keys::kCustomizeName},
        {SystemLanguage::German, keys::kSettingsVersion},
        {SystemLanguage::French, keys::kSettingsVersion},
    };
    const LanguageTable english = Merged(SystemLanguage::English);
    for (SystemLanguage language : kOfferedLanguages) {
        if (language == SystemLanguage::English) continue;
        SCOPED_TRACE(LanguageName(language));
        for (const auto& [key, value] : Merged(language)) {
            auto en = english.find(key);
            if (en == english.end()) continue;  // reported by the keys test
            EXPECT_EQ(Count(value, "[X]"), Count(en->second, "[X]")) << key;
            bool name = key.rfind("language.", 0) == 0;
            if (!name && HasLetters(value) && !sameWord.count({language, key})) {
                EXPECT_NE(value, en->second) << key << " is left in English";
            }
        }
    }
}

TEST_F(ShippedTablesTest, EveryCharacterHasAGlyphInABundledFont) {
    engine::FontSet& fonts = engine::FontSet::Default();
    ASSERT_GT(fonts.FaceCount(), 0) << "no font of the game could be read (scripts/setup installs them)";
    std::vector<uint32_t> codepoints;
    for (const auto& [language, list] : *files) {
        for (const ShippedFile& file : list) {
            std::set<uint32_t> missing;
            for (const auto& [key, value] : file.entries) {
                engine::Utf8::Decode(value, codepoints);
                for (uint32_t cp : codepoints)
                    if (cp != ' ' && cp != '\n' && fonts.FaceFor(cp) < 0) missing.insert(cp);
            }
            for (uint32_t cp : missing) ADD_FAILURE() << file.path << ": no glyph for U+" << std::hex << cp;
        }
    }
}

}  // namespace
}  // namespace Tarvo
