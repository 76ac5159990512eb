/*
 * Checks the draw list built from a widget tree: which widgets give a command, in what order, and
 * with what state. Each test sets up widgets, calls BuildUiDrawList and looks at the typed
 * commands, either by position or filtered by CommandsOf. No frames are stepped, so the list has
 * to reflect property changes and presses immediately. Order matters throughout, because the tests
 * match commands to widgets by index.
 */
#include "engine/ui/UiRender.h"

#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace engine::uitest {
namespace {

using UiRender = UiTest;

// Picks the commands of one type, keeping draw order. The pointers lead into the list itself, so
// they must not be used after the list is rebuilt or destroyed.
template <class T>
std::vector<const T*> CommandsOf(const UiDrawList& list) {
    std::vector<const T*> out;
    for (const UiCmd& c : list.cmds)
        if (auto* t = std::get_if<T>(&c.cmd)) out.push_back(t);
    return out;
}

// Four commands are expected: background, title, half-faded image and popup. The inactive,
// disabled and fully transparent images give none, and neither do objects without a graphic.
TEST_F(UiRender, ShownWidgetsInDrawOrder) {
    // The higher canvas is created first, so the popup can come last only if sorting order, and
    // not creation order, decides.
    GameObject* top = MakeCanvas("Top", 2);
    GameObject* base = MakeCanvas("Base", 0);
    Image* bg = MakeImage("Background", base, {0, 0, 1280, 720});
    bg->color = Color::blue();
    Text* title = MakeRect("Title", base, {10, 10, 300, 40})->AddComponent<Text>();
    // The markup must be gone from the drawn text, leaving "Level 3".
    title->text = "<b>Level</b> 3";
    title->fontSize = 30;
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleCenter;
    Image* popup = MakeImage("Popup", top, {100, 100, 200, 100});
    MakeImage("Hidden", base, {0, 0, 10, 10})->gameObject()->SetActive(false);
    MakeImage("Disabled", base, {0, 0, 10, 10})->SetEnabled(false);
    MakeImage("Clear", base, {0, 0, 10, 10})->color = Color::clear();
    GameObject* faded = MakeRect("Faded", base, {0, 0, 10, 10});
    // The group sits on the parent, which draws nothing; its 0.5 must reach the child image's
    // alpha.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("Half", faded, {0, 0, 10, 10});

    UiDrawList list;
    BuildUiDrawList(world, list);
    ASSERT_EQ(list.cmds.size(), 4u);
    const auto* first = std::get_if<UiImageCmd>(&list.cmds[0].cmd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->color, Color::blue());
    const auto* text = std::get_if<UiTextCmd>(&list.cmds[1].cmd);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Level 3");
    EXPECT_EQ(text->rect, Rect(10, 10, 300, 40));
    EXPECT_EQ(text->fontSize, 30);
    // The command carries the alignment as a plain number, and MiddleCenter is 4.
    EXPECT_EQ(text->alignment, 4);
    EXPECT_TRUE(text->bold);
    const auto* half = std::get_if<UiImageCmd>(&list.cmds[2].cmd);
    ASSERT_NE(half, nullptr);
    EXPECT_FLOAT_EQ(half->color.a, 0.5f) << "canvas group alpha";
    const auto* last = std::get_if<UiImageCmd>(&list.cmds[3].cmd);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rect, ComputeLayout(popup->gameObject()).reference())
        << "the higher canvas is drawn last";
}

// The buttons have no labels, so each gives one image. With the bar that makes four, in creation
// order: pressed, locked, custom, bar.
TEST_F(UiRender, PressedAndDisabledLooksAndFills) {
    GameObject* canvas = MakeCanvas("Canvas");
    Button* pressed = MakeButton("Pressed", canvas, {0, 0, 100, 50});
    Button* locked = MakeButton("Locked", canvas, {0, 100, 100, 50});
    locked->interactable = false;
    Button* custom = MakeButton("Custom", canvas, {0, 200, 100, 50});
    custom->pressedColor = Color::red();
    Image* bar = MakeImage("Bar", canvas, {0, 300, 200, 20});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->fillAmount = 0.3f;
    // 2x2 pixels at 4 bytes each need the 16 bytes given.
    auto* tex = new Texture("tex", 2, 2, std::vector<uint8_t>(16, 255));
    auto* sprite = new Sprite("spr", tex);
    bar->sprite = sprite;

    ASSERT_TRUE(Press(pressed));
    // Two buttons are held at once here; the second press does not release the first, as both
    // looks are checked in one list.
    ASSERT_TRUE(Press(custom));
    UiDrawList list;
    BuildUiDrawList(world, list);
    const auto images = CommandsOf<UiImageCmd>(list);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_TRUE(images[0]->pressed);
    EXPECT_FALSE(images[0]->disabled);
    EXPECT_TRUE(images[1]->disabled);
    EXPECT_FALSE(images[2]->pressed) << "a custom pressed colour is applied, not the default look";
    EXPECT_EQ(images[2]->color, Color::red());
    EXPECT_EQ(images[3]->fillMethod, 1);
    EXPECT_EQ(images[3]->fillOrigin, 1);
    EXPECT_FLOAT_EQ(images[3]->fillAmount, 0.3f);
    // The command refers to the texture's own pixel data and does not copy it, so the texture must
    // outlive the list's use.
    EXPECT_EQ(images[3]->texture, &tex->data);

    ASSERT_TRUE(Release(pressed));
    // Building into the same list replaces its contents; if commands were appended, index 0 would
    // still be the pressed image. The pointers in images are stale from here on.
    BuildUiDrawList(world, list);
    EXPECT_FALSE(CommandsOf<UiImageCmd>(list)[0]->pressed);
    // Freed only after the last build, because the bar still refers to the sprite, and the sprite
    // to the texture.
    delete sprite;
    delete tex;
}

// A slider without fill or handle children is drawn by one slider command, while one built from
// images gives only its three images and no slider command.
TEST_F(UiRender, SelfDrawnSliderAndChildImageSlider) {
    GameObject* canvas = MakeCanvas("Canvas");
    Slider* bare = MakeRect("Bare", canvas, {0, 0, 200, 30})->AddComponent<Slider>();
    bare->SetValue(0.25f);
    Slider* built = MakeSlider("Built", canvas, {0, 100, 200, 30});
    built->SetValueWithoutNotify(0.75f);
    UiDrawList list;
    BuildUiDrawList(world, list);
    const auto sliders = CommandsOf<UiSliderCmd>(list);
    ASSERT_EQ(sliders.size(), 1u);
    EXPECT_FLOAT_EQ(sliders[0]->normalizedValue, 0.25f);
    EXPECT_FALSE(sliders[0]->vertical);
    EXPECT_EQ(CommandsOf<UiImageCmd>(list).size(), 3u) << "background, fill, handle";
    // At 0.75 the fill covers 0.75*200 = 150 of the width and the full height of 30.
    EXPECT_EQ(built->fillRect->rectReference(), Rect(0, 100, 150, 30));
}

}  // namespace
}  // namespace engine::uitest

namespace engine::uitest {
namespace {

// A face counts as bold when its name contains "bold" in any letter case, alone or within a longer
// name; the other names give a regular face.
TEST_F(UiTest, TextsNameTheirFace) {
    GameObject* canvas = MakeCanvas("Canvas");
    const std::pair<const char*, bool> fonts[] = {{"regular", false},
                                                  {"Arial", false},
                                                  {"bold", true},
                                                  {"Roboto-Bold", true},
                                                  {"DejaVu Sans BOLD", true}};
    for (const auto& [font, bold] : fonts) {
        Text* t = MakeRect("T", canvas, {0, 0, 100, 20})->AddComponent<Text>();
        t->text = font;
        t->font = font;
    }
    UiDrawList list;
    BuildUiDrawList(world, list);
    // The size is asserted first because the loop indexes the list by font. All the texts share
    // one rectangle, and their commands follow creation order.
    ASSERT_EQ(list.cmds.size(), std::size(fonts));
    for (size_t i = 0; i < std::size(fonts); ++i)
        EXPECT_EQ(std::get<UiTextCmd>(list.cmds[i].cmd).bold, fonts[i].second) << fonts[i].first;
}

}  // namespace
}  // namespace engine::uitest
