// The resource store builds a resource registered by its maker on the first lookup, once, and
// keeps it; a resource added outright wins over a maker.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Resources.h"

using namespace engine;

namespace {

// The store is the process's own: these tests use names nothing else does, and leave the rest.
class ResourcesTest : public ::testing::Test {
protected:
    Resources& store = Resources::Instance();
};

TEST_F(ResourcesTest, MakerRunsOnceOnTheFirstLookupOnly) {
    int texturesMade = 0, meshesMade = 0;
    store.AddTextureMaker("rt_tex", [&] {
        ++texturesMade;
        return std::make_shared<Texture>(2, 2);
    });
    store.AddMeshMaker("rt_mesh", [&] {
        ++meshesMade;
        return std::make_shared<Mesh>();
    });
    EXPECT_TRUE(store.HasTexture("rt_tex"));
    EXPECT_TRUE(store.HasMesh("rt_mesh"));
    EXPECT_EQ(texturesMade + meshesMade, 0) << "registering builds nothing";
    auto t = store.FindTexture("rt_tex");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(store.FindTexture("rt_tex"), t);
    EXPECT_NE(store.FindMesh("rt_mesh"), nullptr);
    EXPECT_NE(store.FindMesh("rt_mesh"), nullptr);
    EXPECT_EQ(texturesMade, 1);
    EXPECT_EQ(meshesMade, 1);
    EXPECT_EQ(store.Textures().count("rt_tex"), 1u);
}

TEST_F(ResourcesTest, AddedResourceWinsAndMakersDoNotRecurse) {
    auto direct = std::make_shared<Texture>(4, 4);
    store.AddTextureMaker("rt_a", [] { return std::make_shared<Texture>(1, 1); });
    store.AddTexture("rt_a", direct);
    store.AddTextureMaker("rt_a", [] { return std::make_shared<Texture>(1, 1); });  // too late
    EXPECT_EQ(store.FindTexture("rt_a"), direct);

    // A maker that looks its own name up sees nothing yet, and may add other resources.
    store.AddTextureMaker("rt_self", [this] {
        EXPECT_EQ(store.FindTexture("rt_self"), nullptr);
        store.AddTexture("rt_side", std::make_shared<Texture>(1, 1));
        return std::make_shared<Texture>(3, 3);
    });
    ASSERT_NE(store.FindTexture("rt_self"), nullptr);
    EXPECT_EQ(store.FindTexture("rt_self")->Width(), 3);
    EXPECT_NE(store.FindTexture("rt_side"), nullptr);

    store.AddMeshMaker("rt_empty", [] { return std::shared_ptr<Mesh>(); });
    EXPECT_EQ(store.FindMesh("rt_empty"), nullptr);
    EXPECT_FALSE(store.HasMesh("rt_empty")) << "a maker that made nothing is spent";
}

}  // namespace
