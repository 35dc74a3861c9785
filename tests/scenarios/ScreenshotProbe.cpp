// Reads a screenshot the program wrote and judges it as a player would glance at it: the picture is
// not one colour, and each screen's landmarks (the consent window's panel, the home screen's play
// button and level badge, the match's score board, the arena's ground) are where the layout puts
// them, in their colour family.
//
//   snout_screenshot_probe SCREEN FILE     SCREEN: consent, home or match
//
// Regions are fractions of the picture (y down from the top), so any window size works; each asks
// that a share of its pixels falls in a colour family (hue, saturation, value), so new art or
// anti-aliasing does not break it, while a missing pass or a cleared screen does. Exit status 0
// when every check holds; otherwise one line per failed check on stderr and status 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Hsv {
    float h, s, v;  // hue in degrees, saturation and value in 0..1
};

Hsv ToHsv(const unsigned char* p_rgb) {
    float r = p_rgb[0] / 255.0f, g = p_rgb[1] / 255.0f, b = p_rgb[2] / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        if (mx == r)
            h = 60 * std::fmod((g - b) / d + 6, 6.0f);
        else if (mx == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

// The colour families the screens are drawn in.
enum class Family {
    Panel,  // the windows' cream paper and the badges' white
    Sky,    // the blue behind a window with no world under it
    Teal,   // the secondary buttons and the title banner
    Amber,  // the play button
    Dark,   // the score board's pills
    Sand,   // the beach's ground (the first match after the tutorial is on the beach)
};

bool InFamily(Hsv p_c, Family p_family) {
    switch (p_family) {
        case Family::Panel:
            return p_c.s <= 0.15f && p_c.v >= 0.88f;
        case Family::Sky:
            return p_c.h >= 185 && p_c.h <= 225 && p_c.s >= 0.2f && p_c.v >= 0.5f;
        case Family::Teal:
            return p_c.h >= 170 && p_c.h <= 205 && p_c.s >= 0.45f && p_c.v >= 0.25f && p_c.v <= 0.8f;
        case Family::Amber:
            return p_c.h >= 28 && p_c.h <= 55 && p_c.s >= 0.6f && p_c.v >= 0.8f;
        case Family::Dark:
            return p_c.v <= 0.2f;
        case Family::Sand:
            return p_c.h >= 25 && p_c.h <= 60 && p_c.s >= 0.1f && p_c.s <= 0.6f && p_c.v >= 0.55f;
    }
    return false;
}

const char* FamilyName(Family p_family) {
    switch (p_family) {
        case Family::Panel:
            return "panel";
        case Family::Sky:
            return "sky";
        case Family::Teal:
            return "teal";
        case Family::Amber:
            return "amber";
        case Family::Dark:
            return "dark";
        case Family::Sand:
            return "sand";
    }
    return "?";
}

struct Region {
    const char* what;
    float x0, y0, x1, y1;  // fractions of the width and height, y down
    Family family;
    float minShare;  // of the region's pixels in the family
};

// Measured on 270x480 pictures; each share sits well below what the screen gives and well above
// what the screen gives with that piece missing.
const std::map<std::string, std::vector<Region>> kScreens = {
    {"consent",
     {
         {"the window's paper between its switch and play, where the age line shows", 0.10f, 0.455f, 0.90f,
          0.50f, Family::Panel, 0.9f},
         {"the blue round the window", 0.0f, 0.2f, 0.03f, 0.8f, Family::Sky, 0.9f},
         {"the more-information button", 0.25f, 0.64f, 0.75f, 0.69f, Family::Teal, 0.5f},
     }},
    {"home",
     {
         {"the play button", 0.25f, 0.78f, 0.75f, 0.86f, Family::Amber, 0.5f},
         {"the title banner", 0.15f, 0.18f, 0.85f, 0.24f, Family::Teal, 0.4f},
         {"the level badge at the top", 0.05f, 0.03f, 0.5f, 0.1f, Family::Panel, 0.3f},
         {"the arena's ground between the banner and the buttons", 0.1f, 0.5f, 0.9f, 0.6f, Family::Sand,
          0.6f},
     }},
    {"match",
     {
         {"the score board at the top left", 0.03f, 0.01f, 0.35f, 0.22f, Family::Dark, 0.25f},
         {"the arena's ground right of the dog, below the start call", 0.55f, 0.74f, 0.9f, 0.86f,
          Family::Sand, 0.8f},
     }},
};

}  // namespace

int main(int p_argc, char** p_argv) {
    if (p_argc != 3 || !kScreens.count(p_argv[1])) {
        std::fprintf(stderr, "usage: snout_screenshot_probe consent|home|match FILE\n");
        return 2;
    }
    const std::string screen = p_argv[1], file = p_argv[2];
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (!data) {
        std::fprintf(stderr, "%s: not a readable picture (%s)\n", file.c_str(), stbi_failure_reason());
        return 1;
    }
    int failures = 0;
    auto fail = [&](const std::string& p_line) {
        std::fprintf(stderr, "%s (%s): %s\n", file.c_str(), screen.c_str(), p_line.c_str());
        ++failures;
    };

    // Not one colour, nor nearly: a flat clear, or a clear under a faint overlay, has one colour
    // (quantised to 16 levels a channel) over nearly all of it; the plainest screen, a match on
    // sand, keeps that under seven tenths.
    std::map<unsigned, size_t> buckets;
    const size_t pixels = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = data + i * 3;
        ++buckets[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
    }
    size_t top = 0;
    for (const auto& [colour, count] : buckets) top = std::max(top, count);
    const double topShare = static_cast<double>(top) / static_cast<double>(pixels);
    if (topShare > 0.85) fail("one colour covers " + std::to_string(topShare) + " of the picture");
    if (buckets.size() < 40) fail("only " + std::to_string(buckets.size()) + " colours in the picture");

    for (const Region& r : kScreens.at(screen)) {
        const int x0 = static_cast<int>(r.x0 * w), x1 = std::max(x0 + 1, static_cast<int>(r.x1 * w));
        const int y0 = static_cast<int>(r.y0 * h), y1 = std::max(y0 + 1, static_cast<int>(r.y1 * h));
        size_t in = 0, all = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x, ++all)
                if (InFamily(ToHsv(data + (static_cast<size_t>(y) * w + x) * 3), r.family)) ++in;
        const double share = all ? static_cast<double>(in) / static_cast<double>(all) : 0.0;
        if (share < r.minShare) {
            char line[256];
            std::snprintf(line, sizeof line, "%s: %.2f of its pixels are %s, expected at least %.2f", r.what,
                          share, FamilyName(r.family), r.minShare);
            fail(line);
        }
        if (std::getenv("SNOUT_PROBE_VERBOSE"))
            std::fprintf(stderr, "%s: %.3f %s\n", r.what, share, FamilyName(r.family));
    }
    stbi_image_free(data);
    return failures ? 1 : 0;
}
