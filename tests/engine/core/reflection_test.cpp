// Fields written by name go through a setter when the table names one; the null-safe helpers
// stay reachable from inside behaviours.
#include <gtest/gtest.h>

#include "engine/Script.h"

namespace engine {
namespace {

// Counts writes through its setter, which also clamps to the limit set beside it.
class Gauge : public Behaviour {
    CSIM_CLASS(Gauge, Behaviour)
public:
    float limit = 1;
    float level = 0;
    int writes = 0;
    void SetLevel(float v) {
        ++writes;
        level = std::min(v, limit);
    }
};
CSIM_REFLECT(Gauge) {
    CSIM_FIELD_SET(level, SetLevel);
    CSIM_FIELD(limit);
    CSIM_METHOD(SetLevel);
}

struct SetterTest : ::testing::Test {
    World world;
    SceneSystem& scenes = world.GetSystem<SceneSystem>();
    GameObject* Load(const std::string& components) {
        auto loaded = scenes.LoadFromString(
            R"({"objects": [{"name": "G", "components": )" + components + "}]}", "Setters.json");
        EXPECT_TRUE(loaded.ok) << loaded.ErrorText();
        return world.FindByPath("/G");
    }
};

TEST_F(SetterTest, SceneValuesGoThroughTheSetterAfterTheOtherFields) {
    // The level is written before its limit in the file; the setter still sees the limit.
    GameObject* g = Load(R"({"Gauge": {"level": 7, "limit": 5}})");
    auto* gauge = g->GetComponent<Gauge>();
    EXPECT_EQ(gauge->writes, 1);
    EXPECT_FLOAT_EQ(gauge->level, 5);
}

TEST_F(SetterTest, InstantiateWritesTheCopyThroughTheSetter) {
    GameObject* g = Load(R"({"Gauge": {"level": 2, "limit": 5}})");
    GameObject* copy = world.Instantiate(g);
    auto* gauge = copy->GetComponent<Gauge>();
    EXPECT_EQ(gauge->writes, 2) << "the copy's value was written once more, through the setter";
    EXPECT_FLOAT_EQ(gauge->level, 2);
}

TEST_F(SetterTest, ReflectionWritesUseTheSetterAndAWrongValueLeavesItUncalled) {
    GameObject* g = Load(R"({"Gauge": {"limit": 5}})");
    auto* gauge = g->GetComponent<Gauge>();
    const FieldInfo* f = gauge->typeInfo().FindField("level");
    ASSERT_TRUE(f && f->hasSetter());
    f->Write(gauge, [](void* at) {
        *static_cast<float*>(at) = 9;
        return true;
    });
    EXPECT_FLOAT_EQ(gauge->level, 5);
    const int before = gauge->writes;
    f->Write(gauge, [](void*) { return false; });
    EXPECT_EQ(gauge->writes, before);
}

TEST_F(SetterTest, SliderValueFromASceneIsClampedAndRoundedWithoutNotifying) {
    GameObject* g = Load(R"({"Slider": {"value": 7.6, "maxValue": 10, "wholeNumbers": true,
                                        "onValueChanged": [{"target": ".", "component": "Gauge", "method": "SetLevel", "dynamic": true}]},
                            "Gauge": {}})");
    auto* slider = g->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value, 8);
    EXPECT_EQ(g->GetComponent<Gauge>()->writes, 0) << "loading is no value change";
    auto loaded = scenes.LoadFromString(
        R"({"objects": [{"name": "S", "components": {"Slider": {"value": 3}}}]})", "Clamped.json");
    ASSERT_TRUE(loaded.ok);
    EXPECT_FLOAT_EQ(world.FindByPath("/S")->GetComponent<Slider>()->value, 1)
        << "clamped to the default range";
}

}  // namespace
}  // namespace engine

// A script in the game's own style: its namespace, `using namespace engine`, helpers unqualified.
namespace helpers_probe {
using namespace engine;

class Panelist : public Behaviour {
    CSIM_CLASS(Panelist, Behaviour)
public:
    Ref<GameObject> panel;
    Ref<Image> mark;
    Ref<Text> label;
    Ref<Sprite> sprite;
    void Toggle() {
        SetActive(panel, true);
        Hide(panel);
        Show(panel);
        SetEnabled(mark, false);  // Component::SetEnabled(bool) must not hide the helper
        SetEnabled(false);        // and the member still works
        SetEnabled(true);
        SetSprite(mark, sprite);
        SetText(label, "ok");
        shown = IsActive(panel);
    }
    bool shown = false;
};
CSIM_REFLECT(Panelist) {}

TEST(HelpersTest, NullSafeHelpersAreReachableUnqualifiedInsideABehaviour) {
    World world;
    auto* p = world.CreateGameObject("P")->AddComponent<Panelist>();
    p->Toggle();  // all null: nothing happens
    EXPECT_FALSE(p->shown);
    GameObject* panel = world.CreateGameObject("Panel");
    panel->SetActive(false);
    p->panel = panel;
    p->mark = world.CreateGameObject("Mark")->AddComponent<Image>();
    p->label = world.CreateGameObject("Label")->AddComponent<Text>();
    p->Toggle();
    EXPECT_TRUE(p->shown);
    EXPECT_FALSE(p->mark->enabled());
    EXPECT_EQ(p->label->text, "ok");
    EXPECT_TRUE(p->enabled());
}

}  // namespace helpers_probe
