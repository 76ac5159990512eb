/*
 * Exercises the asset database against the fixture folder: decoding and caching, generated
 * textures, error messages and custom loaders. The database is a system of the world, so cached
 * assets belong to one world, while registered loaders are shared by all of them. That sharing
 * makes test order matter, because one test expects the clip type to have no loader and a later
 * one registers it.
 */
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/core/Reflect.h"
#include "engine/scene/Assets.h"

namespace engine::scenetest {
namespace {

// An asset type that the engine has no loader for, used to test both the failure and a custom
// loader.
class SceneTestClip : public Object {
    CSIM_CLASS(SceneTestClip, Object)
public:
    std::string source;
};
CSIM_REFLECT(SceneTestClip) {}

class SceneAssets : public ::testing::Test {
protected:
    // The content root has to be set before any load, since asset names are resolved beneath it.
    SceneAssets() { db().SetContentRoot(FixtureRoot()); }
    AssetDatabase& db() { return world.GetSystem<AssetDatabase>(); }
    World world;
};

TEST_F(SceneAssets, DecodesTexturesAndCachesThem) {
    Texture* tex = db().Load<Texture>("dot");
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->width(), 2);
    ASSERT_EQ(tex->height(), 1);
    // Two RGBA pixels: opaque red, then blue at about half opacity. The exact 128 shows that alpha
    // is kept and not multiplied into the colour.
    EXPECT_EQ(tex->data.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_EQ(tex->name(), "dot");
    EXPECT_EQ(db().Load<Texture>("dot"), tex);
    Sprite* sprite = db().Load<Sprite>("dot");
    ASSERT_NE(sprite, nullptr);
    // The sprite reuses the texture already in the cache instead of decoding the file a second
    // time.
    EXPECT_EQ(sprite->texture.get(), tex);
    EXPECT_EQ(sprite->rect.width, 2);
}

TEST_F(SceneAssets, GeneratedTextures) {
    Texture* checker = db().Load<Texture>("generated:checker");
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->width(), 64);
    // Byte 8 * 4 = 32 is the red channel of the ninth pixel in the top row.
    EXPECT_NE(checker->data.rgba[0], checker->data.rgba[8 * 4]);  // the next square differs
    Texture* red = db().Load<Texture>("generated:#FF0000");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->data.rgba[0], 255);
    EXPECT_EQ(red->data.rgba[1], 0);
}

TEST_F(SceneAssets, FailuresSayWhy) {
    std::string error;
    EXPECT_EQ(db().TryLoad(Texture::StaticType(), "nothere", &error), nullptr);
    EXPECT_NE(error.find("textures/nothere.png"), std::string::npos) << error;
    // A name that climbs out of its folder is rejected as invalid, not reported as a missing file.
    EXPECT_EQ(db().TryLoad(Texture::StaticType(), "../fixtures/textures/dot", &error), nullptr);
    EXPECT_NE(error.find("invalid texture name"), std::string::npos) << error;
    EXPECT_EQ(db().TryLoad(Texture::StaticType(), "generated:plaid", &error), nullptr);
    // Holds only while SceneTestClip has no loader, so it must run before the test that registers
    // one.
    EXPECT_EQ(db().TryLoad(SceneTestClip::StaticType(), "x", &error), nullptr);
    EXPECT_EQ(error, "no loader for assets of type SceneTestClip");
    EXPECT_FALSE(db().ContentPath("/etc/passwd"));
    EXPECT_FALSE(db().ContentPath("a/../../b"));
    EXPECT_EQ(*db().ContentPath("audio/beep.wav"), FixtureRoot() / "audio/beep.wav");
}

TEST_F(SceneAssets, RegisteredLoadersServeEveryWorld) {
    AssetDatabase::RegisterLoader(SceneTestClip::StaticType(), [](AssetDatabase& d, std::string_view name) {
        auto clip = std::make_unique<SceneTestClip>();
        // The loader sets only the source; the name checked below is given by the database.
        clip->source = (d.contentRoot() / "audio" / std::string(name)).string();
        return clip;
    });
    auto* clip = db().Load<SceneTestClip>("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->source, (FixtureRoot() / "audio" / "beep").string());
    World other;
    EXPECT_NE(other.GetSystem<AssetDatabase>().Load<SceneTestClip>("beep"), clip);  // each world owns its own
}

}  // namespace
}  // namespace engine::scenetest
