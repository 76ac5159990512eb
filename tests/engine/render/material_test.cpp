// Materials and shaders: properties by name, shared materials versus a renderer's own copy.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"

namespace engine {
namespace {

TEST(ShaderTest, FindKnowsTheBuiltInShadersAndTheirProperties) {
    struct Case {
        const char* shader;
        const char* property;
    };
    for (const Case& c : {Case{"Unlit/Texture", "_MainTex"}, Case{"Custom/Outline", "_Outline"},
                          Case{"Custom/Outline", "_OutlineColor"}, Case{"Standard", "_DetailAlbedoMap"},
                          Case{"Standard", "_Color"}, Case{"Legacy Shaders/Diffuse", "_Color"}}) {
        const Shader* s = Shader::Find(c.shader);
        ASSERT_NE(s, nullptr) << c.shader;
        EXPECT_EQ(s->name(), c.shader);
        EXPECT_TRUE(s->HasProperty(c.property)) << c.shader << " " << c.property;
    }
    // Properties differ by shader: this one declares a texture but no tint, so a hit on "_Color"
    // would mean the lookup ignores which shader it is asked about.
    EXPECT_FALSE(Shader::Find("Unlit/Texture")->HasProperty("_Color"));
    EXPECT_EQ(Shader::Find("Custom/Missing"), nullptr);
    EXPECT_EQ(Shader::Find("standard"), nullptr) << "names are exact";
    // Repeated lookups return the same object, so shaders can be compared by pointer.
    EXPECT_EQ(Shader::Find("Standard"), Shader::Find("Standard"));
}

TEST(ShaderTest, OnlyUnlitFamilyIsUnlit) {
    EXPECT_TRUE(Shader::Find("Unlit/Texture")->unlit());
    EXPECT_TRUE(Shader::Find("Unlit/Color")->unlit());
    EXPECT_FALSE(Shader::Find("Standard")->unlit());
    EXPECT_FALSE(Shader::Find("Custom/Outline")->unlit());
}

TEST(MaterialTest, HasPropertyCoversDeclaredAndSetProperties) {
    Material m(Shader::Find("Unlit/Texture"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Outline"));
    // The shader does not declare this property. The value is accepted anyway and stored on the
    // material, which is why HasProperty changes its answer.
    m.SetFloat("_Outline", 0.05f);
    EXPECT_TRUE(m.HasProperty("_Outline"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.05f);
    EXPECT_FALSE(m.HasProperty("_Glossiness"));
    // Declared properties follow the current shader, so "_Glossiness" appears with the switch,
    // while "_Outline" remains because the material holds it.
    m.SetShader(Shader::Find("Standard"));
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_TRUE(m.HasProperty("_Outline")) << "set values survive a shader change";
}

TEST(MaterialTest, NamedPropertiesMapToTheMainFieldsAndShaderDefaults) {
    Texture tex("paint", 1, 1, {255, 0, 0, 255});
    Material m(Shader::Find("Custom/Outline"));
    // "_Color" and "_MainTex" are other names for the fields color and mainTexture. Both routes
    // must reach the same storage, or a value set by name would be missing from the field.
    m.SetColor("_Color", Color::red());
    EXPECT_EQ(m.color, Color::red());
    m.SetTexture("_MainTex", &tex);
    EXPECT_EQ(m.mainTexture.get(), &tex);
    m.SetTexture("_DetailAlbedoMap", &tex);
    EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), &tex);
    // A texture that was not set comes back as null, so callers have to check.
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
    m.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(m.mainTextureOffset, Vector2(0.5f, 0.25f));
    // Lookup goes from the material's own value to the shader's default and then to zero:
    // "_Outline" gives 0.005 from the shader here, and the undeclared "_Unknown" below gives 0.
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.005f) << "unset: the shader's default";
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::black());
    EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0);
}

TEST(MaterialTest, CopyIsIndependent) {
    Material a(Shader::Find("Standard"), "paint");
    a.SetFloat("_Metallic", 0.2f);
    // The copy needs its own property table as well as its own fields. With a shared table, the
    // 0.9 written to b would show up in a.
    Material b(a);
    b.color = Color::blue();
    b.SetFloat("_Metallic", 0.9f);
    EXPECT_EQ(a.color, Color::white());
    EXPECT_FLOAT_EQ(a.GetFloat("_Metallic"), 0.2f);
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
}

TEST(RendererTest, MaterialGivesTheRendererItsOwnCopy) {
    World world;
    Material shared(Shader::Find("Standard"), "body");
    auto* r1 = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    auto* r2 = world.CreateGameObject("B")->AddComponent<MeshRenderer>();
    r1->sharedMaterial = &shared;
    r2->sharedMaterial = &shared;

    // The first call clones the shared material and puts the clone in this renderer's
    // sharedMaterial slot. Later calls find that copy and return it, so edits through it stay with
    // this renderer.
    Material* own = r1->material();
    ASSERT_NE(own, &shared);
    own->color = Color::red();
    EXPECT_EQ(r1->sharedMaterial.get(), own);
    EXPECT_EQ(r1->material(), own) << "the copy is made once";
    EXPECT_EQ(shared.color, Color::white());
    EXPECT_EQ(r2->sharedMaterial.get(), &shared);
    EXPECT_EQ(own->shaderName(), "Standard");

    // Changing the shared asset reaches every renderer still using it, not the copy.
    shared.color = Color::green();
    EXPECT_EQ(r2->sharedMaterial->color, Color::green());
    EXPECT_EQ(r1->sharedMaterial->color, Color::red());
}

TEST(RendererTest, InstantiatedCopyOfAnOwnMaterialIsIndependent) {
    World world;
    Material shared(Shader::Find("Standard"), "body");
    GameObject* go = world.CreateGameObject("A");
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = &shared;
    // material() first gives the renderer its own copy, so red goes there and not into shared.
    r->material()->color = Color::red();

    GameObject* copy = world.Instantiate(go);
    auto* rc = copy->GetComponent<MeshRenderer>();
    // Instantiate has to clone an own material. If only the pointer were copied, two renderers
    // would each regard the same object as theirs, and the blue set below would recolour the
    // original.
    ASSERT_TRUE(rc->hasOwnMaterial());
    EXPECT_NE(rc->sharedMaterial.get(), r->sharedMaterial.get());
    EXPECT_EQ(rc->sharedMaterial->color, Color::red());
    rc->material()->color = Color::blue();
    EXPECT_EQ(r->sharedMaterial->color, Color::red());
}

TEST(RendererTest, MaterialWithoutSharedMaterialIsADefault) {
    World world;
    auto* r = world.CreateGameObject("A")->AddComponent<MeshRenderer>();
    // With nothing assigned there is nothing to clone, so a new Standard material is made and
    // callers need no null check.
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->shaderName(), "Standard");
}

TEST(MaterialFileTest, ParsesShaderColoursTexturesAndFloats) {
    Texture tex("textures/paint", 1, 1, {0, 0, 0, 255});
    Material m;
    ParseMaterial(R"({"shader": "Custom/Outline", "color": "#FF000080", "mainTexture": "textures/paint",
                      "mainTextureScale": [2, 3], "floats": {"_Outline": 0.05},
                      "colors": {"_OutlineColor": [0, 1, 0]}, "textures": {"_DetailAlbedoMap": "textures/paint"}})",
                  m, [&](std::string_view n) { return n == "textures/paint" ? &tex : nullptr; });
    EXPECT_EQ(m.shaderName(), "Custom/Outline");
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502. The tolerance
    // allows for rounding.
    EXPECT_NEAR(m.color.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(m.mainTexture.get(), &tex);
    EXPECT_EQ(m.mainTextureScale, Vector2(2, 3));
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.05f);
    // The file lists three components, so equality with green also checks the alpha that was
    // filled in.
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::green());
    EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), &tex);
}

TEST(MaterialFileTest, RejectsBadEntriesNamingThem) {
    // A resolver that knows no textures, which turns the "mainTexture" row into a missing-texture
    // error. The return type is spelled out because a bare nullptr would be deduced as
    // std::nullptr_t.
    auto none = [](std::string_view) -> Texture* { return nullptr; };
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Nested entries are reported with their full path, such as "floats._Outline". The last row is
    // valid JSON whose root is an array, so the message can only say that an object is needed.
    for (const Case& c :
         {Case{R"({"shader": "Nope"})", "shader"}, Case{R"({"color": "red"})", "color"},
          Case{R"({"mainTexture": "textures/missing"})", "mainTexture"},
          Case{R"({"floats": {"_Outline": "wide"}})", "floats._Outline"}, Case{"[1]", "object"}}) {
        // A new material for each row, so values from a partly parsed one cannot reach the next.
        Material m;
        try {
            ParseMaterial(c.json, m, none);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SpriteTest, UvRectIsTheSpritesPartOfItsTexture) {
    World world;
    // Four bytes per pixel: 200 * 100 * 4 = 80000.
    Texture tex("atlas", 200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
    Sprite whole("whole", Ref<Texture>(&tex));
    EXPECT_EQ(whole.uvRect().width, 1.0f);
    Sprite part("part", Ref<Texture>(&tex));
    // The rectangle is in pixels and is divided by the texture size: 50 / 200 and 25 / 100 give
    // the corner at 0.25, 0.25, and 100 / 200 and 50 / 100 give the size 0.5 by 0.5.
    part.rect = Rect{50, 25, 100, 50};
    const Rect uv = part.uvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.y, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);
    // Without a texture there is no size to divide by, and the result still has the full height of
    // 1.
    Sprite none("none", Ref<Texture>());
    EXPECT_EQ(none.uvRect().height, 1.0f);
}

}  // namespace
}  // namespace engine
