// A small adaptive binary range coder (the carry-propagating kind), and the integer models built on
// it that the input tape uses. Every decision is a bit with its own learned probability, so a bit
// that almost never changes costs a small fraction of a bit: a tape needs no general-purpose
// compressor after it, in the browser no more than on the desktop.
//
// The decoder takes any bytes: it never reads past them (a read beyond the end gives zeros and
// marks the stream cut short), and it consumes exactly the bytes its encoder wrote, so a caller can
// tell a whole stream from one with bytes after it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::rc {

inline constexpr int kProbBits = 15;
inline constexpr uint32_t kOne = 1u << kProbBits;
inline constexpr int kAdapt = 4;  // how fast a probability follows what it sees: 1/16 of the way

// The chance that the next bit is 0, in units of 1/kOne.
struct Bit {
    uint16_t p = kOne / 2;
};

class Encoder {
public:
    void Put(Bit& b, bool bit);
    // The bytes, the coder's tail flushed; the encoder is spent after this.
    [[nodiscard]] std::string Finish();

private:
    void ShiftLow();
    uint64_t _low = 0;
    uint32_t _range = 0xFFFFFFFFu;
    uint8_t _cache = 0;
    uint64_t _pending = 1;
    std::string _out;
};

class Decoder {
public:
    explicit Decoder(std::string_view bytes);
    bool Get(Bit& b);
    // More bytes were asked for than there are, or the first ones cannot start a stream.
    [[nodiscard]] bool Failed() const { return _failed; }
    [[nodiscard]] size_t Consumed() const { return _at; }

private:
    uint8_t Byte();
    std::string_view _in;
    size_t _at = 0;
    uint32_t _code = 0;
    uint32_t _range = 0xFFFFFFFFu;
    bool _failed = false;
};

// A value of N bits, most significant first, each bit learned given the ones above it.
template <int N>
struct BitTree {
    std::array<Bit, size_t{1} << N> node{};
    void Put(Encoder& e, uint32_t v) {
        uint32_t at = 1;
        for (int i = N - 1; i >= 0; --i) {
            const bool bit = (v >> i) & 1u;
            e.Put(node[at], bit);
            at = (at << 1) | (bit ? 1u : 0u);
        }
    }
    uint32_t Get(Decoder& d) {
        uint32_t at = 1;
        for (int i = 0; i < N; ++i) at = (at << 1) | (d.Get(node[at]) ? 1u : 0u);
        return at - (1u << N);
    }
};

// A signed 64-bit number (a residual, a difference) as: zero or not, its sign, how many bits its
// magnitude has, then those bits below the top one, each learned for its place in a number of that
// size. Numbers that share a size and their high bits cost little, and so do low bits that are
// always clear (a value on a coarse grid).
struct Signed {
    static constexpr int kMoods = 6;  // how large the number before was: 0, 1-2, 3-5, 6-10, 11-20, more
    std::array<Bit, kMoods> zero;
    std::array<Bit, 3> sign;                      // [the one before: 0, positive, negative]
    std::array<BitTree<6>, kMoods> size;          // bit width of the magnitude, less one: 0..63
    std::array<std::array<Bit, 63>, 64> below{};  // [width - 1][bit]
    int mood = 0, lastSign = 0;

    void Put(Encoder& e, int64_t v);
    int64_t Get(Decoder& d);

private:
    void Saw(int width, int sign);
};

}  // namespace engine::rc
