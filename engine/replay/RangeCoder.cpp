/*
 * Turns single yes/no decisions into bytes and back. The encoder narrows a range by each bit's
 * learned probability and sends out the top bytes once they settle; the decoder narrows the same
 * range and sees which part its code falls in. Both learn from a bit after coding it, so they
 * agree only while they use equal models in the same order.
 */
#include "engine/replay/RangeCoder.h"

#include <bit>

namespace engine::rc {
namespace {

constexpr uint32_t kTop = 1u << 24;  // the range is kept at least this wide

// A first 1 moves p from 16384 to 15360. The shift rounds steps to nothing near the ends, so p
// stays within 15..32753 and neither outcome loses its share of the range.
void Learn(Bit& b, bool bit) {
    if (bit)
        b.p = static_cast<uint16_t>(b.p - (b.p >> kAdapt));
    else
        b.p = static_cast<uint16_t>(b.p + ((kOne - b.p) >> kAdapt));
}

}  // namespace

void Encoder::ShiftLow() {
    // A byte is held back while it could still take a carry from below; once it cannot, it goes
    // out with the run of 0xFF bytes that waited behind it.
    if (static_cast<uint32_t>(_low) < 0xFF000000u || (_low >> 32) != 0) {
        const auto carry = static_cast<uint8_t>(_low >> 32);
        uint8_t byte = _cache;
        // With a carry, the waiting 0xFF bytes wrap to 0x00.
        do {
            _out.push_back(static_cast<char>(static_cast<uint8_t>(byte + carry)));
            byte = 0xFF;
        } while (--_pending != 0);
        _cache = static_cast<uint8_t>(_low >> 24);
    }
    ++_pending;
    _low = (_low & 0x00FFFFFFu) << 8;
}

void Encoder::Put(Bit& b, bool bit) {
    const uint32_t bound = (_range >> kProbBits) * b.p;
    if (bit) {
        _low += bound;
        _range -= bound;
    } else {
        _range = bound;
    }
    Learn(b, bit);
    while (_range < kTop) {
        _range <<= 8;
        ShiftLow();
    }
}

std::string Encoder::Finish() {
    // Four shifts move out the bytes of _low and the fifth releases the last one cached; the
    // decoder's constructor reads five bytes to match.
    for (int i = 0; i < 5; ++i) ShiftLow();
    return std::move(_out);
}

Decoder::Decoder(std::string_view bytes) : _in(bytes) {
    // An encoder's first byte is always 0 (nothing has carried into it).
    if (Byte() != 0) _failed = true;
    for (int i = 0; i < 4; ++i) _code = (_code << 8) | Byte();
    if (_code == 0xFFFFFFFFu) _failed = true;  // no stream ends up there
}

uint8_t Decoder::Byte() {
    if (_at >= _in.size()) {
        _failed = true;
        return 0;
    }
    return static_cast<uint8_t>(_in[_at++]);
}

bool Decoder::Get(Bit& b) {
    const uint32_t bound = (_range >> kProbBits) * b.p;
    bool bit;
    if (_code < bound) {
        _range = bound;
        bit = false;
    } else {
        // _code counts from the bottom of the range and must stay below _range, so both drop by
        // bound.
        _code -= bound;
        _range -= bound;
        bit = true;
    }
    Learn(b, bit);
    while (_range < kTop) {
        _range <<= 8;
        _code = (_code << 8) | Byte();
    }
    return bit;
}

void Signed::Saw(int width, int p_sign) {
    mood = width == 0 ? 0 : width <= 2 ? 1 : width <= 5 ? 2 : width <= 10 ? 3 : width <= 20 ? 4 : 5;
    lastSign = p_sign;
}

void Signed::Put(Encoder& e, int64_t v) {
    e.Put(zero[mood], v != 0);
    if (v == 0) return Saw(0, 0);
    e.Put(sign[lastSign], v < 0);
    // Negating as unsigned also works for the lowest int64_t, whose magnitude has width 64.
    const uint64_t m = v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v);
    const int width = std::bit_width(m);  // 1..64
    size[mood].Put(e, static_cast<uint32_t>(width - 1));
    auto& bits = below[width - 1];
    // For -5, m is 5 and width 3: size takes 2, then bits 0 and 1 follow.
    for (int i = width - 2; i >= 0; --i) e.Put(bits[i], (m >> i) & 1u);
    Saw(width, v < 0 ? 2 : 1);
}

int64_t Signed::Get(Decoder& d) {
    if (!d.Get(zero[mood])) {
        Saw(0, 0);
        return 0;
    }
    const bool negative = d.Get(sign[lastSign]);
    const int width = static_cast<int>(size[mood].Get(d)) + 1;
    auto& bits = below[width - 1];
    uint64_t m = 1;
    for (int i = width - 2; i >= 0; --i) m = (m << 1) | (d.Get(bits[i]) ? 1u : 0u);
    Saw(width, negative ? 2 : 1);
    return static_cast<int64_t>(negative ? ~m + 1 : m);
}

}  // namespace engine::rc
