/*
 * Plays the game in a headless world by calling its controllers directly, and at each stop writes
 * the laid-out UI as one JSON file. RunLayoutDump first sets the global device state and the
 * random seed, then Tour builds the world and goes through consent, home, popups and match in that
 * order, since each stage starts from the scene the one before left. At a stop, ScreenTour::Dump
 * refreshes the layout, a Collector flattens the canvases into a list of elements, and the list is
 * given unique names before it becomes JSON. Within a stage a failed file is remembered in a flag
 * while the remaining screens are still written, and the flag ends up in the exit status.
 */
#include "app/LayoutDump.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"
#include "game/flow/MenuController.h"
#include "game/flow/Scenes.h"
#include "game/menus/Consent.h"
#include "game/menus/GiftController.h"
#include "game/menus/ResetData.h"
#include "game/menus/ReviewController.h"
#include "game/menus/SettingsScreen.h"
#include "game/minigame/MinigameScene.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/Popup.h"
#include "game/presentation/SceneSystem.h"
#include "game/progression/Game.h"
#include "game/rewards/RewardSystem.h"

namespace Tarvo {
namespace {

using engine::GameObject;
using engine::UIRectPx;

// One line of the dump. The object is borrowed from the world, so a list must be used up before
// the world steps again. Parents are indexes into the same vector, so it must not be sorted or
// thinned out once filled.
struct Element {
    const GameObject* object;
    std::string name;  // the object's, until names are made unique
    std::string kind;
    UIRectPx rect;
    int parent;  // index of the element it sits in; -1 for none
};

// Walks the visible widgets of every canvas, in draw order, as the UI pass last laid them out.
class Collector {
public:
    std::vector<Element> elements;

    // Each canvas starts a fresh walk: no parent element, full opacity and no paging view to clip
    // to.
    void Canvas(const engine::UICanvas& p_canvas) {
        if (p_canvas.IsActiveAndEnabled()) Visit(p_canvas.gameObject().transform(), -1, 1, nullptr);
    }

private:
    static bool HasArea(const UIRectPx& p_r) { return p_r.width > 0 && p_r.height > 0; }
    // A carousel's neighbours run on past the window's edge by design: what a paging view shows
    // is judged where it shows, inside the view.
    static UIRectPx Clip(const UIRectPx& p_r, const UIRectPx* p_view) {
        // Without a view the rect passes unchanged. With one, x -100 and width 300 in a view from
        // 0 to 150 gives x0 = 0 and x1 = min(200, 150) = 150, so 150 wide. Rects that do not
        // overlap get size 0 instead of a negative one, and HasArea then drops them.
        if (!p_view) return p_r;
        const float x0 = std::max(p_r.x, p_view->x), y0 = std::max(p_r.y, p_view->y);
        const float x1 = std::min(p_r.x + p_r.width, p_view->x + p_view->width);
        const float y1 = std::min(p_r.y + p_r.height, p_view->y + p_view->height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // The comparisons are strict, so rects that merely touch do not meet: a page starting at x 540
    // beside a view that ends at 540 counts as out of sight.
    static bool Meet(const UIRectPx& a, const UIRectPx& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    // The kind of widget an object is, or "" when it shows nothing of its own.
    static std::string KindOf(const GameObject& p_go) {
        // The order of the tests decides for objects with several widgets: a button that also has
        // an image is a "button". Fields and buttons count by their presence alone, while labels
        // and images must be enabled.
        if (p_go.GetComponent<engine::UITextField>()) return "field";
        if (p_go.GetComponent<engine::UIButton>()) return "button";
        // An enabled label settles the answer even when it has no ink; an image on the same object
        // is then not looked at.
        if (const auto* label = p_go.GetComponent<engine::UILabel>(); label && label->Enabled())
            return HasArea(label->InkRect()) ? "text" : "";
        if (const auto* image = p_go.GetComponent<engine::UIImage>(); image && image->Enabled())
            return image->m_color.a > 0 ? "image" : "";
        return "";
    }

    // Returns the new element's index for use as a parent. Callers keep the index and not a
    // reference, because a later push_back may move the elements.
    int Add(const GameObject& p_go, std::string p_name, std::string p_kind, const UIRectPx& p_rect,
            int p_parent) {
        elements.push_back({&p_go, std::move(p_name), std::move(p_kind), p_rect, p_parent});
        return static_cast<int>(elements.size()) - 1;
    }

    // p_view: the rect of the paging view the object scrolls in; a page wholly outside it is out of
    // sight, as the carousel is drawn.
    void Visit(const engine::Transform& p_t, int p_parent, float p_alpha, const UIRectPx* p_view) {
        // Opacity and view are passed by value, so what a group or paging view changes here
        // reaches its own subtree and not its siblings.
        const GameObject& go = p_t.gameObject();
        if (!go.ActiveInHierarchy()) return;
        if (const auto* group = go.GetComponent<engine::UIGroup>(); group && group->Enabled())
            p_alpha *= std::clamp(group->m_alpha, 0.0f, 1.0f);
        // Opacity multiplies down the tree: a group at 0.5 inside one at 0.5 leaves 0.25, and a
        // single 0 hides everything below it.
        if (p_alpha <= 0) return;  // nothing under a faded-out group shows
        // An object that adds no element hands its own parent on, so its children attach to the
        // nearest listed ancestor instead of to a gap.
        int self = p_parent;
        const auto* rect = go.GetComponent<engine::UIRect>();
        const std::string kind = rect ? KindOf(go) : "";
        // Leaves the whole subtree out. A plain container has an empty kind and passes, so its
        // children are tested one by one.
        if (!kind.empty() && p_view && !Meet(rect->ScreenRect(), *p_view)) return;
        // Set after the test above, so a paging view is itself judged against the view around it.
        // From here on it replaces the outer view for its children.
        if (rect && go.GetComponent<engine::UIPageView>()) p_view = &rect->ScreenRect();
        const auto* label = go.GetComponent<engine::UILabel>();
        if (!kind.empty()) {
            // A label is measured by its ink, which can be much smaller than its box. The pointer
            // is not null here, since KindOf returns "text" only after finding a label.
            const UIRectPx r = Clip(kind == "text" ? label->InkRect() : rect->ScreenRect(), p_view);
            if (HasArea(r)) self = Add(go, go.Name(), kind, r, p_parent);
        }
        // A button or panel that carries its own caption: the caption is an element inside it.
        if (kind != "text" && label && label->Enabled() && HasArea(label->InkRect()))
            Add(go, go.Name() + ".text", "text", label->InkRect(), self);
        // Elements are only appended, so everything from this index on was added by the children's
        // subtrees.
        const size_t before = elements.size();
        for (const engine::Transform* child : p_t.Children()) Visit(*child, self, p_alpha, p_view);
        // An image becomes a "panel" once some element names it as its direct parent: an image at
        // index 4 with a button at 5 whose parent is 4 turns into one. The first half of the test
        // makes sure that this object was itself listed.
        if (self != p_parent && elements[self].kind == "image")
            for (size_t i = before; i < elements.size(); ++i)
                if (elements[i].parent == self) elements[self].kind = "panel";
    }
};

// Names that repeat take their objects' parents' names in front ("NameTag2/Name"), then a count.
void MakeNamesUnique(std::vector<Element>& p_elements) {
    // The next ancestor whose name would go in front of each element; it moves up one level each
    // time that element is renamed.
    std::vector<const engine::Transform*> above(p_elements.size());
    for (size_t i = 0; i < p_elements.size(); ++i) {
        // Unnamed objects borrow their kind, so that no element is written with an empty name.
        if (p_elements[i].name.empty()) p_elements[i].name = p_elements[i].kind;
        above[i] = p_elements[i].object->transform().Parent();
    }
    // Two "Name" labels under "NameTag1" and "NameTag2" become "NameTag1/Name" and "NameTag2/Name"
    // in the first round; the second finds no repeats and stops. The limit of eight bounds the
    // length of names that stay equal all the way up.
    for (int round = 0; round < 8; ++round) {
        std::unordered_map<std::string, int> count;
        // Counted before the round renames anything, so every member of a clashing group gets its
        // prefix in the same round. Counting while renaming would leave the last one bare.
        for (const Element& e : p_elements) ++count[e.name];
        bool repeated = false;
        for (size_t i = 0; i < p_elements.size(); ++i) {
            // An element that has run out of ancestors keeps its name and is left to the numbering
            // below.
            if (count[p_elements[i].name] < 2 || !above[i]) continue;
            // An unnamed ancestor adds no prefix, but the climb still goes past it.
            if (const std::string& up = above[i]->gameObject().Name(); !up.empty())
                p_elements[i].name = up + "/" + p_elements[i].name;
            above[i] = above[i]->Parent();
            repeated = true;
        }
        if (!repeated) break;
    }
    // What still repeats is numbered in list order: the first keeps its name and the next ones get
    // "#2", "#3" and so on.
    std::unordered_map<std::string, int> seen;
    for (Element& e : p_elements)
        if (int n = ++seen[e.name]; n > 1) e.name += "#" + std::to_string(n);
}

nlohmann::ordered_json Rect(float p_x, float p_y, float p_w, float p_h) {
    auto round = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return {round(p_x), round(p_y), round(p_w), round(p_h)};
}

nlohmann::ordered_json ElementsJson(const std::vector<Element>& p_elements) {
    // A widget and its caption share one object. emplace keeps the first entry, and the widget is
    // added before its caption, so an "over" target resolves to the widget.
    std::unordered_map<const GameObject*, const Element*> byObject;
    for (const Element& e : p_elements) byObject.emplace(e.object, &e);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Element& e : p_elements) {
        nlohmann::ordered_json j;
        j["name"] = e.name;
        j["kind"] = e.kind;
        j["rect"] = Rect(e.rect.x, e.rect.y, e.rect.width, e.rect.height);
        // Looked up by index at writing time, which is why MakeNamesUnique must have run first: it
        // would otherwise refer to a name that later changes.
        j["parent"] = e.parent < 0 ? std::string() : p_elements[static_cast<size_t>(e.parent)].name;
        // A target that is not in the list, for example because it is hidden, leaves the "over"
        // key out altogether.
        if (const auto* over = e.object->GetComponent<engine::UIOver>())
            if (auto it = byObject.find(over->m_target.Get()); it != byObject.end() && it->second != &e)
                j["over"] = it->second->name;
        list.push_back(std::move(j));
    }
    return list;
}

// One world playing through the screens; Dump writes what is on the window now.
class ScreenTour {
public:
    explicit ScreenTour(const LayoutDumpOptions& p_options) : _options(p_options), _backend(_world) {}

    bool Dump(const std::string& p_screen) {
        // Run for its layout work: the rects and ink that the collector reads come from this pass,
        // and the draw list itself is not read here.
        engine::BuildUIDrawList(_world, _options.width, _options.height, _list);
        // Canvases already marked for destruction are skipped, so a popup that has just been
        // closed does not appear in the next screen's file.
        std::vector<engine::UICanvas*> canvases;
        for (engine::UICanvas* c : _world.Registry<engine::UICanvas>().Items())
            if (c->IsAlive() && !c->gameObject().DestroyRequested()) canvases.push_back(c);
        // A stable sort keeps canvases of equal order in registry order, so the elements come out
        // in the same order on each run.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const auto* a, const auto* b) { return a->m_sortOrder < b->m_sortOrder; });
        Collector collector;
        for (const engine::UICanvas* c : canvases) collector.Canvas(*c);
        MakeNamesUnique(collector.elements);
        // The optional must hold a value by now; RunLayoutDump fills in the default before the
        // tour starts.
        const LayoutDumpOptions::Area& safe = *_options.safeArea;
        nlohmann::ordered_json out;
        out["screen"] = p_screen;
        out["size"] = {_options.width, _options.height};
        out["safeArea"] = Rect(safe.x, safe.y, safe.width, safe.height);
        out["elements"] = ElementsJson(collector.elements);
        // A stream that failed to open ignores the write and stays failed, so the one test after
        // it covers the opening too.
        std::ofstream file(std::filesystem::path(_options.dir) / (p_screen + ".json"));
        file << out.dump(1) << '\n';
        if (!file)
            std::fprintf(stderr, "snoutfield: cannot write %s.json in %s\n", p_screen.c_str(),
                         _options.dir.c_str());
        return static_cast<bool>(file);
    }

    // The world runs at 60 steps a second. The added half rounds to the nearest step where a plain
    // cast would cut: 0.5 seconds is 30 steps, even if the product comes out a hair below.
    void Seconds(float p_seconds) { _backend.Step(static_cast<int>(p_seconds * 60.0f + 0.5f)); }
    bool Until(const std::function<bool()>& p_done, float p_seconds) {
        return _backend.RunUntil(p_done, static_cast<int>(p_seconds * 60.0f));
    }
    // Steps until the scene's fade has lifted.
    bool Settle() {
        // A missing scene system counts as settled, so the wait ends at once instead of running
        // its full 5 seconds, or 300 steps.
        return Until([] { return !SceneSystem::Instance() || !SceneSystem::Instance()->Fading(); }, 5);
    }
    engine::World& world() { return _world; }

private:
    // A reference, so the options must outlive the tour. The world is declared before the backend
    // because members are built in that order and the backend is constructed from the world.
    const LayoutDumpOptions& _options;
    engine::World _world;
    engine::HeadlessBackend _backend;
    engine::UIDrawList _list;
};

// The privacy windows of a first launch, each in turn; then play, which moves on to the game.
bool TourConsent(ScreenTour& p_tour) {
    engine::World& world = p_tour.world();
    world.LoadSceneNow("SceneBoot");
    // The wait also proves that a Consent instance exists, which the dereference below relies on.
    if (!p_tour.Until([] { return Consent::Instance() && Consent::Instance()->AnyWindowShown(); }, 5))
        return false;
    p_tour.Settle();
    Consent& consent = *Consent::Instance();
    bool ok = p_tour.Dump("consent-intro");
    consent.ClickedMoreInfoFirstWindow();
    p_tour.Seconds(0.5f);
    // Dump stands on the left of the && so that it runs even when an earlier file failed; the
    // other way round, one failure would skip the later screens.
    ok = p_tour.Dump("consent-info") && ok;
    consent.ClickedMoreInfoSecondWindow();
    p_tour.Seconds(0.5f);
    ok = p_tour.Dump("consent-settings") && ok;
    consent.ClickedPlayThirdWindow();  // analytics starts off: the warning
    p_tour.Seconds(0.5f);
    ok = p_tour.Dump("consent-warning") && ok;
    consent.FixSettings();
    consent.ClickedBackSecondWindow();
    // Flipped only when it is off, so a switch that already starts on is left alone.
    if (SlideSwitch* age = consent.m_age.Get(); age && !age->IsOn()) age->Flip();
    consent.ClickedPlayFirstWindow();
    if (!p_tour.Until([&] { return world.ActiveSceneName() == "SceneGame"; }, 10)) return false;
    p_tour.Seconds(0.1f);
    return p_tour.Settle() && ok;
}

// A popup opened over the home screen, dumped once it has grown in, then closed.
bool TourPopup(ScreenTour& p_tour, const std::string& p_screen, const std::function<GameObject*()>& p_open) {
    GameObject* popup = p_open();
    p_tour.Seconds(1.5f);
    const bool ok = p_tour.Dump(p_screen);
    // p_open may have returned null, as GiftObject does when there is no gift. The screen is
    // dumped all the same, and there is then nothing to close.
    if (popup && !popup->DestroyRequested()) Popup::ClosePopup(popup);
    p_tour.Seconds(0.5f);
    return ok;
}

GameObject* GiftObject(GiftController* p_gift) {
    return p_gift ? &p_gift->gameObject() : nullptr;
}

// As a reward opens it (the screen counts itself as a popup), with its title and the second dog or
// the first hat on the stand.
GameObject* OpenUnlock(engine::World& p_world, bool p_skin) {
    GameObject& screen = p_world.Instantiate(p_skin ? "UnlockSkin" : "UnlockCosmetic");
    const GameData& data = Game::Data();
    if (auto* display = screen.GetComponentInChildren<UnlockDisplay>()) {
        // Index 1 needs at least two skins. With fewer, the screen still opens and is dumped
        // without one being chosen here.
        if (p_skin && data.m_skins.size() > 1) display->ShowSkin(data.m_skins[1]);
        if (!p_skin && !data.m_hats.empty()) display->ShowCosmetic(data.m_hats[0], true);
    }
    return &screen;
}

bool TourPopups(ScreenTour& p_tour) {
    engine::World& world = p_tour.world();
    bool ok = TourPopup(p_tour, "ranking", [] { return &Popup::Display("GameOver"); });
    ok = TourPopup(p_tour, "gift", [&] { return GiftObject(GiftController::Open(world, 2)); }) && ok;
    ok = TourPopup(p_tour, "present", [&] { return GiftObject(GiftController::Open(world, 0)); }) && ok;
    ok = TourPopup(p_tour, "unlock-skin", [&] { return OpenUnlock(world, true); }) && ok;
    ok = TourPopup(p_tour, "unlock-cosmetic", [&] { return OpenUnlock(world, false); }) && ok;
    // The flag picks both the state and the file: false gives "review-like", true "review-rate".
    // m_review is cleared in each round, so the second starts from the same value as the first.
    for (bool liked : {false, true}) {
        Game::User().m_like = liked;
        Game::User().m_review = false;
        ok = TourPopup(p_tour, liked ? "review-rate" : "review-like",
                       [] { return &Popup::Display(kReviewScreen); }) &&
             ok;
    }
    // Not done through TourPopup, because two files are written while this one popup stays open.
    GameObject* settings = &Popup::Display(kSettingsScreen);
    p_tour.Seconds(1.5f);
    ok = p_tour.Dump("settings") && ok;
    if (auto* screen = settings->GetComponent<SettingsScreen>()) {
        screen->ShowLanguages(true);
        p_tour.Seconds(1.0f);
        ok = p_tour.Dump("languages") && ok;
        screen->ShowLanguages(false);
    }
    Popup::ClosePopup(settings);
    p_tour.Seconds(0.5f);
    return ok;
}

// The home screen and the screens it opens in place: the collection, dress-up, the admin panel.
bool TourHome(ScreenTour& p_tour) {
    MenuController* menu = MenuController::Instance();
    if (!menu) return false;
    bool ok = p_tour.Dump("home");
    menu->ShowCollection();
    p_tour.Seconds(1.0f);
    ok = p_tour.Dump("collection") && ok;
    // The same call leaves both the collection and the dress-up view, so home is restored before
    // the next one opens.
    menu->HideCustomize();
    p_tour.Seconds(0.5f);
    menu->ShowCustomize();
    p_tour.Seconds(1.0f);
    ok = p_tour.Dump("dress-up") && ok;
    menu->HideCustomize();
    p_tour.Seconds(0.5f);
    // The panel is optional: without it no "admin" file is written and the result stays as it was.
    if (ResetData* admin = p_tour.world().FindComponent<ResetData>())
        if (GameObject* panel = admin->m_adminPanel.Get()) {
            panel->SetActive(true);
            p_tour.Seconds(0.2f);
            ok = p_tour.Dump("admin") && ok;
            panel->SetActive(false);
        }
    return ok;
}

// A match under way, then paused; then the mini-game.
bool TourMatch(ScreenTour& p_tour) {
    MenuController* menu = MenuController::Instance();
    if (!menu) return false;
    menu->Play();
    p_tour.Seconds(5.0f);
    bool ok = p_tour.Dump("hud");
    if (auto* pause = p_tour.world().FindComponent<PauseControl>()) {
        pause->Pause();
        p_tour.Seconds(1.0f);
        ok = p_tour.Dump("pause") && ok;
    }
    // Replaces the match scene at once, so this has to come after the last dump that needs the
    // match.
    p_tour.world().LoadSceneNow(kMinigameScene);
    p_tour.Seconds(1.0f);
    p_tour.Settle();
    return p_tour.Dump("minigame") && ok;
}

bool Tour(const LayoutDumpOptions& p_options) {
    ScreenTour tour(p_options);
    RegisterGameContent(tour.world());
    // A player a few matches in: no tutorial, the home screen waits, nothing pops up by itself.
    UserData user;
    user.m_gameCount = 3;
    user.m_askLike = 1000;
    // The profile is set in memory and then saved, so code that reads it back from storage meets
    // the same player. If it cannot be saved, the tour does not start.
    Game::User() = user;
    if (!Game::SaveUser()) return false;
    if (!TourConsent(tour)) {
        std::fprintf(stderr, "snoutfield: the privacy windows did not lead to the game\n");
        return false;
    }
    // The popups open over the home screen, and the match leaves it for good, so TourMatch comes
    // last.
    bool ok = TourHome(tour);
    ok = TourPopups(tour) && ok;
    return TourMatch(tour) && ok;
}

}  // namespace

LayoutDumpOptions::Area DefaultSafeArea(int p_width, int p_height) {
    const float w = static_cast<float>(p_width), h = static_cast<float>(p_height);
    // For 540 by 1200, 1200 is more than 1080, so the notch takes 60 and the bar 24, leaving {0,
    // 60, 540, 1116}. The default 540 by 960 is not tall enough and keeps the whole window.
    if (h > 2 * w) {
        const float notch = std::round(h * 0.05f), bar = std::round(h * 0.02f);
        return {0, notch, w, h - notch - bar};
    }
    // Sideways both ends lose the same strip: 1200 by 540 gives a side of 60 and an area of {60,
    // 0, 1080, 540}.
    if (w > 2 * h) {
        const float side = std::round(w * 0.05f);
        return {side, 0, w - 2 * side, h};
    }
    return {0, 0, w, h};
}

bool ParseSafeArea(const std::string& p_text, int p_width, int p_height, LayoutDumpOptions::Area& p_out) {
    float v[4];
    char end = 0;
    // The extra %c catches trailing text: "0,0,540,960x" converts five items and "0,0,540" three,
    // and both are refused because exactly four are wanted.
    if (std::sscanf(p_text.c_str(), "%f,%f,%f,%f%c", &v[0], &v[1], &v[2], &v[3], &end) != 4) return false;
    if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > static_cast<float>(p_width) ||
        v[1] + v[3] > static_cast<float>(p_height))
        return false;
    // Written only after every check has passed, so a refused text leaves the caller's area
    // untouched.
    p_out = {v[0], v[1], v[2], v[3]};
    return true;
}

int RunLayoutDump(const LayoutDumpOptions& p_options) {
    // A copy of its own, because the safe area may be filled in and the tour keeps a reference to
    // it until it ends.
    LayoutDumpOptions options = p_options;
    if (!options.safeArea) options.safeArea = DefaultSafeArea(options.width, options.height);
    std::error_code ec;
    // An error is not reported at this point; a folder that could not be made shows up when the
    // first screen fails to write.
    std::filesystem::create_directories(options.dir, ec);
    std::string storage = options.dataDir;
    if (storage.empty()) {
        // mkdtemp creates the folder and overwrites the X's in place, so the pattern has to be a
        // writable string and afterwards holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "snoutfield-layout-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "snoutfield: cannot make a temporary folder for the layout dump\n");
            return 1;
        }
        storage = pattern;
    }
    engine::Device::SetStorageDir(storage);
    if (!options.lang.empty()) engine::Device::SetLanguage(options.lang);
    engine::Device::SetScreenSize(options.width, options.height);
    // The y axis is turned over for the device: in a 1200 pixel window, y 60 and height 1116 give
    // 1200 - 60 - 1116 = 24 from the bottom.
    const LayoutDumpOptions::Area& safe = *options.safeArea;
    // The device counts the safe area from the bottom left.
    engine::Device::SetSafeArea(
        {safe.x, static_cast<float>(options.height) - safe.y - safe.height, safe.width, safe.height});
    // A fixed seed makes the game's random draws start from the same point in each dump.
    engine::Random::InitState(1);
    const bool ok = Tour(options);
    // Removes only the folder made above, and after Tour has returned, when its world is gone. A
    // folder given by the caller is kept.
    if (options.dataDir.empty()) std::filesystem::remove_all(storage, ec);
    return ok ? 0 : 1;
}

}  // namespace Tarvo
