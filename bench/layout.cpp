// The layout layer's two costs: a whole pass over a settings-sized screen (what a new screen, a
// language change or a rotation costs once), and the change check every laid-out screen runs each
// frame while nothing moves. German words, the game's fonts, a 390 x 844 phone.
#include "engine/ui/Layout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace {

using namespace engine;

const char* const kRows[] = {"Musik",
                             "Soundeffekte",
                             "Vibrieren",
                             "Weniger Bewegung",
                             "Sprache",
                             "Personalisierte Werbung",
                             "Datenschutzeinstellungen",
                             "Version 0.1.0"};

GameObject& Box(GameObject& p_parent, Vec2 p_size, LayoutFlow p_flow = LayoutFlow::Free) {
    GameObject& go = GameObject::Create("Box");
    go.transform().SetParent(&p_parent.transform(), false);
    go.AddComponent<UIRect>();
    auto& box = go.AddComponent<UILayout>();
    box.m_size = p_size;
    box.m_flow = p_flow;
    return go;
}

void Text(GameObject& p_parent, const char* p_text, float p_size, Vec2 p_box) {
    auto& label = Box(p_parent, p_box).AddComponent<UILabel>();
    label.m_text = p_text;
    label.m_fontSize = p_size;
}

// A popup's column: a title, a row per setting (its name and a pill with a word), a last button.
struct Screen {
    std::unique_ptr<World> world = std::make_unique<World>();
    UILayoutRoot* root = nullptr;
    Screen() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<UICanvas>();
        GameObject& top = Box(canvas, {UILayout::kFill, UILayout::kFill});
        root = &top.AddComponent<UILayoutRoot>();
        GameObject& panel = Box(top, {960, UILayout::kFit}, LayoutFlow::Column);
        panel.GetComponent<UILayout>()->m_fitScale = true;
        Text(panel, "Einstellungen", 76, {});
        for (const char* row : kRows) {
            GameObject& line = Box(panel, {UILayout::kFill, UILayout::kFit}, LayoutFlow::Row);
            Text(line, row, 54, {UILayout::kFill, UILayout::kFit});
            GameObject& pill = Box(line, {UILayout::kFit, 120}, LayoutFlow::Row);
            pill.GetComponent<UILayout>()->m_roundEnds = true;
            Text(pill, "Aus", 52, {});
        }
        Text(panel, "Schließen", 68, {});
    }
};

void BM_LayOutAScreen(benchmark::State& p_state) {
    Screen screen;
    for (auto _ : p_state) screen.root->Apply(390, 844);
}
BENCHMARK(BM_LayOutAScreen)->Unit(benchmark::kMicrosecond);

// A frame with nothing changed: the signature walk only.
void BM_SteadyFrame(benchmark::State& p_state) {
    Device::SetScreenSize(390, 844);
    Screen screen;
    screen.world->Step(1.0f / 60);
    for (auto _ : p_state) screen.world->Step(1.0f / 60);
    p_state.counters["passes"] = static_cast<double>(screen.root->Passes());
    Device::Reset();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
