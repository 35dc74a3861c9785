#include "engine/replay/InputTape.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/replay/RangeCoder.h"

namespace engine {
namespace {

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
bool SameBits(float a, float b) {
    return Ordered(a) == Ordered(b);
}

void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// The header's two counts, read before the coded body.
struct Header {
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
};

// How a changed value is guessed from the steps before; the channel uses whichever guessed best of
// late. Turn, Eased and Circle are the stick's: a steered heading turns at a steady or an easing
// rate, and is of unit length, so its larger part follows from the smaller.
enum Guess { kLast, kLinear, kTurn, kEased, kCircle, kGuesses };
using Guesses = std::array<std::optional<int64_t>, kGuesses>;

// One float of the step (its delta, a coordinate): its recent values and what its changes cost.
struct Channel {
    int64_t last = 0, before = 0;
    std::array<int64_t, 4> recent{};  // values held before the last one, newest first
    int recentCount = 0;
    std::array<uint32_t, kGuesses> score{};
    rc::Bit again;
    rc::BitTree<2> which;
    rc::Signed residual;

    [[nodiscard]] float Last() const { return FromOrdered(last); }
    [[nodiscard]] int Recent(int64_t v) const {
        for (int i = 0; i < recentCount; ++i)
            if (recent[i] == v) return i;
        return -1;
    }
    [[nodiscard]] int Best(const Guesses& p_guesses) const {
        int best = kLast;
        for (int g = 1; g < kGuesses; ++g)
            if (p_guesses[g] && score[g] < score[best]) best = g;
        return best;
    }
    // Every step, changed or not, so that the guesses see the value's pace.
    void Take(int64_t v, const Guesses& p_guesses) {
        if (v != last) {
            for (int g = 0; g < kGuesses; ++g) {
                if (!p_guesses[g]) continue;
                const uint64_t miss = static_cast<uint64_t>(v - *p_guesses[g]);
                const int cost = std::bit_width(static_cast<int64_t>(miss) < 0 ? ~miss + 1 : miss);
                score[g] = score[g] - (score[g] >> 3) + static_cast<uint32_t>(cost) * 16;
            }
            int at = Recent(v);
            if (at < 0) at = recentCount < 4 ? recentCount++ : 3;
            for (int i = at; i > 0; --i) recent[i] = recent[i - 1];
            recent[0] = last;
        }
        before = last;
        last = v;
    }
};

Guesses PlainGuesses(const Channel& c) {
    Guesses g;
    g[kLast] = c.last;
    const int64_t slope = c.last - c.before;  // both hold a float's bits: no overflow
    g[kLinear] = c.last + slope;
    return g;
}

// How the stick turned (and grew) from `a` to `b`: b / a as complex numbers.
struct Turn {
    double c = 1, s = 0;
};
std::optional<Turn> TurnBetween(Vec2 a, Vec2 b) {
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double n = ax * ax + ay * ay;
    if (!(n > 1e-12) || !std::isfinite(n) || !std::isfinite(bx) || !std::isfinite(by)) return std::nullopt;
    return Turn{(bx * ax + by * ay) / n, (by * ax - bx * ay) / n};
}
std::optional<std::pair<float, float>> Applied(Vec2 v, Turn t) {
    const double x = v.x, y = v.y;
    const double px = x * t.c - y * t.s, py = x * t.s + y * t.c;
    if (!(std::fabs(px) < 1e30) || !(std::fabs(py) < 1e30)) return std::nullopt;
    return std::pair{static_cast<float>(px), static_cast<float>(py)};
}

// The stick's last values, newest first, and the delta of the step that made each from the one
// after it: a pilot turns the stick by a rate times its step's delta, and the value a step reads
// was written during the step before, with that step's delta.
struct StickSeen {
    std::array<Vec2, 4> at{};
    std::array<double, 3> dt{};
    double nextDt = 0;  // the delta the coming value is made with: the last step's

    void Push(Vec2 p_at, double p_nextDt) {
        for (size_t i = at.size() - 1; i > 0; --i) at[i] = at[i - 1];
        for (size_t i = dt.size() - 1; i > 0; --i) dt[i] = dt[i - 1];
        at[0] = p_at;
        dt[0] = nextDt;
        nextDt = p_nextDt;
    }
    // The turn from at[i + 1] to at[i], its sine as a rate over its step; steps of no time or of
    // no known time count as equal.
    [[nodiscard]] bool Timed() const {
        double least = nextDt, most = nextDt;
        for (double d : dt) {
            least = std::fmin(least, d);
            most = std::fmax(most, d);
        }
        return least > 1e-6 && most < 10;
    }
    [[nodiscard]] double Dt(int i) const { return Timed() ? dt[i] : 1.0; }
    [[nodiscard]] double NextDt() const { return Timed() ? nextDt : 1.0; }
};

// `p_at` turned by a small turn of sine `s`, its length grown as the turn `p_like` grew it.
std::optional<std::pair<float, float>> TurnedBySine(Vec2 p_at, Turn p_like, double s) {
    const double grow = p_like.c * p_like.c + p_like.s * p_like.s;
    if (!(s * s < grow)) return std::nullopt;
    return Applied(p_at, Turn{std::sqrt(grow - s * s), s});
}

// The stick as it would stand if it kept turning at the rate of the last step. Small turns only,
// where a turn's sine stands for its angle.
std::optional<std::pair<float, float>> Turned(const StickSeen& p_seen) {
    const auto t = TurnBetween(p_seen.at[1], p_seen.at[0]);
    if (!t || !(t->c > 0.5)) return std::nullopt;
    return TurnedBySine(p_seen.at[0], *t, t->s / p_seen.Dt(0) * p_seen.NextDt());
}

// The same with the rate easing towards a new one as a finger's drift does: each step's change of
// rate, over its delta, a steady fraction of the one before (the fraction the last steps tell).
std::optional<std::pair<float, float>> Eased(const StickSeen& p_seen) {
    std::array<Turn, 3> t;
    std::array<double, 3> w;  // the rates, newest first
    for (size_t i = 0; i < t.size(); ++i) {
        const auto turn = TurnBetween(p_seen.at[i + 1], p_seen.at[i]);
        if (!turn) return std::nullopt;
        t[i] = *turn;
        w[i] = turn->s / p_seen.Dt(static_cast<int>(i));
    }
    if (!(t[0].c > 0.5)) return std::nullopt;
    const double a1 = (w[0] - w[1]) / p_seen.Dt(0), a0 = (w[1] - w[2]) / p_seen.Dt(1);
    // The fraction eases by as much for each second: over a longer step, further.
    const double told = std::fabs(a0) > 1e-12 ? 1.0 - (1.0 - a1 / a0) * p_seen.Dt(0) / p_seen.Dt(1) : 0.0;
    const double ratio = std::fmin(1.5, std::fmax(0.0, told));
    const double next = p_seen.NextDt();
    return TurnedBySine(p_seen.at[0], t[0], (w[0] + ratio * a1 * next) * next);
}

// The other part of a unit-length stick, once one part is known.
std::optional<int64_t> OnCircle(const Channel& p_other, const Channel& p_self, float p_known) {
    const double x = p_other.Last(), y = p_self.Last();
    const double n = x * x + y * y;
    if (!(std::fabs(n - 1.0) < 1e-3) || !std::isfinite(p_known)) return std::nullopt;
    const double k = p_known;
    const double v = std::copysign(std::sqrt(std::fmax(0.0, 1.0 - k * k)), y);
    return Ordered(static_cast<float>(v));
}

// What a step is coded against: the one before, its edges (presses, releases, typed text) gone.
Input::FrameState Steady(const Input::FrameState& p_prev) {
    Input::FrameState s = p_prev;
    s.pointerPressed = s.pointerReleased = false;
    s.keyPressed = {};
    s.keyReleased = {};
    s.buttonPressed = {};
    s.text.clear();
    s.composition.clear();
    return s;
}

// The parts of a step that change together, each with a flag of its own.
enum Group { kDeltaGroup, kPointerAt, kPointerFlags, kPress, kKeys, kStick, kGamepad, kText, kGroups };

std::array<bool, kGroups> Changed(const TapeStep& s, const TapeStep& p_prev) {
    const Input::FrameState &a = s.input, &b = p_prev.input;
    std::array<bool, kGroups> g{};
    g[kDeltaGroup] = !SameBits(s.deltaTime, p_prev.deltaTime);
    g[kPointerAt] = !SameBits(a.pointerPosition.x, b.pointerPosition.x) ||
                    !SameBits(a.pointerPosition.y, b.pointerPosition.y);
    g[kPointerFlags] = a.pointerDown != b.pointerDown || a.pointerPressed || a.pointerReleased;
    g[kPress] =
        !SameBits(a.pressPosition.x, b.pressPosition.x) || !SameBits(a.pressPosition.y, b.pressPosition.y);
    g[kKeys] = a.keyDown != b.keyDown || a.keyPressed != Input::FrameState{}.keyPressed ||
               a.keyReleased != Input::FrameState{}.keyReleased;
    g[kStick] = !SameBits(a.stick.x, b.stick.x) || !SameBits(a.stick.y, b.stick.y);
    g[kGamepad] = a.gamepadConnected != b.gamepadConnected || a.buttonDown != b.buttonDown ||
                  a.buttonPressed != Input::FrameState{}.buttonPressed;
    g[kText] = a.textActive != b.textActive || !a.text.empty() || !a.composition.empty();
    return g;
}

// Everything both ends learn as the tape goes: the same state, updated the same way, is what lets
// the decoder follow the encoder.
struct Model {
    TapeStep prev;
    bool prevAny = false;
    std::array<bool, kGroups> prevGroup{};
    rc::Bit any[2];
    rc::Bit group[kGroups][2];
    Channel delta, pointerX, pointerY, stickX, stickY;
    rc::Bit pointerMovedX, pointerMovedY[2], stickMovedX, stickMovedY[2];  // y's: [x moved]
    rc::Signed pressX, pressY;
    rc::Bit pointerDown[2], pointerPressed[2], pointerReleased[2];
    rc::Bit keyDown[Input::kKeyCount][2], keyPressed[Input::kKeyCount][2], keyReleased[Input::kKeyCount][2];
    rc::Bit connected[2], buttonDown[Input::kButtonCount][2], buttonPressed[Input::kButtonCount][2];
    rc::Bit textActive[2];
    rc::BitTree<9> textLength[2];
    rc::BitTree<8> textByte[2];
    rc::Signed clock;
    StickSeen stickSeen;

    // The stick's guesses: the first part coded is the one nearer zero, the other may follow the
    // circle from it.
    [[nodiscard]] bool StickXFirst() const { return !(std::fabs(stickY.Last()) < std::fabs(stickX.Last())); }
    Guesses StickGuesses(bool p_x, std::optional<float> p_other) const {
        const Channel &self = p_x ? stickX : stickY, &other = p_x ? stickY : stickX;
        Guesses g = PlainGuesses(self);
        if (auto t = Turned(stickSeen)) g[kTurn] = Ordered(p_x ? t->first : t->second);
        if (auto t = Eased(stickSeen)) g[kEased] = Ordered(p_x ? t->first : t->second);
        if (p_other) g[kCircle] = OnCircle(other, self, *p_other);
        return g;
    }
};

// The coded body is written and read by one walk over the fields (WalkStep), with a Writer or a
// Reader as its coder: each call writes the value it is given, or reads one into it.
struct Writer {
    rc::Encoder e;
    void Flag(rc::Bit& b, bool& v) { e.Put(b, v); }
    void Value(Channel& c, int64_t& v, const Guesses& g) {
        const int hit = c.Recent(v);
        e.Put(c.again, hit >= 0);
        if (hit >= 0)
            c.which.Put(e, static_cast<uint32_t>(hit));
        else
            c.residual.Put(e, v - *g[c.Best(g)]);
    }
    void Offset(rc::Signed& m, int64_t& v) { m.Put(e, v); }
    template <int N>
    void Small(rc::BitTree<N>& t, uint32_t& v) {
        t.Put(e, v);
    }
    void Check(bool) {}
};

struct Reader {
    rc::Decoder d;
    bool outOfRange = false;
    void Flag(rc::Bit& b, bool& v) { v = d.Get(b); }
    void Value(Channel& c, int64_t& v, const Guesses& g) {
        if (d.Get(c.again)) {
            const auto hit = static_cast<int>(c.which.Get(d));
            if (hit >= c.recentCount) outOfRange = true;
            v = outOfRange ? 0 : c.recent[hit];
            return;
        }
        Offset(c.residual, v);
        v += *g[c.Best(g)];
        if (v < INT32_MIN || v > INT32_MAX) outOfRange = true;  // not a float's bits
        if (outOfRange) v = 0;
    }
    // A residual no float reaches from another is refused before it is added to anything.
    void Offset(rc::Signed& m, int64_t& v) {
        v = m.Get(d);
        constexpr int64_t kSpan = int64_t{1} << 33;
        if (v > kSpan || v < -kSpan) {
            outOfRange = true;
            v = 0;
        }
    }
    template <int N>
    void Small(rc::BitTree<N>& t, uint32_t& v) {
        v = t.Get(d);
    }
    void Check(bool p_ok) { outOfRange = outOfRange || !p_ok; }
    [[nodiscard]] bool Failed() const { return outOfRange || d.Failed(); }
};

// A float field through its channel.
template <class Coder>
void FloatField(Coder& c, Channel& ch, float& f, const Guesses& g) {
    int64_t v = Ordered(f);
    c.Value(ch, v, g);
    f = FromOrdered(v);
}

template <class Coder>
void EdgeFlags(Coder& c, Model& m, Input::FrameState& s, const Input::FrameState& p) {
    c.Flag(m.pointerDown[p.pointerDown], s.pointerDown);
    const bool pressed = s.pointerDown && !p.pointerDown, released = !s.pointerDown && p.pointerDown;
    c.Flag(m.pointerPressed[pressed], s.pointerPressed);
    c.Flag(m.pointerReleased[released], s.pointerReleased);
}

template <class Coder>
void Keys(Coder& c, Model& m, Input::FrameState& s, const Input::FrameState& p) {
    for (int k = 0; k < Input::kKeyCount; ++k) {
        bool down = s.keyDown[k], pressed = s.keyPressed[k], released = s.keyReleased[k];
        c.Flag(m.keyDown[k][p.keyDown[k]], down);
        c.Flag(m.keyPressed[k][down && !p.keyDown[k]], pressed);
        c.Flag(m.keyReleased[k][!down && p.keyDown[k]], released);
        s.keyDown[k] = down;
        s.keyPressed[k] = pressed;
        s.keyReleased[k] = released;
    }
}

template <class Coder>
void Gamepad(Coder& c, Model& m, Input::FrameState& s, const Input::FrameState& p) {
    c.Flag(m.connected[p.gamepadConnected], s.gamepadConnected);
    for (int b = 0; b < Input::kButtonCount; ++b) {
        bool down = s.buttonDown[b], pressed = s.buttonPressed[b];
        c.Flag(m.buttonDown[b][p.buttonDown[b]], down);
        c.Flag(m.buttonPressed[b][down && !p.buttonDown[b]], pressed);
        s.buttonDown[b] = down;
        s.buttonPressed[b] = pressed;
    }
}

template <class Coder>
void Text(Coder& c, Model& m, int p_which, std::string& s) {
    auto length = static_cast<uint32_t>(std::min(s.size(), kMaxTapeText));
    c.Small(m.textLength[p_which], length);
    c.Check(length <= kMaxTapeText);
    if (length > kMaxTapeText) return;
    s.resize(length);
    for (char& ch : s) {
        auto byte = static_cast<uint32_t>(static_cast<uint8_t>(ch));
        c.Small(m.textByte[p_which], byte);
        ch = static_cast<char>(byte);
    }
}

// The pointer's position: which part moved, then each part that did. A reader's step holds the
// values of the step before until it reads others.
template <class Coder>
void PointerAt(Coder& c, Model& m, Vec2& at, const Vec2& p_prev, const Guesses& gx, const Guesses& gy) {
    bool mx = !SameBits(at.x, p_prev.x), my = !SameBits(at.y, p_prev.y);
    c.Flag(m.pointerMovedX, mx);
    c.Flag(m.pointerMovedY[mx], my);
    if (mx) FloatField(c, m.pointerX, at.x, gx);
    if (my) FloatField(c, m.pointerY, at.y, gy);
}

// The stick likewise, its guesses made here as the circle's needs the part coded first; both its
// channels learn the step here.
template <class Coder>
void Stick(Coder& c, Model& m, Vec2& at, const Vec2& p_prev, bool p_group, float p_dt) {
    bool mx = p_group && !SameBits(at.x, p_prev.x), my = p_group && !SameBits(at.y, p_prev.y);
    if (p_group) {
        c.Flag(m.stickMovedX, mx);
        c.Flag(m.stickMovedY[mx], my);
    }
    const bool xFirst = m.StickXFirst();
    Guesses g[2];  // x's, y's
    std::optional<float> first;
    for (int i = 0; i < 2; ++i) {
        const bool isX = (i == 0) == xFirst;
        float& f = isX ? at.x : at.y;
        g[isX ? 0 : 1] = m.StickGuesses(isX, first);
        if (isX ? mx : my) FloatField(c, isX ? m.stickX : m.stickY, f, g[isX ? 0 : 1]);
        first = f;
    }
    m.stickX.Take(Ordered(at.x), g[0]);
    m.stickY.Take(Ordered(at.y), g[1]);
    m.stickSeen.Push(at, p_dt);
}

// Where the press began, as its offset from where the pointer is.
template <class Coder>
void Press(Coder& c, Model& m, Input::FrameState& s) {
    const int64_t bx = Ordered(s.pointerPosition.x), by = Ordered(s.pointerPosition.y);
    int64_t dx = Ordered(s.pressPosition.x) - bx, dy = Ordered(s.pressPosition.y) - by;
    c.Offset(m.pressX, dx);
    c.Offset(m.pressY, dy);
    c.Check(bx + dx >= INT32_MIN && bx + dx <= INT32_MAX && by + dy >= INT32_MIN && by + dy <= INT32_MAX);
    s.pressPosition = {FromOrdered(bx + dx), FromOrdered(by + dy)};
}

// One step: whether anything changed, which groups did, then their fields. The writer's `s` is the
// step and `p_groups` what changed in it; the reader's `s` starts as the step before, edges gone.
template <class Coder>
void WalkStep(Coder& c, Model& m, TapeStep& s, std::array<bool, kGroups> p_groups) {
    const TapeStep p = m.prev;
    bool any = false;
    for (bool g : p_groups) any = any || g;
    c.Flag(m.any[m.prevAny], any);
    if (!any) p_groups = {};
    for (int i = 0; any && i < kGroups; ++i) c.Flag(m.group[i][m.prevGroup[i]], p_groups[i]);
    const Guesses gd = PlainGuesses(m.delta), gx = PlainGuesses(m.pointerX), gy = PlainGuesses(m.pointerY);
    Input::FrameState& f = s.input;
    const Input::FrameState& pf = p.input;
    if (p_groups[kDeltaGroup]) FloatField(c, m.delta, s.deltaTime, gd);
    if (p_groups[kPointerAt]) PointerAt(c, m, f.pointerPosition, pf.pointerPosition, gx, gy);
    if (p_groups[kPointerFlags]) EdgeFlags(c, m, f, pf);
    if (p_groups[kPress]) Press(c, m, f);
    if (p_groups[kKeys]) Keys(c, m, f, pf);
    Stick(c, m, f.stick, pf.stick, p_groups[kStick], s.deltaTime);
    if (p_groups[kGamepad]) Gamepad(c, m, f, pf);
    if (p_groups[kText]) {
        c.Flag(m.textActive[pf.textActive], f.textActive);
        Text(c, m, 0, f.text);
        Text(c, m, 1, f.composition);
    }
    m.delta.Take(Ordered(s.deltaTime), gd);
    m.pointerX.Take(Ordered(f.pointerPosition.x), gx);
    m.pointerY.Take(Ordered(f.pointerPosition.y), gy);
    m.prevAny = any;
    m.prevGroup = p_groups;
    m.prev = s;
}

}  // namespace

std::string EncodeTape(const InputTape& tape) {
    std::string out;
    PutVarint(out, tape.steps.size());
    PutVarint(out, tape.clockReads.size());
    auto m = std::make_unique<Model>();
    Writer w;
    for (const TapeStep& step : tape.steps) {
        TapeStep s = step;
        WalkStep(w, *m, s, Changed(step, m->prev));
    }
    uint64_t last = 0;
    for (double read : tape.clockReads) {
        m->clock.Put(w.e, static_cast<int64_t>(Bits(read) - last));
        last = Bits(read);
    }
    return out + w.e.Finish();
}

bool DecodeTape(std::string_view bytes, InputTape& out, std::string& error) {
    Header h{bytes};
    const uint64_t n = h.Varint();
    const uint64_t reads = h.Varint();
    if (h.failed) {
        error = "the tape is cut short";
        return false;
    }
    if (n > kMaxTapeSteps || reads > kMaxTapeClockReads) {
        error = "the tape claims more steps or clock reads than a recording holds";
        return false;
    }
    Reader r{rc::Decoder(bytes.substr(h.at))};
    auto m = std::make_unique<Model>();
    InputTape tape;
    tape.steps.reserve(n);
    for (uint64_t k = 0; k < n && !r.Failed(); ++k) {
        TapeStep s{m->prev.deltaTime, Steady(m->prev.input)};
        WalkStep(r, *m, s, {});
        tape.steps.push_back(std::move(s));
    }
    uint64_t last = 0;
    tape.clockReads.reserve(reads);
    for (uint64_t k = 0; k < reads && !r.Failed(); ++k) {
        last += static_cast<uint64_t>(m->clock.Get(r.d));
        tape.clockReads.push_back(FromBits(last));
    }
    if (r.outOfRange) {
        error = "a step holds a value out of range";
        return false;
    }
    if (r.d.Failed()) {
        error = "the tape is cut short or damaged";
        return false;
    }
    if (h.at + r.d.Consumed() != bytes.size()) {
        error = "bytes follow the tape's end";
        return false;
    }
    out = std::move(tape);
    return true;
}

}  // namespace engine
