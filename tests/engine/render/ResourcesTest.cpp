// The resource store builds a resource registered by its maker on the first lookup, once, and
// keeps it; a resource added outright wins over a maker. A texture from a maker may let its pixels
// go and gets the same ones back when they are read; one added outright or written to keeps them.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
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

// Every texel different, so a texel out of place shows.
std::shared_ptr<Texture> Pattern() {
    auto t = std::make_shared<Texture>(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->SetPixel(x, y, Color{x / 2.0f, y * 1.0f, 0.25f, 1});
    return t;
}

TEST_F(ResourcesTest, TextureFromAMakerLetsItsPixelsGoAndGetsTheSameOnesBack) {
    int made = 0;
    store.AddTextureMaker("rt_drop", [&] {
        ++made;
        return Pattern();
    });
    auto t = store.FindTexture("rt_drop");
    ASSERT_NE(t, nullptr);
    const std::vector<uint8_t> drawn = std::as_const(*t).Pixels();
    const Color corner = t->GetPixel(2, 1);
    ASSERT_TRUE(t->CanRemake());
    EXPECT_TRUE(t->DropPixels());
    EXPECT_FALSE(t->HoldsPixels());
    EXPECT_EQ(std::as_const(*t).Pixels(), drawn) << "read again, drawn again";
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(t->DropPixels());
    EXPECT_EQ(t->GetPixel(2, 1), corner);
    EXPECT_EQ(store.FindTexture("rt_drop"), t) << "the same texture, not a new one";
    EXPECT_EQ(t->Width(), 3);
}

Color RedToo(Color c) {
    c.r = 1;
    return c;
}

TEST_F(ResourcesTest, TextureAddedOutrightOrWrittenToKeepsItsPixels) {
    // Each case lets the pixels go if it can, then turns texel (0, 0) red (it starts with none).
    struct Case {
        const char* name;
        bool fromMaker;
        void (*change)(Texture&);
    } cases[] = {
        {"added outright", false, [](Texture& t) { t.SetPixel(0, 0, RedToo(t.GetPixel(0, 0))); }},
        {"a texel set", true, [](Texture& t) { t.SetPixel(0, 0, RedToo(t.GetPixel(0, 0))); }},
        {"written through Pixels()", true, [](Texture& t) { t.Pixels()[0] = 255; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("rt_keep_") + c.name;
        if (c.fromMaker)
            store.AddTextureMaker(name, [] { return Pattern(); });
        else
            store.AddTexture(name, Pattern());
        auto t = store.FindTexture(name);
        ASSERT_NE(t, nullptr);
        std::vector<uint8_t> expected = std::as_const(*t).Pixels();
        expected[0] = 255;
        EXPECT_EQ(t->DropPixels(), c.fromMaker);  // a write must bring the pixels back first
        c.change(*t);
        EXPECT_FALSE(t->DropPixels());
        EXPECT_TRUE(t->HoldsPixels());
        EXPECT_EQ(std::as_const(*t).Pixels(), expected);
    }
}

TEST_F(ResourcesTest, MakerThatNoLongerGivesItsImageLeavesATransparentTextureOfTheSameSize) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> (*second)();
    } cases[] = {
        {"nothing", [] { return std::shared_ptr<Texture>(); }},
        {"another size", [] { return std::make_shared<Texture>(5, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("rt_gone_") + c.name;
        int calls = 0;
        store.AddTextureMaker(name,
                              [&calls, second = c.second] { return calls++ == 0 ? Pattern() : second(); });
        auto t = store.FindTexture(name);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->DropPixels());
        log::Capture capture;
        EXPECT_EQ(std::as_const(*t).Pixels(), std::vector<uint8_t>(3 * 2 * 4, 0));
        EXPECT_EQ(capture.Count("could not be drawn again"), 1);
    }
}

}  // namespace
