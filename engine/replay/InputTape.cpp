#include "engine/replay/InputTape.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

enum Field : uint32_t {
    kDelta = 1u << 0,
    kPointerFlags = 1u << 1,
    kPointerX = 1u << 2,
    kPointerY = 1u << 3,
    kPress = 1u << 4,
    kKeysDown = 1u << 5,
    kKeysPressed = 1u << 6,
    kKeysReleased = 1u << 7,
    kStickX = 1u << 8,
    kStickY = 1u << 9,
    kGamepad = 1u << 10,
    kButtonsPressed = 1u << 11,
    kTextActive = 1u << 12,
    kText = 1u << 13,
    kComposition = 1u << 14,
    kAllFields = (1u << 15) - 1,
};

// Float and double bits as integers that keep every value apart (-0 from 0) and order them.
int64_t Ordered(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return (u & 0x80000000u) ? -static_cast<int64_t>(u & 0x7FFFFFFFu) - 1 : static_cast<int64_t>(u);
}
float FromOrdered(int64_t v) {
    const uint32_t u = v >= 0 ? static_cast<uint32_t>(v) : (static_cast<uint32_t>(-(v + 1)) | 0x80000000u);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// Doubles as the wrapping difference of their raw bits, which is exact whatever the values.
uint64_t Bits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    return u;
}
double FromBits(uint64_t u) {
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

template <size_t N>
uint32_t Mask(const std::array<bool, N>& p_bits) {
    uint32_t m = 0;
    for (size_t i = 0; i < N; ++i)
        if (p_bits[i]) m |= 1u << i;
    return m;
}
template <size_t N>
void Unmask(uint32_t p_mask, std::array<bool, N>& p_bits) {
    for (size_t i = 0; i < N; ++i) p_bits[i] = (p_mask >> i) & 1u;
}

void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
void PutSigned(std::string& out, int64_t v) {
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}
void PutText(std::string& out, const std::string& s) {
    PutVarint(out, s.size());
    out += s;
}

struct Reader {
    std::string_view in;
    size_t at = 0;
    bool failed = false;

    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= in.size()) {
                failed = true;
                return 0;
            }
            const auto byte = static_cast<uint8_t>(in[at++]);
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return v;
        }
        failed = true;  // longer than any 64-bit value
        return 0;
    }
    int64_t Signed() {
        const uint64_t z = Varint();
        return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    // p_base plus a residual read, which must land on a float's bits (ordered): anything else fails.
    int64_t Residual(int64_t p_base) {
        const int64_t r = Signed();
        constexpr int64_t kSpan = int64_t{1} << 40;  // more than any prediction or residual reaches
        if (r > kSpan || r < -kSpan || p_base > kSpan || p_base < -kSpan) {
            failed = true;
            return 0;
        }
        const int64_t v = p_base + r;
        if (v < INT32_MIN || v > INT32_MAX) failed = true;
        return failed ? 0 : v;
    }
    std::string Text() {
        const uint64_t n = Varint();
        if (failed || n > kMaxTapeText || n > in.size() - at) {
            failed = true;
            return {};
        }
        std::string s(in.substr(at, n));
        at += n;
        return s;
    }
};

// The five moving numbers of a step, and how each is predicted from the steps before.
struct Channels {
    static constexpr int kCount = 5;  // delta, pointer x, y, stick x, y
    static constexpr uint32_t kBit[kCount] = {kDelta, kPointerX, kPointerY, kStickX, kStickY};
    static constexpr bool kMoving[kCount] = {false, true, true, true, true};
    int64_t last[kCount] = {};
    int64_t slope[kCount] = {};
    int64_t bend[kCount] = {};  // how the slope changed at the last step

    [[nodiscard]] int64_t Predict(int c) const { return kMoving[c] ? last[c] + slope[c] + bend[c] : last[c]; }
    void Take(int c, int64_t v) {
        const int64_t s = v - last[c];
        bend[c] = s - slope[c];
        slope[c] = s;
        last[c] = v;
    }
    static int64_t Get(const TapeStep& s, int c) {
        switch (c) {
            case 0:
                return Ordered(s.deltaTime);
            case 1:
                return Ordered(s.input.pointerPosition.x);
            case 2:
                return Ordered(s.input.pointerPosition.y);
            case 3:
                return Ordered(s.input.stick.x);
            default:
                return Ordered(s.input.stick.y);
        }
    }
    static void Set(TapeStep& s, int c, int64_t v) {
        const float f = FromOrdered(v);
        switch (c) {
            case 0:
                s.deltaTime = f;
                break;
            case 1:
                s.input.pointerPosition.x = f;
                break;
            case 2:
                s.input.pointerPosition.y = f;
                break;
            case 3:
                s.input.stick.x = f;
                break;
            default:
                s.input.stick.y = f;
                break;
        }
    }
};

uint32_t PointerFlags(const Input::FrameState& f) {
    return (f.pointerDown ? 1u : 0u) | (f.pointerPressed ? 2u : 0u) | (f.pointerReleased ? 4u : 0u);
}
uint32_t Gamepad(const Input::FrameState& f) {
    return (f.gamepadConnected ? 1u : 0u) | (Mask(f.buttonDown) << 1);
}
bool SameBits(float a, float b) {
    return Ordered(a) == Ordered(b);
}

// What differs between `s` and the prediction from `prev` and the channels.
uint32_t Differences(const TapeStep& s, const TapeStep& prev, const Channels& ch) {
    uint32_t m = 0;
    for (int c = 0; c < Channels::kCount; ++c)
        if (Channels::Get(s, c) != ch.Predict(c)) m |= Channels::kBit[c];
    const Input::FrameState &a = s.input, &b = prev.input;
    if (PointerFlags(a) != PointerFlags(b)) m |= kPointerFlags;
    if (!SameBits(a.pressPosition.x, b.pressPosition.x) || !SameBits(a.pressPosition.y, b.pressPosition.y))
        m |= kPress;
    if (a.keyDown != b.keyDown) m |= kKeysDown;
    if (a.keyPressed != b.keyPressed) m |= kKeysPressed;
    if (a.keyReleased != b.keyReleased) m |= kKeysReleased;
    if (Gamepad(a) != Gamepad(b)) m |= kGamepad;
    if (a.buttonPressed != b.buttonPressed) m |= kButtonsPressed;
    if (a.textActive != b.textActive) m |= kTextActive;
    if (a.text != b.text) m |= kText;
    if (a.composition != b.composition) m |= kComposition;
    return m;
}

// `prev` as predicted forward one step: what a step with no differences is.
TapeStep Predicted(const TapeStep& prev, const Channels& ch) {
    TapeStep s = prev;
    for (int c = 0; c < Channels::kCount; ++c) Channels::Set(s, c, ch.Predict(c));
    return s;
}

// The fields `mask` names, read over the prediction already in `s`. A value out of range, like a
// short read, leaves the reader failed.
void ReadFields(Reader& r, uint64_t mask, const Channels& ch, TapeStep& s) {
    Input::FrameState& f = s.input;
    for (int c = 0; c < Channels::kCount; ++c)
        if (mask & Channels::kBit[c]) Channels::Set(s, c, r.Residual(ch.Predict(c)));
    auto small = [&](uint64_t p_limit) {
        const uint64_t v = r.Varint();
        if (v > p_limit) r.failed = true;
        return static_cast<uint32_t>(v);
    };
    if (mask & kPointerFlags) {
        const uint32_t flags = small(7);
        f.pointerDown = flags & 1u;
        f.pointerPressed = flags & 2u;
        f.pointerReleased = flags & 4u;
    }
    if (mask & kPress) {
        const int64_t x = r.Residual(Ordered(f.pointerPosition.x));
        const int64_t y = r.Residual(Ordered(f.pointerPosition.y));
        f.pressPosition = {FromOrdered(x), FromOrdered(y)};
    }
    constexpr uint64_t kKeys = (1u << Input::kKeyCount) - 1, kButtons = (1u << Input::kButtonCount) - 1;
    if (mask & kKeysDown) Unmask(small(kKeys), f.keyDown);
    if (mask & kKeysPressed) Unmask(small(kKeys), f.keyPressed);
    if (mask & kKeysReleased) Unmask(small(kKeys), f.keyReleased);
    if (mask & kGamepad) {
        const uint32_t pad = small((kButtons << 1) | 1u);
        f.gamepadConnected = pad & 1u;
        Unmask(pad >> 1, f.buttonDown);
    }
    if (mask & kButtonsPressed) Unmask(small(kButtons), f.buttonPressed);
    if (mask & kTextActive) f.textActive = small(1) == 1;
    if (mask & kText) f.text = r.Text();
    if (mask & kComposition) f.composition = r.Text();
}

// Where the decoder stands: the steps so far, the last of them, and the channels' predictions.
struct StepDecoder {
    Reader& r;
    std::vector<TapeStep>& steps;
    TapeStep prev;
    Channels ch;

    // A run of steps the writer left out: each is the prediction from the one before.
    void AppendPredicted(uint64_t p_run) {
        for (uint64_t k = 0; k < p_run; ++k) {
            prev = Predicted(prev, ch);
            for (int c = 0; c < Channels::kCount; ++c) ch.Take(c, ch.Predict(c));
            steps.push_back(prev);
        }
    }

    // A step that differs from its prediction: the mask of what differs, then those fields.
    bool ReadChangedStep(std::string& error) {
        const uint64_t mask = r.Varint();
        if (r.failed || mask == 0 || mask > kAllFields) {
            error = "a step names no field or an unknown one";
            return false;
        }
        TapeStep s = Predicted(prev, ch);
        ReadFields(r, mask, ch, s);
        if (r.failed) {
            error = "a step is cut short or holds a value out of range";
            return false;
        }
        // A field the mask names must differ from the prediction, or the writer would have left it out.
        if (Differences(s, prev, ch) != mask) {
            error = "a step repeats what was predicted";
            return false;
        }
        for (int c = 0; c < Channels::kCount; ++c) ch.Take(c, Channels::Get(s, c));
        prev = s;
        steps.push_back(std::move(s));
        return true;
    }

    // `n` steps in all, as runs of predicted steps each followed by one that differs.
    bool ReadSteps(uint64_t n, std::string& error) {
        steps.reserve(n);
        while (steps.size() < n) {
            const uint64_t run = r.Varint();
            if (r.failed || run > n - steps.size()) {
                error = "a run of steps goes past the tape's end";
                return false;
            }
            AppendPredicted(run);
            if (steps.size() == n) break;
            if (!ReadChangedStep(error)) return false;
        }
        return true;
    }
};

// The clock's values, each as the wrapping difference of its bits from the one before.
bool ReadClockReads(Reader& r, uint64_t reads, std::vector<double>& out, std::string& error) {
    uint64_t last = 0;
    out.reserve(reads);
    for (uint64_t k = 0; k < reads; ++k) {
        last += static_cast<uint64_t>(r.Signed());
        out.push_back(FromBits(last));
    }
    if (r.failed) {
        error = "the clock reads are cut short";
        return false;
    }
    return true;
}

}  // namespace

std::string EncodeTape(const InputTape& tape) {
    std::string out;
    PutVarint(out, tape.steps.size());
    PutVarint(out, tape.clockReads.size());
    TapeStep prev;
    Channels ch;
    size_t i = 0;
    const size_t n = tape.steps.size();
    while (i < n) {
        uint64_t run = 0;
        uint32_t mask = 0;
        while (i < n && (mask = Differences(tape.steps[i], prev, ch)) == 0) {
            for (int c = 0; c < Channels::kCount; ++c) ch.Take(c, ch.Predict(c));
            prev = tape.steps[i];
            ++run;
            ++i;
        }
        PutVarint(out, run);
        if (i == n) break;
        const TapeStep& s = tape.steps[i];
        const Input::FrameState& f = s.input;
        PutVarint(out, mask);
        for (int c = 0; c < Channels::kCount; ++c)
            if (mask & Channels::kBit[c]) PutSigned(out, Channels::Get(s, c) - ch.Predict(c));
        if (mask & kPointerFlags) PutVarint(out, PointerFlags(f));
        if (mask & kPress) {
            PutSigned(out, Ordered(f.pressPosition.x) - Ordered(f.pointerPosition.x));
            PutSigned(out, Ordered(f.pressPosition.y) - Ordered(f.pointerPosition.y));
        }
        if (mask & kKeysDown) PutVarint(out, Mask(f.keyDown));
        if (mask & kKeysPressed) PutVarint(out, Mask(f.keyPressed));
        if (mask & kKeysReleased) PutVarint(out, Mask(f.keyReleased));
        if (mask & kGamepad) PutVarint(out, Gamepad(f));
        if (mask & kButtonsPressed) PutVarint(out, Mask(f.buttonPressed));
        if (mask & kTextActive) PutVarint(out, f.textActive ? 1 : 0);
        if (mask & kText) PutText(out, f.text);
        if (mask & kComposition) PutText(out, f.composition);
        for (int c = 0; c < Channels::kCount; ++c) ch.Take(c, Channels::Get(s, c));
        prev = s;
        ++i;
    }
    uint64_t last = 0;
    for (double read : tape.clockReads) {
        PutSigned(out, static_cast<int64_t>(Bits(read) - last));
        last = Bits(read);
    }
    return out;
}

bool DecodeTape(std::string_view bytes, InputTape& out, std::string& error) {
    Reader r{bytes};
    InputTape tape;
    const uint64_t n = r.Varint();
    const uint64_t reads = r.Varint();
    if (r.failed) {
        error = "the tape is cut short";
        return false;
    }
    if (n > kMaxTapeSteps || reads > kMaxTapeClockReads) {
        error = "the tape claims more steps or clock reads than a recording holds";
        return false;
    }
    StepDecoder steps{.r = r, .steps = tape.steps};
    if (!steps.ReadSteps(n, error)) return false;
    if (!ReadClockReads(r, reads, tape.clockReads, error)) return false;
    if (r.at != bytes.size()) {
        error = "bytes follow the tape's end";
        return false;
    }
    out = std::move(tape);
    return true;
}

}  // namespace engine
