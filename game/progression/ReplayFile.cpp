/*
 * Turns a replay record into text and back. EncodeReplay writes a header, then keyed lines in a
 * fixed order, then the profile and the tape as blocks preceded by their byte lengths, and closes
 * with a checksum over all the text before it. ParseReplay first has CheckWhole judge size, format
 * and checksum, then runs the line readers in that same order over one shared Lines, each taking
 * up where the last one stopped. Writer and readers agree only through names, counts and order, so
 * a change to one side needs the same change on the other.
 */
#include "game/progression/ReplayFile.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/replay/TextPack.h"

namespace Tarvo {
namespace {

// The trailing space parts the key from the format number. FileVersion compares the key without
// it, as its own literal, so the two must change together.
constexpr const char* kMagic = "snoutfield-replay ";

// The 64-bit FNV-1a hash: xor first, then multiply, wrapping modulo 2^64. The loop takes unsigned
// char so that bytes from 0x80 up are not sign-extended, which would give other sums where char is
// signed.
uint64_t Fnv1a(std::string_view p_bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : p_bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Seventeen significant digits are enough for a double to read back bit for bit: 0.1 is written as
// 0.10000000000000001.
std::string Num(double p_v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", p_v);
    return buf;
}
// Nine digits do the same for a float: 0.1f is written as 0.100000001. The overload follows the
// field's type, so each field must be read back with the reader of that type.
std::string Num(float p_v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(p_v));
    return buf;
}

// One line's words after its key: "a=1 b=2" into a map, plain words in order.
struct Line {
    std::string key;
    std::vector<std::string> words;
    std::map<std::string, std::string> named;
};

// Words are parted by exactly one space; a leading or doubled space makes an empty word and fails
// the line. The first word is the key even if it holds "=". Later words split at their first "=",
// so "a=b=c" names a with the value "b=c", and "ads=" names ads with an empty value.
bool SplitLine(std::string_view p_line, Line& p_out) {
    p_out = {};
    size_t at = 0;
    bool first = true;
    while (at < p_line.size()) {
        size_t end = p_line.find(' ', at);
        if (end == std::string_view::npos) end = p_line.size();
        const std::string word(p_line.substr(at, end - at));
        if (word.empty()) return false;
        if (first) {
            p_out.key = word;
            first = false;
        } else if (size_t eq = word.find('='); eq != std::string::npos) {
            // emplace does not overwrite, so a name given twice fails the line instead of one
            // value quietly winning.
            if (!p_out.named.emplace(word.substr(0, eq), word.substr(eq + 1)).second) return false;
        } else {
            p_out.words.push_back(word);
        }
        at = end + 1;
    }
    // Still true only for an empty line, which has no key.
    return !first;
}

bool ReadDouble(const std::string& p_s, double& p_out) {
    if (p_s.empty() || p_s.size() > 32) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(p_s.c_str(), &end);
    // strtod must have used the whole word, so "1.5x" fails. The finite check refuses "inf" and
    // "nan" as well as a number too large for a double, which strtod returns as infinity.
    if (end != p_s.c_str() + p_s.size() || !std::isfinite(v)) return false;
    p_out = v;
    return true;
}
bool ReadFloat(const std::string& p_s, float& p_out) {
    if (p_s.empty() || p_s.size() > 32) return false;
    char* end = nullptr;
    // strtof rounds the decimal once, straight to float; going through a double would round twice
    // and could miss the float that was written.
    const float v = std::strtof(p_s.c_str(), &end);
    if (end != p_s.c_str() + p_s.size() || !std::isfinite(v)) return false;
    p_out = v;
    return true;
}
bool ReadUnsigned(const std::string& p_s, int p_base, uint64_t p_max, uint64_t& p_out) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest number;
    // signs are refused here first. Twenty characters is the length of 18446744073709551615, the
    // largest 64-bit value.
    if (p_s.empty() || p_s.size() > 20 || p_s[0] == '-' || p_s[0] == '+' || p_s[0] == ' ') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an ERANGE left by an earlier call
    // would fail a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(p_s.c_str(), &end, p_base);
    if (end != p_s.c_str() + p_s.size() || errno == ERANGE || v > p_max) return false;
    p_out = v;
    return true;
}
bool ReadInt(const std::string& p_s, int& p_out) {
    const bool negative = !p_s.empty() && p_s[0] == '-';
    uint64_t v = 0;
    // The magnitude is read without its sign, and the negative side reaches one further:
    // "-2147483648" passes, "2147483648" does not. A second sign, as in "--5", is refused by
    // ReadUnsigned.
    if (!ReadUnsigned(negative ? p_s.substr(1) : p_s, 10, negative ? 2147483648ull : 2147483647ull, v))
        return false;
    // Negated in 64 bits, since 2147483648 does not fit an int until it is negative.
    p_out = static_cast<int>(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    return true;
}
bool ReadBool(const std::string& p_s, bool& p_out) {
    if (p_s != "0" && p_s != "1") return false;
    p_out = p_s == "1";
    return true;
}

// The reader of the text lines, in their fixed order.
struct Cursor {
    std::string_view in;
    // Start of the next unread line, never past the end of `in`. ReadProfile also moves it by hand
    // to step over its block.
    size_t at = 0;
    bool Next(std::string_view& p_line) {
        const size_t nl = in.find('\n', at);
        // A last line without its newline is not returned, so text that breaks off in mid-line
        // counts as missing.
        if (nl == std::string_view::npos) return false;
        p_line = in.substr(at, nl - at);
        at = nl + 1;
        return true;
    }
};

}  // namespace

// The version, ads and pilot texts go in unescaped, so they must hold no space or line break, or
// SplitLine would cut them apart. Flags print as 0 or 1, the two forms ReadBool takes.
std::string EncodeReplay(const ReplayFile& p_r) {
    std::string out;
    out += std::string(kMagic) + std::to_string(ReplayFile::kFormat) + " version=" + p_r.version + "\n";
    out += "match " + std::to_string(p_r.match) + " seed " + std::to_string(p_r.seed) + "\n";
    out += "scene autoStart=" + std::to_string(p_r.autoStart) +
           " autoPointer=" + std::to_string(p_r.autoPointer) +
           " scriptedPilot=" + std::to_string(p_r.scriptedPilot) +
           " videoPilot=" + std::to_string(p_r.videoPilot) + " forceStart=" + std::to_string(p_r.forceStart) +
           " ads=" + p_r.ads + " pilot=" + p_r.pilot + " pilotSeed=" + std::to_string(p_r.pilotSeed) + "\n";
    out += "consent accepted=" + std::to_string(p_r.consentAccepted) +
           " personalisedAds=" + std::to_string(p_r.personalisedAds) +
           " analyticsOn=" + std::to_string(p_r.analyticsOn) + "\n";
    char words[80];
    // Padded to eight digits each because ReadRandomLine refuses a word of any other length.
    std::snprintf(words, sizeof words, "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32,
                  p_r.random.s[0], p_r.random.s[1], p_r.random.s[2], p_r.random.s[3]);
    out += std::string("random ") + words + " draws=" + std::to_string(p_r.random.draws) + "\n";
    const engine::World::TimeState& t = p_r.time;
    out += "time time=" + Num(t.time) + " unscaled=" + Num(t.unscaledTime) + " delta=" + Num(t.deltaTime) +
           " unscaledDelta=" + Num(t.unscaledDeltaTime) + " smooth=" + Num(t.smoothDeltaTime) +
           " scale=" + Num(t.timeScale) + " frames=" + std::to_string(t.frameCount) +
           " fps=" + std::to_string(t.targetFrameRate) + "\n";
    out += "clock simulated=" + std::to_string(p_r.clockSimulated) + " start=" + Num(p_r.clockStart) + "\n";
    const std::string profile = engine::PackText(p_r.profileJson);
    // The length counts the packed bytes, not the JSON, and leaves out the newline that follows
    // the block.
    out += "profile " + std::to_string(profile.size()) + "\n" + profile + "\n";
    const std::string tape = engine::EncodeTape(p_r.tape);
    out += "tape " + std::to_string(tape.size()) + "\n" + tape + "\n";
    char sum[40];
    // The hash covers all of `out`, including the newline just before "end"; CheckWhole must hash
    // the same range.
    std::snprintf(sum, sizeof sum, "end %016" PRIx64 "\n", Fnv1a(out));
    return out + sum;
}

// Needs the first line alone, so it can name the format and version of a file this game cannot
// otherwise read. Both fields are set together after the last check; on failure the result keeps
// its defaults, and CheckWhole takes format 0 as failure.
ReplayVersion FileVersion(std::string_view p_bytes) {
    ReplayVersion v;
    const size_t nl = p_bytes.find('\n');
    if (nl == std::string_view::npos || nl > 200) return v;
    Line line;
    if (!SplitLine(p_bytes.substr(0, nl), line) || line.key != "snoutfield-replay" || line.words.size() != 1)
        return v;
    int format = 0;
    if (!ReadInt(line.words[0], format) || format < 1) return v;
    auto it = line.named.find("version");
    if (it == line.named.end() || it->second.empty()) return v;
    v.format = format;
    v.version = it->second;
    return v;
}

namespace {

bool Fail(std::string& p_error, std::string p_why) {
    p_error = std::move(p_why);
    return false;
}

// The checks on the file as a whole, before any of its fields: its size, its first line and its
// checksum. `p_endAt` is where the newline before the end line stands.
bool CheckWhole(std::string_view p_bytes, ReplayVersion& p_version, size_t& p_endAt, std::string& p_error) {
    if (p_bytes.size() > ReplayFile::kMaxBytes) return Fail(p_error, "the file is larger than any replay");
    p_version = FileVersion(p_bytes);
    if (p_version.format == 0) return Fail(p_error, "it does not start as a replay file does");
    // Compared before the checksum, so a file in another format is reported as such and not as
    // damaged.
    if (p_version.format != ReplayFile::kFormat)
        return Fail(p_error, "it is in replay format " + std::to_string(p_version.format) +
                                 ", this game reads format " + std::to_string(ReplayFile::kFormat));
    // The checksum first: a damaged file is refused as damaged, not for whichever field broke.
    p_endAt = p_bytes.rfind("\nend ");
    if (p_endAt == std::string_view::npos) return Fail(p_error, "the file is cut short (no end line)");
    const std::string_view endLine = p_bytes.substr(p_endAt + 1);
    uint64_t sum = 0;
    // "end ", sixteen hex digits and a newline make 21 bytes. The exact size also means nothing
    // may follow the end line.
    if (endLine.size() != 4 + 16 + 1 || endLine.back() != '\n' ||
        !ReadUnsigned(std::string(endLine.substr(4, 16)), 16, UINT64_MAX, sum))
        return Fail(p_error, "the end line is damaged");
    if (sum != Fnv1a(p_bytes.substr(0, p_endAt + 1)))
        return Fail(p_error, "the file is damaged (its checksum does not match)");
    return true;
}

// The lines after the first, taken one at a time in their fixed order.
struct Lines {
    Cursor cur;
    std::string_view text;
    // Refilled by each Next, so a reader must take what it needs before asking for another line.
    Line line;
    // The next line, split, if it has the key `p_key`.
    bool Next(const char* p_key) { return cur.Next(text) && SplitLine(text, line) && line.key == p_key; }
};

bool ReadMatchLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    const Line& line = p_in.line;
    // For "match 3 seed 7" the key is "match" and the words are "3", "seed" and "7". Next stands
    // first in the condition because it fills `line`, and the count is checked before a word is
    // indexed.
    if (!p_in.Next("match") || line.words.size() != 3 || line.words[1] != "seed" ||
        !ReadInt(line.words[0], p_r.match) || !ReadInt(line.words[2], p_r.seed) || p_r.match < 1)
        return Fail(p_error, "the match line is damaged");
    return true;
}

bool ReadSceneLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    auto& named = p_in.line.named;
    // The count is checked before the lookups, since operator[] adds a missing name with an empty
    // value and so changes the size. ReadBool refuses that empty value, so a missing flag fails
    // the line.
    if (!p_in.Next("scene") || named.size() != 8 || !ReadBool(named["autoStart"], p_r.autoStart) ||
        !ReadBool(named["autoPointer"], p_r.autoPointer) ||
        !ReadBool(named["scriptedPilot"], p_r.scriptedPilot) ||
        !ReadBool(named["videoPilot"], p_r.videoPilot) || !ReadBool(named["forceStart"], p_r.forceStart))
        return Fail(p_error, "the scene line is damaged");
    p_r.ads = named["ads"];
    if (p_r.ads != "" && p_r.ads != "fill" && p_r.ads != "nofill" && p_r.ads != "fail")
        return Fail(p_error, "the scene line names an unknown ad fill");
    p_r.pilot = named["pilot"];
    if (p_r.pilot != "expert" && p_r.pilot != "skilled" && p_r.pilot != "casual")
        return Fail(p_error, "the scene line names an unknown pilot");
    uint64_t u = 0;
    // Read as 64 bits but capped at UINT32_MAX, so the cast below loses nothing.
    if (!ReadUnsigned(named["pilotSeed"], 10, UINT32_MAX, u))
        return Fail(p_error, "the scene line is damaged");
    p_r.pilotSeed = static_cast<uint32_t>(u);
    return true;
}

bool ReadConsentLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    auto& named = p_in.line.named;
    if (!p_in.Next("consent") || named.size() != 3 || !ReadBool(named["accepted"], p_r.consentAccepted) ||
        !ReadBool(named["personalisedAds"], p_r.personalisedAds) ||
        !ReadBool(named["analyticsOn"], p_r.analyticsOn))
        return Fail(p_error, "the consent line is damaged");
    return true;
}

bool ReadRandomLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    const Line& line = p_in.line;
    if (!p_in.Next("random") || line.words.size() != 4 || line.named.size() != 1)
        return Fail(p_error, "the random line is damaged");
    uint64_t u = 0;
    for (int i = 0; i < 4; ++i) {
        if (line.words[i].size() != 8 || !ReadUnsigned(line.words[i], 16, UINT32_MAX, u))
            return Fail(p_error, "the random line is damaged");
        p_r.random.s[i] = static_cast<uint32_t>(u);
    }
    if (!ReadUnsigned(p_in.line.named["draws"], 10, UINT64_MAX, u))
        return Fail(p_error, "the random line is damaged");
    p_r.random.draws = u;
    // Tested only after all four words are in, because a single zero word is allowed.
    if (p_r.random.s[0] == 0 && p_r.random.s[1] == 0 && p_r.random.s[2] == 0 && p_r.random.s[3] == 0)
        return Fail(p_error, "the random line holds a state the source never has");
    return true;
}

bool ReadTimeLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    auto& named = p_in.line.named;
    engine::World::TimeState& t = p_r.time;
    if (!p_in.Next("time") || named.size() != 8 || !ReadDouble(named["time"], t.time) ||
        !ReadDouble(named["unscaled"], t.unscaledTime) || !ReadFloat(named["delta"], t.deltaTime) ||
        !ReadFloat(named["unscaledDelta"], t.unscaledDeltaTime) ||
        !ReadFloat(named["smooth"], t.smoothDeltaTime) || !ReadFloat(named["scale"], t.timeScale) ||
        !ReadUnsigned(named["frames"], 10, UINT64_MAX, t.frameCount) ||
        !ReadInt(named["fps"], t.targetFrameRate))
        return Fail(p_error, "the time line is damaged");
    return true;
}

bool ReadClockLine(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    auto& named = p_in.line.named;
    if (!p_in.Next("clock") || named.size() != 2 || !ReadBool(named["simulated"], p_r.clockSimulated) ||
        !ReadDouble(named["start"], p_r.clockStart))
        return Fail(p_error, "the clock line is damaged");
    return true;
}

// The profile's packed length on its own line, then that many bytes and a newline. Unpacked it is
// one line of JSON, kept as it stands: the profile's own reader checks it.
bool ReadProfile(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    const Line& line = p_in.line;
    uint64_t u = 0;
    if (!p_in.Next("profile") || line.words.size() != 1 || !line.named.empty() ||
        !ReadUnsigned(line.words[0], 10, ReplayFile::kMaxBytes, u))
        return Fail(p_error, "the profile line is damaged");
    Cursor& cur = p_in.cur;
    // The length must be strictly less than the bytes left, which keeps the index in range and
    // leaves room for the newline: with 10 bytes left, 9 can pass and 10 is refused.
    if (u >= cur.in.size() - cur.at || cur.in[cur.at + u] != '\n')
        return Fail(p_error, "the profile's length does not match the file");
    std::string json, why;
    if (!engine::UnpackText(cur.in.substr(cur.at, u), ReplayFile::kMaxProfileBytes, json, why))
        return Fail(p_error, "the profile is damaged: " + why);
    // Steps over the block and its newline, so the next reader's Next starts at the tape line.
    cur.at += u + 1;
    // The shortest text accepted has two characters, as in "{}"; testing the size first also makes
    // json[0] valid.
    if (json.size() < 2 || json[0] != '{' || json.find('\n') != std::string::npos)
        return Fail(p_error, "the profile is not one line of JSON");
    p_r.profileJson = std::move(json);
    return true;
}

// The tape's length on its own line, then that many bytes of tape and the newline before the end line.
bool ReadTape(Lines& p_in, ReplayFile& p_r, std::string& p_error) {
    const Line& line = p_in.line;
    uint64_t u = 0;
    if (!p_in.Next("tape") || line.words.size() != 1 ||
        !ReadUnsigned(line.words[0], 10, ReplayFile::kMaxBytes, u))
        return Fail(p_error, "the tape line is damaged");
    const std::string_view rest = p_in.cur.in.substr(p_in.cur.at);
    // The tape comes last, so it must fill the rest exactly: a length of 5 needs 6 bytes left.
    // Once the sizes match, `rest` holds at least one byte and back() is valid.
    if (u + 1 != rest.size() || rest.back() != '\n')
        return Fail(p_error, "the tape's length does not match the file");
    std::string why;
    if (!engine::DecodeTape(rest.substr(0, u), p_r.tape, why)) return Fail(p_error, why);
    return true;
}

}  // namespace

// Fills a local record and moves it to p_out only when every reader has succeeded, so a refused
// file leaves p_out as it was, with the reason in p_error.
bool ParseReplay(std::string_view p_bytes, ReplayFile& p_out, std::string& p_error) {
    ReplayVersion version;
    size_t endAt = 0;
    if (!CheckWhole(p_bytes, version, endAt, p_error)) return false;
    ReplayFile r;
    r.version = version.version;
    // The view ends with the newline before the end line: the last block keeps its newline, and no
    // reader can run into the checksum.
    Lines in{.cur = {p_bytes.substr(0, endAt + 1)}};
    (void)in.cur.Next(in.text);  // the first line, read above
    using LineReader = bool (*)(Lines&, ReplayFile&, std::string&);
    // The list must follow the order in which EncodeReplay writes, since each reader accepts only
    // its own key on the next line. The first failure ends the loop with that reader's reason.
    for (LineReader read : {ReadMatchLine, ReadSceneLine, ReadConsentLine, ReadRandomLine, ReadTimeLine,
                            ReadClockLine, ReadProfile, ReadTape})
        if (!read(in, r, p_error)) return false;
    p_out = std::move(r);
    return true;
}

}  // namespace Tarvo
