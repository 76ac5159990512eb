// Building scenes from files: every field kind, every reference form, events, templates with
// overrides, nested templates and repeat tables.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"

namespace engine::scenetest {
namespace {

// Every test gets a new World pointed at the fixture content. AwakeLog lives outside that World,
// so it is cleared here; otherwise the exact comparison of the wake order would see names left by
// an earlier test.
class SceneLoad : public ::testing::Test {
protected:
    SceneLoad() {
        scenes().SetContentRoot(FixtureRoot());
        AwakeLog().clear();
    }
    SceneSystem& scenes() { return world.GetSystem<SceneSystem>(); }
    // Null means either that no object is at the path or that the object has no SceneHolder.
    SceneHolder* HolderAt(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        return go ? go->GetComponent<SceneHolder>() : nullptr;
    }
    // For fixtures that must load. A failure prints the collected error text, which is more use
    // than the failed lookups that would follow it.
    void Load(std::string_view name) {
        auto r = scenes().LoadNow(name);
        ASSERT_TRUE(r.ok) << r.ErrorText();
    }
    World world;
};

// The expected values mirror Alpha's file, so the two have to be changed together. Angles are
// compared with a tolerance because Euler angles are read back from a stored rotation, while
// values such as 2.5 and 0.125 have exact binary forms.
TEST_F(SceneLoad, SetsEveryFieldKind) {
    Load("Alpha");
    GameObject* root = world.FindByPath("/Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 3);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
    // The lookup by path also finds inactive objects; /Other is switched off and still returned.
    EXPECT_FALSE(world.FindByPath("/Other")->activeSelf());

    SceneHolder* h = root->GetComponent<SceneHolder>();
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hello");
    EXPECT_EQ(h->size, Vector2(1, 2));
    EXPECT_EQ(h->offset, Vector3(4, 5, 6));
    EXPECT_NEAR(h->turn.eulerAngles().z, 90, 1e-3);
    // The alpha is a byte out of 255, so 128 gives about 0.502 and not exactly one half.
    EXPECT_EQ(h->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(h->shade, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(h->mode, HolderMode::C);  // a one-byte enum
    EXPECT_DOUBLE_EQ(h->precise, 0.125);
    EXPECT_EQ(h->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->words, (std::vector<std::string>{"a", "b"}));
}

// References are compared by address with objects found by path, so a copy or a like-named object
// elsewhere would not pass.
TEST_F(SceneLoad, ResolvesEveryReferenceForm) {
    Load("Alpha");
    GameObject* child = world.FindByPath("/Root/Child");
    GameObject* other = world.FindByPath("/Other");
    SceneHolder* h = HolderAt("/Root");
    SceneHolder* ch = child->GetComponent<SceneHolder>();
    EXPECT_EQ(h->target.get(), child);               // absolute
    EXPECT_EQ(h->peer.get(), ch);                    // relative, component by field type
    EXPECT_EQ(h->anchor.get(), other->transform());  // a Transform field
    // The null entry keeps its place: the list has three items, the last one empty, rather than
    // shrinking to two.
    ASSERT_EQ(h->items.size(), 3u);
    EXPECT_EQ(h->items[0].get(), child);
    EXPECT_EQ(h->items[1].get(), other);
    EXPECT_EQ(h->items[2].get(), nullptr);
    ASSERT_EQ(h->parts.size(), 2u);
    EXPECT_EQ(h->parts[0].get(), other->GetComponent<SceneCounter>());  // "path:Class"
    EXPECT_EQ(h->parts[1].get(), ch);                                   // {"path", "component"}
    EXPECT_EQ(ch->target.get(), world.FindByPath("/Root"));             // ".."
    EXPECT_EQ(ch->peer.get(), h);                                       // "~/" in a scene is the scene root
    EXPECT_FALSE(ch->enabled());

    ASSERT_NE(h->picture.get(), nullptr);
    EXPECT_EQ(h->picture->width(), 2);
    EXPECT_EQ(h->picture->height(), 1);
    ASSERT_NE(h->icon.get(), nullptr);
    EXPECT_EQ(h->icon->texture->width(), 2);
    EXPECT_EQ(h->blank->data.rgba[0], 255);
}

// Root and Child point at each other, and Root wakes first. Both see their target set during
// Awake, so all references have to be resolved before the first Awake runs; setting up and waking
// one object at a time would leave Root's reference empty.
TEST_F(SceneLoad, FieldsAreSetBeforeAwakeWhichRunsInHierarchyOrder) {
    Load("Alpha");
    EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"Root", "Child"}));  // a disabled behaviour wakes too
    EXPECT_EQ(HolderAt("/Root")->countAtAwake, 7);
    EXPECT_TRUE(HolderAt("/Root")->targetSetAtAwake);  // references as well
    EXPECT_TRUE(HolderAt("/Root/Child")->targetSetAtAwake);
}

// A single Invoke runs all five bindings, and the checks below read their effects on three
// different objects. /Other is inactive in this scene, yet the methods bound to its counters are
// still called.
TEST_F(SceneLoad, EventBindingsCallTheirMethods) {
    Load("Alpha");
    SceneHolder* h = HolderAt("/Root");
    ASSERT_EQ(h->onPress.bindings.size(), 5u);
    h->onPress.Invoke(0.75f);
    // Two components of the same class sit on one object, so the order of this list matters: a
    // binding by class name goes to the first, and the second keeps its own values.
    auto counters = world.FindByPath("/Other")->GetComponents<SceneCounter>();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]->total, 5);  // the first SceneCounter, constant int
    EXPECT_EQ(counters[0]->pings, 1);  // no component named: the first with the method
    EXPECT_EQ(counters[1]->step, 2);
    EXPECT_EQ(h->label, "pressed");                           // target defaults to the holder's object
    EXPECT_FLOAT_EQ(HolderAt("/Root/Child")->scaled, 0.75f);  // dynamic: the event's own value
    EXPECT_EQ(h->picked, world.FindByPath("/Other"));         // object argument
}

// The template copy stays in a scene of its own, inactive, and its countAtAwake is still -1
// because Awake never ran on it. Only what Instantiate makes from it comes alive.
TEST_F(SceneLoad, TemplateReferencePointsAtAHiddenCopyThatInstantiates) {
    Load("Alpha");
    SceneHolder* h = HolderAt("/Root");
    GameObject* crate = h->prefab.get();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->sceneId(), World::kTemplateScene);
    EXPECT_FALSE(crate->activeInHierarchy());
    EXPECT_EQ(crate, scenes().GetTemplate("Crate"));  // built once per world
    auto* inTemplate = crate->GetComponent<SceneHolder>();
    EXPECT_EQ(inTemplate->prefab.get(), crate);  // a template may refer to itself
    EXPECT_EQ(inTemplate->countAtAwake, -1);     // never woken

    GameObject* copy = world.Instantiate(crate);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    // No frame is stepped between Instantiate and these checks, so the copy has already woken with
    // its count of 3 when the call returns. Its target is the Lid under the copy, not the
    // template's Lid: references inside the copied tree are moved to the new objects.
    auto* copied = copy->GetComponent<SceneHolder>();
    EXPECT_EQ(copied->count, 3);
    EXPECT_EQ(copied->countAtAwake, 3);
    EXPECT_EQ(copied->target.get(), copy->transform()->Find("Lid")->gameObject());
}

// An override changes one instance and leaves the rest of the template's values alone. References
// written relative to the template are resolved again for each instance, so Play's target is its
// own Lock.
TEST_F(SceneLoad, TemplateInstancesTakeOverridesAndNest) {
    Load("Menu");
    SceneHolder* play = HolderAt("/Canvas/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->count, 9);
    EXPECT_EQ(play->label, "?");
    EXPECT_EQ(world.FindByPath("/Canvas/Play")->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(HolderAt("/Canvas/Play/Text")->label, "Play");
    GameObject* lock = world.FindByPath("/Canvas/Play/Lock");
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(lock->tag(), "Locked");
    EXPECT_EQ(play->target.get(), lock);  // the template's relative reference lands in the instance
    play->onPress.Invoke();
    EXPECT_EQ(play->bumps, 1);  // "~" is the instance root

    // A template made of template instances, overridden from the scene through both levels.
    SceneHolder* panel = HolderAt("/Canvas/LevelPanel");
    // First and Second each hold a Text and a Lock. Second's Lock is off while First's stays on,
    // so an override reaching through the panel must touch only the instance its path names.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(HolderAt("/Canvas/LevelPanel/First/Text")->label, "one");
    EXPECT_EQ(HolderAt("/Canvas/LevelPanel/Second/Text")->label, "two");
    EXPECT_FALSE(world.FindByPath("/Canvas/LevelPanel/Second/Lock")->activeSelf());
    EXPECT_TRUE(world.FindByPath("/Canvas/LevelPanel/First/Lock")->activeSelf());
    ASSERT_EQ(panel->items.size(), 2u);
    EXPECT_EQ(panel->items[0].get(), world.FindByPath("/Canvas/LevelPanel/First"));
    EXPECT_EQ(panel->items[1].get(), world.FindByPath("/Canvas/LevelPanel/Second/Lock"));
}

// Covers both ways to drive a repeat: three levels made from a count, and two more objects made
// from rows with values of their own.
TEST_F(SceneLoad, RepeatTablesExpandWithCountLayoutAndRows) {
    Load("Menu");
    auto* canvas = world.FindByPath("/Canvas")->GetComponent<SceneCounter>();
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "/Canvas/Levels/Level" + std::to_string(i);
        SceneHolder* b = HolderAt(path);
        ASSERT_NE(b, nullptr) << path;
        EXPECT_EQ(HolderAt(path + "/Text")->label, std::to_string(i));
        // The counter starts at 1 but the layout starts at the origin, so the three levels stand
        // at x = 0, 2 and 4.
        EXPECT_EQ(world.FindByPath(path)->transform()->localPosition(), Vector3(2.0f * (i - 1), 0, 0));
        EXPECT_EQ(b->target.get(), world.FindByPath(path + "/Lock"));
        b->onPress.Invoke();
        EXPECT_EQ(b->bumps, 0);  // the override replaced the template's binding
    }
    // Each press hands the level's own number to the counter on the canvas, so the three presses
    // add up to 6. A binding that kept one value for all copies would give a different total.
    EXPECT_EQ(canvas->total, 1 + 2 + 3);
    EXPECT_EQ(HolderAt("/Canvas/Levels/Row10")->count, 10);
    EXPECT_TRUE(world.FindByPath("/Canvas/Levels/Row10/Lock")->activeSelf());
    EXPECT_EQ(HolderAt("/Canvas/Levels/Row20")->count, 20);
    EXPECT_FALSE(world.FindByPath("/Canvas/Levels/Row20/Lock")->activeSelf());
    // Three counted levels and two rows; the repeat entries themselves leave no object behind.
    EXPECT_EQ(world.FindByPath("/Canvas/Levels")->transform()->childCount(), 5);
}

// The outer repeat names no variable and so uses i, while the inner one asks for j and can still
// read i. In Cell{i}{j} the second row's first cell becomes Cell21, with count 1 and label r2. The
// text "{j}" ends up in an integer field, so the substituted value is read as a number.
TEST_F(SceneLoad, NestedRepeatsKeepTheirOwnVariables) {
    auto r = scenes().LoadFromString(R"([
        {"repeat": {"count": 2, "name": "Row{i}", "children": [
            {"repeat": {"count": 2, "var": "j", "name": "Cell{i}{j}",
                        "components": {"SceneHolder": {"count": "{j}", "label": "r{i}"}}}}
        ]}}
    ])",
                                     "scenes/Grid.json");
    ASSERT_TRUE(r.ok) << r.ErrorText();
    EXPECT_EQ(HolderAt("/Row2/Cell21")->count, 1);
    EXPECT_EQ(HolderAt("/Row2/Cell22")->label, "r2");
    EXPECT_EQ(HolderAt("/Row1/Cell12")->count, 2);
}

// The scene defines its own Crate, while the content root has a template file of the same name.
// Both the placed instance and the template: references must pick the scene's one, recognised by
// its name LocalCrate and its count of 42.
TEST_F(SceneLoad, SceneLocalTemplatesComeFirst) {
    auto r = scenes().LoadFromString(R"({
        "templates": {"Crate": {"name": "LocalCrate", "components": {"SceneHolder": {"count": 42}}}},
        "objects": [{"template": "Crate"}, {"name": "User", "components": {"SceneHolder": {
            "prefab": "template:Crate", "parts": ["template:Crate:SceneHolder"]}}}]
    })",
                                     "scenes/Local.json");
    ASSERT_TRUE(r.ok) << r.ErrorText();
    EXPECT_EQ(HolderAt("/LocalCrate")->count, 42);
    GameObject* hidden = HolderAt("/User")->prefab.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->name(), "LocalCrate");
    // The third part of the reference names a class, so the list entry is that component on the
    // same hidden copy that prefab points at.
    EXPECT_EQ(HolderAt("/User")->parts.at(0).get(), hidden->GetComponent<SceneHolder>());
    EXPECT_NE(hidden, scenes().GetTemplate("Crate"));  // the file template is a different one
}

}  // namespace
}  // namespace engine::scenetest
