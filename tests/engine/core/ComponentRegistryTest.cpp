// The World's per-kind component registries that the renderers, cameras and canvases walk instead
// of scanning the scene: after every kind of change they list exactly what a scan of every object
// finds, in the same order, and the camera queries built on them agree with the scan's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shape2D.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Applies one chain of scene changes to a single World and, after each change, compares its
// component registries with a full scan. Walked reads a registry and Scanned searches the scene,
// while ScannedCameras and ScannedMain rebuild the camera queries from that search.
// ExpectAsScanned makes all the comparisons under the name of the step. The steps share pointers
// to the objects they create, so they must run in the order listed.
class TintedRenderer : public MeshRenderer {};  // a subclass is found by a scan for its base

// What a walker takes from the registry: the listed components a scene scan would still find.
template <class T>
std::vector<T*> Walked(World& world) {
    std::vector<T*> out;
    // A destroyed component can stay listed until its memory is freed, so a walker has to filter.
    // IsAlive is tested first, and the object is asked only for live components.
    for (T* c : world.Registry<T>().Items())
        if (static_cast<Component*>(c)->IsAlive() && !c->gameObject().DestroyRequested()) out.push_back(c);
    return out;
}

template <class T>
std::vector<T*> Scanned(World& world) {
    std::vector<T*> out;
    world.FindComponents<T>(out);
    return out;
}

// The camera queries as they were written over a scene scan.
std::vector<Camera*> ScannedCameras(World& world) {
    std::vector<Camera*> out = Scanned<Camera>(world);
    out.erase(std::remove_if(out.begin(), out.end(), [](Camera* c) { return !c->IsActiveAndEnabled(); }),
              out.end());
    // The sort must be stable, because cameras of equal depth keep their scan order. Once the
    // child exists, its camera at -1 comes first, then a's and then front, both at depth 2.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
    return out;
}
Camera* ScannedMain(World& world) {
    // The first camera in depth order without a target texture wins. The child's camera is lowest
    // but draws to a texture, so a's camera is the answer after that step.
    for (Camera* c : ScannedCameras(world))
        if (c->m_targetTexture.empty()) return c;
    return nullptr;
}

class ComponentRegistryTest : public ::testing::Test {
protected:
    void ExpectAsScanned(const char* step) {
        SCOPED_TRACE(step);
        // The vectors hold pointers, so equality means the same components in the same order.
        EXPECT_EQ(Walked<MeshRenderer>(world), Scanned<MeshRenderer>(world));
        EXPECT_EQ(Walked<Shape2D>(world), Scanned<Shape2D>(world));
        EXPECT_EQ(Walked<UICanvas>(world), Scanned<UICanvas>(world));
        EXPECT_EQ(Walked<Camera>(world), Scanned<Camera>(world));
        std::vector<Camera*> cameras;
        Camera::AllCameras(world, cameras);
        EXPECT_EQ(cameras, ScannedCameras(world));
        EXPECT_EQ(Camera::Main(world), ScannedMain(world));
        EXPECT_EQ(Camera::Any(world), world.FindComponent<Camera>() != nullptr);
        EXPECT_EQ(UICanvas::Any(world), world.FindComponent<UICanvas>() != nullptr);
    }
    World world;
};

TEST_F(ComponentRegistryTest, ListsWhatASceneScanFindsInItsOrderAfterEveryChange) {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* child = nullptr;
    Camera* front = nullptr;
    struct Step {
        const char* name;
        // The actions capture the test's pointers by reference, so a later step sees what an
        // earlier one assigned.
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"objects with renderers, shapes, cameras and a canvas",
         [&] {
             a = &GameObject::Create("a");
             a->AddComponent<MeshRenderer>();
             b = &GameObject::Create("b");
             b->AddComponent<Shape2D>();
             b->AddComponent<MeshRenderer>();
             front = &b->AddComponent<Camera>();
             front->m_depth = 2;
             GameObject::Create("ui").AddComponent<UICanvas>();
         }},
        {"a renderer added later to an earlier object goes before the later object's",
         [&] { a->AddComponent<TintedRenderer>(); }},
        {"a child created after both",
         [&] {
             child = &GameObject::Create("child");
             child->transform().SetParent(&a->transform());
             child->AddComponent<MeshRenderer>();
             Camera& low = child->AddComponent<Camera>();
             low.m_depth = -1;
             low.m_targetTexture = "preview";        // never the main camera
             a->AddComponent<Camera>().m_depth = 2;  // same depth as front, created later
         }},
        {"disabled and deactivated components stay listed",
         [&] {
             a->GetComponent<MeshRenderer>()->SetEnabled(false);
             front->SetEnabled(false);
             b->SetActive(false);
         }},
        {"back on",
         [&] {
             // Only b and its camera are switched back on; the first renderer of a stays disabled
             // through the steps that follow.
             b->SetActive(true);
             front->SetEnabled(true);
         }},
        {"a construction batch",
         [&] {
             world.BeginConstruction();
             GameObject::Create("batched").AddComponent<MeshRenderer>();
             // Object a comes before b, so this shape must be listed ahead of b's, although it is
             // added much later.
             a->AddComponent<Shape2D>();
             world.EndConstruction();
         }},
        {"a destroyed component: dead at once, its memory kept until the destroy point",
         [&] { Destroy(*b->GetComponent<MeshRenderer>()); }},
        {"an object destroyed outside a frame (its children go too)", [&] { Destroy(*a); }},
        {"after the destroy point frees them", [&] { world.Step(0.016f); }},
        {"a scene load keeps only what is kept across loads",
         [&] {
             // The objects a and child were freed in the step before, so their pointers must not
             // be used from here on.
             GameObject& kept = GameObject::Create("kept");
             kept.AddComponent<MeshRenderer>();
             kept.AddComponent<Camera>();
             DontDestroyOnLoad(kept);
             world.RegisterScene("next", [] {
                 GameObject::Create("fresh").AddComponent<MeshRenderer>();
                 GameObject::Create("fresh ui").AddComponent<UICanvas>();
             });
             world.LoadSceneNow("next");
         }},
    };
    for (const Step& s : steps) {
        s.apply();
        ExpectAsScanned(s.name);
    }
    // Two empty lists would also agree, so the count is checked: the load removed b and the
    // batched object with their renderers.
    EXPECT_EQ(Walked<MeshRenderer>(world).size(), 2u) << "the kept one and the fresh one";
}

}  // namespace
