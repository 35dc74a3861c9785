// The language file reader: what a valid file gives, and every way a file can break the format,
// each of which rejects the whole file.
#include <gtest/gtest.h>

#include <string>

#include "game/localisation/LanguageTable.h"

namespace Tarvo {
namespace {

// Hands the table reader whole files as strings and compares the entries and the error it returns,
// then sends a table through the writer and back. A valid text must give exactly the expected
// entries; a broken one must give an error and no entries. A call takes its text and returns its
// own result, so the cases need no files and no set order.
struct ValidCase {
    const char* name;
    std::string text;
    LanguageTable expected;
};

TEST(LanguageTableTest, ValidFilesGiveTheirEntries) {
    // In the entity case &#x41; is hexadecimal 41, or 65, which is A, and &#66; is B. In the
    // markup case the space between the comment and the CDATA section is kept, and the CDATA
    // content stays literal, so <now> is not removed as a tag.
    const ValidCase cases[] = {
        {"plain",
         R"(<Language><Text Key="a">Alpha</Text><Text Key="b">Beta</Text></Language>)",
         {{"a", "Alpha"}, {"b", "Beta"}}},
        {"free names, declaration, comment before the root, whitespace between entries",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<T>\n  <x Key=\"a\">A</x>\n\t<y "
         "Key=\"b\">B</y>\n</T>\n",
         {{"a", "A"}, {"b", "B"}}},
        {"entities decoded",
         R"(<L><e Key="a">Fish &amp; chips &lt;3 &#x41;&#66;</e></L>)",
         {{"a", "Fish & chips <3 AB"}}},
        {"markup removed, its text kept, comments inside an entry dropped",
         R"(<L><e Key="a">Press <b>Space</b><!-- not text --> <![CDATA[<now>]]></e></L>)",
         {{"a", "Press Space <now>"}}},
        {"other attributes ignored, Key is case-sensitive",
         R"(<L><e key="x" Key="a" Note="n">A</e></L>)",
         {{"a", "A"}}},
        {"an empty value, a placeholder, spaces kept inside an entry",
         R"(<L><e Key="a"/><e Key="b">[X] XP</e><e Key="c"><b>A</b> <i>B</i></e></L>)",
         {{"a", ""}, {"b", "[X] XP"}, {"c", "A B"}}},
        {"UTF-8 text",
         "<L><e Key=\"a\">Время вышло! 时间到！ 시간 종료!</e></L>",
         {{"a", "Время вышло! 时间到！ 시간 종료!"}}},
        {"no entries", "<L></L>", {}},
    };
    for (const ValidCase& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageTableResult r = ReadLanguageTable(c.text);
        EXPECT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.entries, c.expected);
    }
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* errorMentions;
};

TEST(LanguageTableTest, BrokenFilesAreRejectedWhole) {
    // In the byte cases C3 opens a two-byte sequence that 28 cannot continue, C0 AF spells the
    // slash (2F) in two bytes instead of one, and E6 97 is a three-byte sequence without its last
    // byte. That last one stands after the root, yet the error must name UTF-8 and not text
    // outside.
    const BrokenCase cases[] = {
        {"empty", "", "no root"},
        {"not XML", "hello", "text outside"},
        {"text beside the root", "<L><e Key=\"a\">A</e></L>tail", "text outside"},
        {"unclosed element", R"(<L><e Key="a">A</L>)", "XML error"},
        {"two roots", R"(<L><e Key="a">A</e></L><M/>)", "more than one root"},
        {"a comment under the root", R"(<L><e Key="a">A</e><!-- c --><e Key="b">B</e></L>)", "comment"},
        {"text under the root", R"(<L>stray<e Key="a">A</e></L>)", "text or markup"},
        {"a processing instruction under the root", R"(<L><?pi x?><e Key="a">A</e></L>)", "text or markup"},
        {"an entry without Key", R"(<L><e Key="a">A</e><e>B</e></L>)", "no Key"},
        {"a lower-case key attribute only", R"(<L><e key="a">A</e></L>)", "no Key"},
        {"an empty Key", R"(<L><e Key="">A</e></L>)", "empty Key"},
        {"a key given twice", R"(<L><e Key="a">A</e><e Key="b">B</e><e Key="a">C</e></L>)", "given twice"},
        {"two Key attributes", R"(<L><e Key="a" Key="b">A</e></L>)", "two Key"},
        {"bytes that are not UTF-8", "<L><e Key=\"a\">\xC3\x28</e></L>", "UTF-8"},
        {"an overlong encoding", "<L><e Key=\"a\">\xC0\xAF</e></L>", "UTF-8"},
        {"a reference to a surrogate", R"(<L><e Key="a">&#xD800;</e></L>)", "no character"},
        {"a cut-off sequence at the end", "<L><e Key=\"a\">A</e></L>\xE6\x97", "UTF-8"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageTableResult r = ReadLanguageTable(c.text);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
        // For the key given twice, a and b were both readable before the second a, and still
        // neither may be handed out.
        EXPECT_TRUE(r.entries.empty());
    }
}

TEST(LanguageTableTest, DeepNestingInsideAnEntryIsReadWithoutRecursion) {
    // Deep enough that one nested call per level would be likely to exhaust the stack. The x sits
    // at the innermost level and the ! after all the closing tags, so x! shows that the reader
    // came back out to the entry.
    const int depth = 200000;
    std::string text = "<L><e Key=\"deep\">";
    for (int i = 0; i < depth; ++i) text += "<b>";
    text += "x";
    for (int i = 0; i < depth; ++i) text += "</b>";
    text += "!</e></L>";
    LanguageTableResult r = ReadLanguageTable(text);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.entries.at("deep"), "x!");
}

TEST(LanguageTableTest, WrittenTablesReadBackUnchanged) {
    // These values change unless the writer escapes them. XML reading turns a raw CR or CR LF into
    // LF and a raw line break in an attribute into a space, and unescaped tags would be removed as
    // markup. The &amp; in a value must come back as those five characters, not as &.
    const LanguageTable table = {{"plain", "Time's up!"},
                                 {"markup", "<b>&amp;\"quoted\"</b>"},
                                 {"lines", "one\r\ntwo\rthree\n"},
                                 {"spaces only", "  \t "},
                                 {"empty", ""},
                                 {"key with \"quotes\" & <brackets>\n", "x"},
                                 {"cjk", "时间到！タイムアップ！"}};
    LanguageTableResult r = ReadLanguageTable(WriteLanguageTable(table));
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.entries, table);
}

}  // namespace
}  // namespace Tarvo
