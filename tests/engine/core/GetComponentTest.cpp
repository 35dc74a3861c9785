// GetComponent finds the first live component of a kind. For a final kind it compares type_info
// instead of casting; either way it must name the component a cast over the object's list would:
// each case builds an object from a mix of kinds and asks for every kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Marker : public Component {};
class Beacon : public Marker {};      // open: a Marker query finds it too
class Flag final : public Marker {};  // final: found only as itself or as a Marker
class Badge final : public Component {};

enum Kind { kMarker, kBeacon, kFlag, kBadge };

Component& AddKind(GameObject& p_object, Kind p_kind) {
    switch (p_kind) {
        case kMarker:
            return p_object.AddComponent<Marker>();
        case kBeacon:
            return p_object.AddComponent<Beacon>();
        case kFlag:
            return p_object.AddComponent<Flag>();
        case kBadge:
            break;
    }
    return p_object.AddComponent<Badge>();
}

// What a cast over the object's components finds.
template <class T>
T* CastOver(const GameObject& p_object) {
    for (auto& c : p_object.Components())
        if (c->IsAlive() && !c->DestroyRequested())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

struct Case {
    const char* name;
    std::vector<Kind> kinds;
    int destroyed;  // index of a component destroyed before the queries, or -1
};

TEST(GetComponentTest, FindsWhatACastOverTheComponentsFinds) {
    const Case cases[] = {
        {"none", {}, -1},
        {"final after its base", {kMarker, kFlag}, -1},
        {"final before its base", {kFlag, kMarker}, -1},
        {"an open subclass and a final sibling", {kBeacon, kFlag, kBadge}, -1},
        {"only the other final kind", {kBadge}, -1},
        {"the first final one waiting to be destroyed", {kFlag, kBadge, kFlag}, 0},
        {"the only final one waiting to be destroyed", {kMarker, kBadge}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& object = GameObject::Create("object");
        std::vector<Component*> made;
        for (Kind k : c.kinds) made.push_back(&AddKind(object, k));
        if (c.destroyed >= 0) Destroy(*made[static_cast<size_t>(c.destroyed)]);
        EXPECT_EQ(object.GetComponent<Marker>(), CastOver<Marker>(object));
        EXPECT_EQ(object.GetComponent<Beacon>(), CastOver<Beacon>(object));
        EXPECT_EQ(object.GetComponent<Flag>(), CastOver<Flag>(object));
        EXPECT_EQ(object.GetComponent<Badge>(), CastOver<Badge>(object));
        EXPECT_EQ(object.GetComponent<Component>(), CastOver<Component>(object));
    }
}

}  // namespace
