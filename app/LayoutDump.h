// The layout dump: opens every screen of the game, one after another, in one headless world at a
// given window size, language and safe area, and writes what each shows as DIR/<screen>.json:
//   {"screen", "size": [w, h], "safeArea": [x, y, w, h],
//    "elements": [{"name", "kind", "rect": [x, y, w, h], "parent", "over"?}]}
// in window pixels from the top left. Every visible widget is an element: "text" (a label, its
// rect the laid-out ink), "button", "field", "panel" (an image with elements on it) or "image";
// "parent" is the nearest element it sits in ("" for none), "over" the element a UIOver says it
// is meant to lie on. Names are unique within a screen: a repeated object name is prefixed with
// its parents' until it is not. What scrolls in a paging view is clipped to the view (a carousel's
// neighbours run on past the window's edge by design). No display and no GL: the UI is laid out as
// the UI pass would.
#pragma once

#include <optional>
#include <string>

namespace Tarvo {

struct LayoutDumpOptions {
    std::string dir;  // where the screens' files go (created when missing)
    int width = 540, height = 960;
    std::string lang;     // the device language, as --lang takes it; "" the environment's
    std::string dataDir;  // the storage folder the screens play in; "" a temporary one, removed
    // The safe area in window pixels from the top left; unset: a tall phone's notch and home bar
    // (see DefaultSafeArea), else the whole window.
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Area> safeArea;
};

// A tall phone (one side over twice the other) loses a notch's strip at its top edge and a home
// bar's at the bottom, or both short ends when held sideways; anything else keeps the whole window.
LayoutDumpOptions::Area DefaultSafeArea(int p_width, int p_height);

// Parses "x,y,w,h" (window pixels); false when it does not read or does not fit the window.
bool ParseSafeArea(const std::string& p_text, int p_width, int p_height, LayoutDumpOptions::Area& p_out);

// Writes every screen's file; returns the exit status (0, or 1 with a line on stderr).
int RunLayoutDump(const LayoutDumpOptions& p_options);

}  // namespace Tarvo
