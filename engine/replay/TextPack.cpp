/*
 * Packs text by walking it once and coding, at each place, either the longest earlier copy the
 * finder offers or a single byte. Unpacking needs no search: it rebuilds the text from the same
 * choices and copies repeats out of what it has already written. Both ends start from a fresh
 * Model and must ask it for the same things in the same order, or their probabilities part and the
 * rest decodes as nonsense.
 */
#include "engine/replay/TextPack.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/replay/RangeCoder.h"

namespace engine {
namespace {

// The hash covers this many bytes, so a shorter repeat is not looked for. Lengths are stored less
// this: 3 goes out as 0.
constexpr size_t kMinRepeat = 3;
constexpr size_t kWindow = 1u << 16;  // how far back a repeat may reach
constexpr int kChain = 256;           // earlier places tried for each repeat

// What both ends learn: whether a repeat comes next (after a repeat or a byte), each byte given the
// kind of byte before it, and the repeats' lengths and distances.
struct Model {
    rc::Bit repeat[2];
    rc::BitTree<8> byte[16];
    rc::Signed length, distance;
};

// Needs three bytes from `at` on, which both callers check. The mask keeps the result inside
// head's 0x8000 entries.
size_t Hash(std::string_view s, size_t at) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])); };
    return ((b(0) << 10) ^ (b(1) << 5) ^ b(2)) & 0x7FFF;
}

// The longest earlier copy of what starts at `at`: its length and distance (length 0: none).
struct Finder {
    std::string_view s;
    std::vector<int64_t> before;  // the place before each with the same hash, or -1
    std::vector<int64_t> head = std::vector<int64_t>(0x8000, -1);

    std::pair<size_t, size_t> Longest(size_t at) const {
        size_t bestLength = 0, bestDistance = 0;
        if (at + kMinRepeat > s.size()) return {0, 0};
        int64_t j = head[Hash(s, at)];
        // The chain runs from the newest place to older ones, so distances only grow and the first
        // one beyond the window ends the search.
        for (int tries = 0; j >= 0 && at - static_cast<size_t>(j) <= kWindow && tries < kChain; ++tries) {
            const auto from = static_cast<size_t>(j);
            // Different bytes can share a hash, so the comparison starts from zero. It may run on
            // past `at`: in "aaaaaa" the place 1 matches place 0 for 5 bytes at distance 1.
            size_t n = 0;
            while (at + n < s.size() && s[from + n] == s[at + n]) ++n;
            // Among equal lengths the nearest copy stays, as it was met first.
            if (n > bestLength) {
                bestLength = n;
                bestDistance = at - from;
            }
            j = before[from];
        }
        return bestLength >= kMinRepeat ? std::pair{bestLength, bestDistance}
                                        : std::pair{size_t{0}, size_t{0}};
    }
    void Add(size_t at) {
        if (at + kMinRepeat > s.size()) return;
        const size_t h = Hash(s, at);
        before[at] = head[h];
        head[h] = static_cast<int64_t>(at);
    }
};

// Seven bits a byte, lowest first, the top bit saying that more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// The high four bits of the last byte written, or 0 at the start. It must give the same number as
// the kind worked out in PackText.
int Kind(const std::string& p_out) {
    return p_out.empty() ? 0 : static_cast<uint8_t>(p_out.back()) >> 4;
}

}  // namespace

std::string PackText(std::string_view text) {
    std::string out;
    PutVarint(out, text.size());
    auto m = std::make_unique<Model>();
    Finder find{.s = text, .before = std::vector<int64_t>(text.size(), -1)};
    rc::Encoder e;
    bool afterRepeat = false;
    size_t at = 0;
    while (at < text.size()) {
        const auto [length, distance] = find.Longest(at);
        e.Put(m->repeat[afterRepeat], length > 0);
        afterRepeat = length > 0;
        if (length > 0) {
            m->length.Put(e, static_cast<int64_t>(length - kMinRepeat));
            m->distance.Put(e, static_cast<int64_t>(distance - 1));
        } else {
            const int kind = at == 0 ? 0 : static_cast<uint8_t>(text[at - 1]) >> 4;
            m->byte[kind].Put(e, static_cast<uint8_t>(text[at]));
        }
        // Every place inside a repeat is added too, so that later repeats can start there. Adding
        // comes after the search, so a place never finds itself.
        for (size_t end = at + (length > 0 ? length : 1); at < end; ++at) find.Add(at);
    }
    return out + e.Finish();
}

bool UnpackText(std::string_view bytes, size_t p_most, std::string& out, std::string& error) {
    uint64_t n = 0;
    size_t at = 0;
    for (int shift = 0;; shift += 7) {
        // Nine bytes at most, 63 bits in all, which keeps the shift below the width of n.
        if (at >= bytes.size() || shift > 56) {
            error = "the packed text is cut short";
            return false;
        }
        const auto b = static_cast<uint8_t>(bytes[at++]);
        n |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Checked before the reserve below, so a damaged length cannot ask for huge memory.
    if (n > p_most) {
        error = "the packed text is longer than any it holds";
        return false;
    }
    auto m = std::make_unique<Model>();
    rc::Decoder d(bytes.substr(at));
    std::string text;
    text.reserve(n);
    bool afterRepeat = false;
    // Reads past the end give zeros, so without the Failed check a cut stream would go on
    // producing text up to n.
    while (text.size() < n && !d.Failed()) {
        afterRepeat = d.Get(m->repeat[afterRepeat]);
        if (!afterRepeat) {
            text.push_back(static_cast<char>(m->byte[Kind(text)].Get(d)));
            continue;
        }
        const int64_t extra = m->length.Get(d), back = m->distance.Get(d);
        // The loop keeps text.size() below n, so the subtraction cannot wrap. back is the distance
        // less one and must be below the size, which refuses any repeat while the text is empty.
        if (extra < 0 || back < 0 || static_cast<uint64_t>(extra) + kMinRepeat > n - text.size() ||
            static_cast<uint64_t>(back) >= text.size()) {
            error = "the packed text repeats what is not there";
            return false;
        }
        const size_t from = text.size() - static_cast<size_t>(back) - 1;
        const size_t length = static_cast<size_t>(extra) + kMinRepeat;
        // Byte by byte, because the source may overlap what is being written: after "a", distance
        // 1 and length 5 give "aaaaaa".
        for (size_t i = 0; i < length; ++i) text.push_back(text[from + i]);
    }
    if (d.Failed()) {
        error = "the packed text is cut short or damaged";
        return false;
    }
    if (at + d.Consumed() != bytes.size()) {
        error = "bytes follow the packed text";
        return false;
    }
    // out is set only here, so a refused text leaves the caller's string as it was.
    out = std::move(text);
    return true;
}

}  // namespace engine
