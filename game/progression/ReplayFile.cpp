#include "game/progression/ReplayFile.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace Tarvo {
namespace {

constexpr const char* kMagic = "snoutfield-replay ";

uint64_t Fnv1a(std::string_view p_bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : p_bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Num(double p_v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", p_v);
    return buf;
}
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
            if (!p_out.named.emplace(word.substr(0, eq), word.substr(eq + 1)).second) return false;
        } else {
            p_out.words.push_back(word);
        }
        at = end + 1;
    }
    return !first;
}

bool ReadDouble(const std::string& p_s, double& p_out) {
    if (p_s.empty() || p_s.size() > 32) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(p_s.c_str(), &end);
    if (end != p_s.c_str() + p_s.size() || !std::isfinite(v)) return false;
    p_out = v;
    return true;
}
bool ReadFloat(const std::string& p_s, float& p_out) {
    if (p_s.empty() || p_s.size() > 32) return false;
    char* end = nullptr;
    const float v = std::strtof(p_s.c_str(), &end);
    if (end != p_s.c_str() + p_s.size() || !std::isfinite(v)) return false;
    p_out = v;
    return true;
}
bool ReadUnsigned(const std::string& p_s, int p_base, uint64_t p_max, uint64_t& p_out) {
    if (p_s.empty() || p_s.size() > 20 || p_s[0] == '-' || p_s[0] == '+' || p_s[0] == ' ') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(p_s.c_str(), &end, p_base);
    if (end != p_s.c_str() + p_s.size() || errno == ERANGE || v > p_max) return false;
    p_out = v;
    return true;
}
bool ReadInt(const std::string& p_s, int& p_out) {
    const bool negative = !p_s.empty() && p_s[0] == '-';
    uint64_t v = 0;
    if (!ReadUnsigned(negative ? p_s.substr(1) : p_s, 10, negative ? 2147483648ull : 2147483647ull, v))
        return false;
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
    size_t at = 0;
    bool Next(std::string_view& p_line) {
        const size_t nl = in.find('\n', at);
        if (nl == std::string_view::npos) return false;
        p_line = in.substr(at, nl - at);
        at = nl + 1;
        return true;
    }
};

}  // namespace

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
    std::snprintf(words, sizeof words, "%08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32,
                  p_r.random.s[0], p_r.random.s[1], p_r.random.s[2], p_r.random.s[3]);
    out += std::string("random ") + words + " draws=" + std::to_string(p_r.random.draws) + "\n";
    const engine::World::TimeState& t = p_r.time;
    out += "time time=" + Num(t.time) + " unscaled=" + Num(t.unscaledTime) + " delta=" + Num(t.deltaTime) +
           " unscaledDelta=" + Num(t.unscaledDeltaTime) + " smooth=" + Num(t.smoothDeltaTime) +
           " scale=" + Num(t.timeScale) + " frames=" + std::to_string(t.frameCount) +
           " fps=" + std::to_string(t.targetFrameRate) + "\n";
    out += "clock simulated=" + std::to_string(p_r.clockSimulated) + " start=" + Num(p_r.clockStart) + "\n";
    out += "profile " + p_r.profileJson + "\n";
    const std::string tape = engine::EncodeTape(p_r.tape);
    out += "tape " + std::to_string(tape.size()) + "\n" + tape + "\n";
    char sum[40];
    std::snprintf(sum, sizeof sum, "end %016" PRIx64 "\n", Fnv1a(out));
    return out + sum;
}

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

bool ParseReplay(std::string_view p_bytes, ReplayFile& p_out, std::string& p_error) {
    auto fail = [&](std::string p_why) {
        p_error = std::move(p_why);
        return false;
    };
    if (p_bytes.size() > ReplayFile::kMaxBytes) return fail("the file is larger than any replay");
    const ReplayVersion version = FileVersion(p_bytes);
    if (version.format == 0) return fail("it does not start as a replay file does");
    if (version.format != ReplayFile::kFormat)
        return fail("it is in replay format " + std::to_string(version.format) + ", this game reads format " +
                    std::to_string(ReplayFile::kFormat));
    // The checksum first: a damaged file is refused as damaged, not for whichever field broke.
    const size_t endAt = p_bytes.rfind("\nend ");
    if (endAt == std::string_view::npos) return fail("the file is cut short (no end line)");
    const std::string_view endLine = p_bytes.substr(endAt + 1);
    uint64_t sum = 0;
    if (endLine.size() != 4 + 16 + 1 || endLine.back() != '\n' ||
        !ReadUnsigned(std::string(endLine.substr(4, 16)), 16, UINT64_MAX, sum))
        return fail("the end line is damaged");
    if (sum != Fnv1a(p_bytes.substr(0, endAt + 1)))
        return fail("the file is damaged (its checksum does not match)");

    ReplayFile r;
    r.version = version.version;
    Cursor cur{p_bytes.substr(0, endAt + 1)};
    std::string_view text;
    Line line;
    auto next = [&](const char* p_key) {
        return cur.Next(text) && SplitLine(text, line) && line.key == p_key;
    };
    (void)cur.Next(text);  // the first line, read above
    uint64_t u = 0;
    if (!next("match") || line.words.size() != 3 || line.words[1] != "seed" ||
        !ReadInt(line.words[0], r.match) || !ReadInt(line.words[2], r.seed) || r.match < 1)
        return fail("the match line is damaged");
    if (!next("scene") || line.named.size() != 8 || !ReadBool(line.named["autoStart"], r.autoStart) ||
        !ReadBool(line.named["autoPointer"], r.autoPointer) ||
        !ReadBool(line.named["scriptedPilot"], r.scriptedPilot) ||
        !ReadBool(line.named["videoPilot"], r.videoPilot) ||
        !ReadBool(line.named["forceStart"], r.forceStart))
        return fail("the scene line is damaged");
    r.ads = line.named["ads"];
    if (r.ads != "" && r.ads != "fill" && r.ads != "nofill" && r.ads != "fail")
        return fail("the scene line names an unknown ad fill");
    r.pilot = line.named["pilot"];
    if (r.pilot != "expert" && r.pilot != "skilled" && r.pilot != "casual")
        return fail("the scene line names an unknown pilot");
    if (!ReadUnsigned(line.named["pilotSeed"], 10, UINT32_MAX, u)) return fail("the scene line is damaged");
    r.pilotSeed = static_cast<uint32_t>(u);
    if (!next("consent") || line.named.size() != 3 || !ReadBool(line.named["accepted"], r.consentAccepted) ||
        !ReadBool(line.named["personalisedAds"], r.personalisedAds) ||
        !ReadBool(line.named["analyticsOn"], r.analyticsOn))
        return fail("the consent line is damaged");
    if (!next("random") || line.words.size() != 4 || line.named.size() != 1)
        return fail("the random line is damaged");
    for (int i = 0; i < 4; ++i) {
        if (line.words[i].size() != 8 || !ReadUnsigned(line.words[i], 16, UINT32_MAX, u))
            return fail("the random line is damaged");
        r.random.s[i] = static_cast<uint32_t>(u);
    }
    if (!ReadUnsigned(line.named["draws"], 10, UINT64_MAX, u)) return fail("the random line is damaged");
    r.random.draws = u;
    if (r.random.s[0] == 0 && r.random.s[1] == 0 && r.random.s[2] == 0 && r.random.s[3] == 0)
        return fail("the random line holds a state the source never has");
    engine::World::TimeState& t = r.time;
    if (!next("time") || line.named.size() != 8 || !ReadDouble(line.named["time"], t.time) ||
        !ReadDouble(line.named["unscaled"], t.unscaledTime) || !ReadFloat(line.named["delta"], t.deltaTime) ||
        !ReadFloat(line.named["unscaledDelta"], t.unscaledDeltaTime) ||
        !ReadFloat(line.named["smooth"], t.smoothDeltaTime) || !ReadFloat(line.named["scale"], t.timeScale) ||
        !ReadUnsigned(line.named["frames"], 10, UINT64_MAX, t.frameCount) ||
        !ReadInt(line.named["fps"], t.targetFrameRate))
        return fail("the time line is damaged");
    if (!next("clock") || line.named.size() != 2 || !ReadBool(line.named["simulated"], r.clockSimulated) ||
        !ReadDouble(line.named["start"], r.clockStart))
        return fail("the clock line is damaged");
    if (!cur.Next(text) || text.rfind("profile ", 0) != 0 || text.size() < 10 || text[8] != '{')
        return fail("the profile line is damaged");
    r.profileJson = std::string(text.substr(8));
    if (!next("tape") || line.words.size() != 1 || !ReadUnsigned(line.words[0], 10, ReplayFile::kMaxBytes, u))
        return fail("the tape line is damaged");
    const std::string_view rest = cur.in.substr(cur.at);
    if (u + 1 != rest.size() || rest.back() != '\n') return fail("the tape's length does not match the file");
    std::string why;
    if (!engine::DecodeTape(rest.substr(0, u), r.tape, why)) return fail(why);
    p_out = std::move(r);
    return true;
}

}  // namespace Tarvo
