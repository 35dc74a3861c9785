// The procedural art's contracts with the dressing code: every dog model carries the hat and
// glasses anchors and a separate ear object, every named asset resolves, and the models differ.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Resources.h"
#include "game/config/AssetNames.h"
#include "game/presentation/Art.h"

using namespace engine;

namespace {

TEST(ArtTest, EveryDogModelHasTheAnchorsAndSeparateEars) {
    World world;
    Tarvo::RegisterArt();
    std::set<std::string> silhouettes;
    for (int id = 1; id <= Tarvo::kDogModelCount; ++id) {
        SCOPED_TRACE(id);
        const Template* t = world.FindTemplate(Tarvo::AssetNames::DogModelName(id));
        ASSERT_NE(t, nullptr);
        GameObject& dog = world.Instantiate(*t);
        Transform* hat = dog.transform().FindDeep("ROOT_HAT");
        Transform* glasses = dog.transform().FindDeep("ROOT_GLASSES");
        Transform* ear = dog.transform().FindDeep("dog_ear");
        ASSERT_TRUE(hat && glasses && ear);
        // Hiding the ears hides only them: the head keeps drawing.
        ASSERT_NE(ear->gameObject().GetComponent<MeshRenderer>(), nullptr);
        ear->gameObject().SetActive(false);
        std::vector<MeshRenderer*> rs;
        dog.GetComponentsInChildren(rs);
        int visible = 0;
        for (auto* r : rs) visible += r->IsActiveAndEnabled() ? 1 : 0;
        EXPECT_EQ(visible, static_cast<int>(rs.size()) - 1);
        EXPECT_GE(visible, 6);  // body, four legs, head
        // The hat sits above the eyes, both above the feet and in front of the body's centre.
        EXPECT_GT(hat->Position().y, glasses->Position().y);
        EXPECT_GT(glasses->Position().z, 0.3f);
        // Silhouette: the size of the body mesh.
        Bounds b = dog.transform()
                       .FindDeep("body")
                       ->gameObject()
                       .GetComponent<MeshRenderer>()
                       ->m_mesh->ComputeBounds();
        silhouettes.insert(std::to_string(static_cast<int>(b.Size().z * 100)) + "x" +
                           std::to_string(static_cast<int>(b.Size().x * 100)) + "@" +
                           std::to_string(static_cast<int>(hat->Position().y * 100)));
    }
    EXPECT_EQ(silhouettes.size(), static_cast<size_t>(Tarvo::kDogModelCount));
}

TEST(ArtTest, NamedAssetsResolve) {
    Tarvo::RegisterArt();
    auto& store = Resources::Instance();
    std::vector<std::string> textures = {Tarvo::AssetNames::CoatTextureName(101)};
    for (int id = 1; id <= 34; ++id) textures.push_back(Tarvo::AssetNames::CoatTextureName(id));
    for (const auto& t : textures) EXPECT_TRUE(store.HasTexture(t)) << t;
    for (int id = 1; id <= Tarvo::kHatModelCount; ++id)
        EXPECT_FALSE(store.FindMesh(Tarvo::AssetNames::HatModelName(id))->indices.empty()) << id;
    for (int id = 1; id <= Tarvo::kGlassesModelCount; ++id)
        EXPECT_FALSE(store.FindMesh(Tarvo::AssetNames::GlassesModelName(id))->indices.empty()) << id;
    // A prop's art hangs under the object on the object's layer; an unknown name adds nothing.
    World world;
    for (const std::string& name : Tarvo::PropNames()) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(7);
        Tarvo::AttachPropArt(go, name);
        auto* r = go.GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->gameObject().Layer(), 7);
        EXPECT_FALSE(r->m_mesh->indices.empty()) << name;
    }
    GameObject& none = GameObject::Create("Nothing");
    Tarvo::AttachPropArt(none, "NoSuchProp");
    EXPECT_TRUE(none.transform().Children().empty());
}

}  // namespace
