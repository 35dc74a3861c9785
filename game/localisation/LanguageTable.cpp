#include "game/localisation/LanguageTable.h"

#include <algorithm>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

#include "engine/core/Utf8.h"

namespace Tarvo {
namespace {

// Walks the entry's subtree in document order without recursion, so that deep nesting in a
// hostile file cannot exhaust the stack.
void AppendText(const pugi::xml_node& p_node, std::string& p_out) {
    for (pugi::xml_node node = p_node.first_child(); node;) {
        // Comments and processing instructions are not text.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) p_out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == p_node) return;
        }
        node = node.next_sibling();
    }
}

// Whitespace between elements, there only to lay the file out.
bool IsLayout(const pugi::xml_node& p_node) {
    if (p_node.type() != pugi::node_pcdata) return false;
    std::string_view text = p_node.value();
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string Describe(const pugi::xml_node& p_node, size_t p_position) {
    return "entry " + std::to_string(p_position) + " <" + p_node.name() + ">";
}

}  // namespace

LanguageTableResult ReadLanguageTable(std::string_view p_text) {
    LanguageTableResult result;
    auto fail = [&result](std::string p_error) {
        result.entries.clear();
        result.error = std::move(p_error);
        return result;
    };
    if (!engine::Utf8::IsValid(p_text)) return fail("not UTF-8 text");

    pugi::xml_document doc;
    // Comments and processing instructions are kept so that one under the root can be refused;
    // whitespace is kept because inside an entry it is part of the text ("<b>A</b> <b>B</b>"); read
    // as a fragment, text beside the root shows up as a node instead of being dropped.
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                             pugi::parse_ws_pcdata | pugi::parse_fragment;
    pugi::xml_parse_result parsed =
        doc.load_buffer(p_text.data(), p_text.size(), options, pugi::encoding_utf8);
    if (!parsed)
        return fail(std::string("XML error at byte ") + std::to_string(parsed.offset) + ": " +
                    parsed.description());

    pugi::xml_node root;
    for (pugi::xml_node child : doc.children()) {
        if (IsLayout(child)) continue;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            return fail("text outside the root element");
        if (child.type() != pugi::node_element) continue;
        if (root) return fail("more than one root element");
        root = child;
    }
    if (!root) return fail("no root element");

    size_t position = 0;
    for (pugi::xml_node entry : root.children()) {
        if (IsLayout(entry)) continue;
        ++position;
        if (entry.type() != pugi::node_element) {
            const char* what = entry.type() == pugi::node_comment ? "a comment" : "text or markup";
            return fail(std::string(what) + " under the root, before " +
                        Describe(entry.next_sibling(), position));
        }
        pugi::xml_attribute key;
        for (pugi::xml_attribute attribute : entry.attributes()) {
            if (std::string_view(attribute.name()) != "Key") continue;
            if (key) return fail(Describe(entry, position) + " has two Key attributes");
            key = attribute;
        }
        if (!key) return fail(Describe(entry, position) + " has no Key");
        std::string name = key.value();
        if (name.empty()) return fail(Describe(entry, position) + " has an empty Key");
        std::string value;
        AppendText(entry, value);
        // A character reference can name what is no character (&#xD800;): refuse that too.
        if (!engine::Utf8::IsValid(name) || !engine::Utf8::IsValid(value))
            return fail(Describe(entry, position) + " refers to a code point that is no character");
        if (!result.entries.emplace(std::move(name), std::move(value)).second)
            return fail("key \"" + std::string(key.value()) + "\" given twice (" + Describe(entry, position) +
                        ")");
    }
    return result;
}

std::string WriteLanguageTable(const LanguageTable& p_table) {
    std::vector<const LanguageTable::value_type*> sorted;
    sorted.reserve(p_table.size());
    for (const auto& entry : p_table) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    // Escaped by hand: the reader folds line ends, so a carriage return is written as a character
    // reference, which it keeps as it is.
    auto escape = [](std::string_view p_text, bool p_attribute, std::string& p_out) {
        for (char c : p_text) {
            switch (c) {
                case '&':
                    p_out += "&amp;";
                    break;
                case '<':
                    p_out += "&lt;";
                    break;
                case '>':
                    p_out += "&gt;";
                    break;
                case '"':
                    p_out += p_attribute ? "&quot;" : "\"";
                    break;
                case '\r':
                    p_out += "&#13;";
                    break;
                case '\n':
                    p_out += p_attribute ? "&#10;" : "\n";
                    break;
                case '\t':
                    p_out += p_attribute ? "&#9;" : "\t";
                    break;
                default:
                    p_out += c;
            }
        }
    };
    std::string out = "<Language>\n";
    for (const auto* entry : sorted) {
        out += "  <Entry Key=\"";
        escape(entry->first, true, out);
        out += "\">";
        escape(entry->second, false, out);
        out += "</Entry>\n";
    }
    out += "</Language>\n";
    return out;
}

}  // namespace Tarvo
