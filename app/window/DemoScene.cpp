/*
 * Builds one frame of a fixed construction site and menu as a function of time. FillDemoFrame
 * appends a camera, draw items, sprites, particles and interface commands to the two lists it is
 * given and does not clear them, so the caller must start each frame with empty ones. Item, Image
 * and Text cover the common cases, and entries that need a field those helpers lack are filled in
 * by hand. The frame keeps pointers to the textures, which are static and so stay valid after the
 * call.
 */
#include "app/window/DemoScene.h"

#include <cmath>

namespace app {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;

// Paints a checkerboard of cells by cells squares. With size 64 and cells 2 the squares are 32
// pixels wide: pixel (40, 10) is in column 1, row 0, an odd sum, and gets colour a. Channels are
// expected in 0 to 1 and are cut, not rounded, so 0.5 becomes 127.
engine::TextureData MakeTexture(const char* name, int size, Color a, Color b, int cells) {
    engine::TextureData t;
    t.name = name;
    t.width = t.height = size;
    t.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool odd = ((x * cells / size) + (y * cells / size)) % 2 != 0;
            const Color c = odd ? a : b;
            uint8_t* p = &t.rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = static_cast<uint8_t>(c.r * 255);
            p[1] = static_cast<uint8_t>(c.g * 255);
            p[2] = static_cast<uint8_t>(c.b * 255);
            p[3] = static_cast<uint8_t>(c.a * 255);
        }
    }
    return t;
}

// Warning stripes with a dark top band, so the texture's orientation shows.
engine::TextureData MakeSign() {
    engine::TextureData t;
    t.name = "demo-sign";
    t.width = t.height = 64;
    t.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool top = y < 14;
            // Pixels with the same x + y lie on a diagonal, so the bands run at 45 degrees: sums 0
            // to 7 are yellow, 8 to 15 dark, and so on.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            uint8_t* p = &t.rgba[static_cast<size_t>((y * 64 + x) * 4)];
            p[0] = top ? 30 : stripe ? 250 : 25;
            p[1] = top ? 30 : stripe ? 190 : 25;
            p[2] = top ? 35 : stripe ? 20 : 25;
            p[3] = 255;
        }
    }
    return t;
}

// Appends a copy of the item, but the texture is kept as a pointer and must outlive the drawing of
// the frame.
void Item(engine::RenderFrame& frame, PrimitiveType mesh, Vector3 pos, Vector3 euler, Vector3 scale,
          Color color, const engine::TextureData* texture = nullptr, engine::Vector2 texScale = {1, 1}) {
    engine::DrawItem item;
    item.mesh = mesh;
    item.modelWorld = Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale);
    item.color = color;
    item.texture = texture;
    item.texScale = texScale;
    frame.items.push_back(item);
}

// Wraps an image command as a UiCmd. The defaults give a fully filled image in its normal state;
// the fill numbers are passed on as they are.
engine::UiCmd Image(engine::Rect r, Color c, float fill = 1, int method = 0, int origin = 0,
                    bool pressed = false, bool disabled = false) {
    engine::UiImageCmd cmd;
    cmd.rect = r;
    cmd.color = c;
    cmd.fillAmount = fill;
    cmd.fillMethod = method;
    cmd.fillOrigin = origin;
    cmd.pressed = pressed;
    cmd.disabled = disabled;
    return {cmd};
}

engine::UiCmd Text(engine::Rect r, std::string text, float size, Color c, int alignment = 4,
                   bool bold = false) {
    engine::UiTextCmd cmd;
    cmd.rect = r;
    cmd.text = std::move(text);
    cmd.fontSize = size;
    cmd.color = c;
    cmd.alignment = alignment;
    cmd.bold = bold;
    return {cmd};
}

}  // namespace

void FillDemoFrame(engine::RenderFrame& frame, engine::UiDrawList& ui, float time) {
    // Built on the first call and reused after that. Their addresses stay the same, which lets a
    // texture cache keyed by pointer find them again each frame.
    static const engine::TextureData kGround =
        MakeTexture("demo-ground", 64, {0.80f, 0.70f, 0.50f, 1}, {0.72f, 0.62f, 0.43f, 1}, 2);
    static const engine::TextureData kCrate =
        MakeTexture("demo-crate", 64, {0.55f, 0.36f, 0.18f, 1}, {0.68f, 0.47f, 0.25f, 1}, 4);
    static const engine::TextureData kSign = MakeSign();

    engine::CameraView camera;
    // Sways 8 degrees to either side, once in about 15.7 seconds.
    const float yaw = 8.0f * std::sin(time * 0.4f);
    camera.rotationWorld = Quaternion::Euler(18, yaw, 0);
    // Puts the camera 16 units behind the point (0, 2.5, 3) along its own view direction, so that
    // point stays in the middle of the view while the yaw changes.
    camera.positionWorld = camera.rotationWorld * Vector3{0, 0, -16} + Vector3{0, 2.5f, 3};
    camera.farClip = 120;
    camera.background = {0.55f, 0.72f, 0.90f, 1};
    // Fog in the background colour lets distant things fade out instead of ending at a visible
    // edge.
    camera.fogColor = camera.background;
    frame.cameras.push_back(camera);

    const Color yellow{0.98f, 0.72f, 0.10f, 1}, dark{0.18f, 0.18f, 0.20f, 1}, steel{0.55f, 0.57f, 0.60f, 1};
    Item(frame, PrimitiveType::Plane, {0, 0, 20}, {0, 0, 0}, {10, 1, 10}, Color::white(), &kGround, {20, 20});
    // The centre is half the slab's height above the ground, so the top lies 0.04 up and does not
    // fight with the ground plane for the same depth.
    Item(frame, PrimitiveType::Box, {-6, 0.02f, 20}, {0, 0, 0}, {4, 0.04f, 100}, {0.35f, 0.35f, 0.38f, 1});

    // An excavator: tracks, body, cabin and a raised arm.
    const float swing = 15.0f * std::sin(time * 0.8f);
    // The tracks get no rotation; everything built from swing below turns above them.
    Item(frame, PrimitiveType::Box, {-1.3f, 0.45f, 3}, {0, 0, 0}, {0.9f, 0.9f, 4.2f}, dark);
    Item(frame, PrimitiveType::Box, {1.3f, 0.45f, 3}, {0, 0, 0}, {0.9f, 0.9f, 4.2f}, dark);
    engine::DrawItem body;
    body.mesh = PrimitiveType::Box;
    body.modelWorld = Matrix4x4::TRS({0, 1.5f, 3}, Quaternion::Euler(0, swing, 0), {3, 1.2f, 3.4f});
    body.color = yellow;
    body.outlineWidth = 0.04f;
    body.outlineColor = {0.1f, 0.08f, 0.02f, 1};
    frame.items.push_back(body);
    const Quaternion turret = Quaternion::Euler(0, swing, 0);
    const Vector3 pivot{0, 1.5f, 3};
    // Turns a position given relative to the body's centre along with the body. This moves only
    // the position, so each part must also take swing in its own rotation. At swing 0, (0.6, 1.9,
    // -1.9) becomes (0.6, 3.4, 1.1).
    const auto onTurret = [&](Vector3 local) { return pivot + turret * local; };
    Item(frame, PrimitiveType::Box, onTurret({-0.7f, 1.3f, -0.6f}), {0, swing, 0}, {1.3f, 1.4f, 1.5f},
         yellow);
    engine::DrawItem glass;
    glass.mesh = PrimitiveType::Box;
    // The cabin's front face is at local z -1.35 (-0.6 minus half of 1.5). The pane reaches to
    // -1.385, just in front of it, so it is not buried in the cabin.
    glass.modelWorld = Matrix4x4::TRS(onTurret({-0.7f, 1.45f, -1.36f}), turret, {1.1f, 0.9f, 0.05f});
    glass.color = {0.45f, 0.7f, 0.9f, 0.55f};
    frame.items.push_back(glass);
    Item(frame, PrimitiveType::Cylinder, onTurret({0.6f, 1.9f, -1.9f}), {-55, swing, 0}, {0.35f, 1.6f, 0.35f},
         yellow);
    Item(frame, PrimitiveType::Box, onTurret({0.6f, 2.3f, -3.7f}), {20, swing, 0}, {0.9f, 0.8f, 0.7f}, steel);

    // Site props: barrels, crates, a boulder, a worker and distant buildings in the fog.
    for (int i = 0; i < 4; ++i) {
        const Color c = i % 2 ? Color{0.95f, 0.45f, 0.10f, 1} : Color{0.92f, 0.92f, 0.90f, 1};
        Item(frame, PrimitiveType::Cylinder, {4.5f + 1.1f * static_cast<float>(i), 0.5f, -1.0f + 0.6f * i},
             {0, 0, 0}, {0.8f, 0.5f, 0.8f}, c);
    }
    // The crates are stacked: the first is 1.2 high and stands on the ground, and the second, 0.8
    // high with its centre at 1.6, starts at 1.2.
    Item(frame, PrimitiveType::Box, {5.5f, 0.6f, 5}, {0, 25, 0}, {1.2f, 1.2f, 1.2f}, Color::white(), &kCrate);
    Item(frame, PrimitiveType::Box, {6.4f, 1.6f, 5.3f}, {0, 10, 0}, {0.8f, 0.8f, 0.8f}, Color::white(),
         &kCrate);
    Item(frame, PrimitiveType::Sphere, {-4.5f, 0.7f, 7}, {0, 0, 0}, {1.6f, 1.4f, 1.5f},
         {0.5f, 0.47f, 0.42f, 1});
    Item(frame, PrimitiveType::Capsule, {3.2f, 0.9f, 0.5f}, {0, 0, 0}, {0.5f, 0.45f, 0.5f},
         {0.1f, 0.45f, 0.95f, 1});
    Item(frame, PrimitiveType::Sphere, {3.2f, 1.52f, 0.5f}, {0, 0, 0}, {0.42f, 0.3f, 0.42f},
         {1, 0.85f, 0.1f, 1});
    for (int i = 0; i < 6; ++i) {
        // The remainder varies the heights without random numbers: 6, 21, 16, 11, 6, 21. Placing
        // the centre at half the height stands each building on the ground.
        const float h = 6.0f + 5.0f * static_cast<float>((i * 7) % 4);
        Item(frame, PrimitiveType::Box, {-24.0f + 10.0f * i, h * 0.5f, 70.0f + 6.0f * (i % 3)}, {0, 0, 0},
             {7, h, 7}, {0.75f, 0.72f, 0.68f, 1});
    }

    engine::SpriteItem sign;
    sign.modelWorld = Matrix4x4::TRS({-3.6f, 1.6f, -1.5f}, Quaternion::identity(), {1.4f, 1.4f, 1});
    sign.texture = &kSign;
    frame.sprites.push_back(sign);

    // Dust drifting off the bucket.
    for (int i = 0; i < 24; ++i) {
        // Each particle lives 2 seconds and then starts again. The offset of i / 24 spreads them
        // evenly, so one is reborn every twelfth of a second.
        const float phase = std::fmod(time * 0.5f + static_cast<float>(i) / 24.0f, 1.0f);
        engine::ParticleItem p;
        // The start point follows the turret at the current time, so the whole cloud swings with
        // the bucket.
        p.positionWorld = onTurret({0.6f, 1.9f, -3.9f}) +
                          Vector3{std::sin(static_cast<float>(i) * 2.3f) * phase, phase * 1.5f,
                                  std::cos(static_cast<float>(i) * 1.7f) * phase};
        p.size = 0.3f + phase * 0.8f;
        // Alpha falls to 0 as phase nears 1, so a particle has faded out before it jumps back to
        // the bucket.
        p.color = {0.78f, 0.68f, 0.52f, 0.7f * (1 - phase)};
        frame.particles.push_back(p);
    }

    // The interface: title, a menu panel with buttons, a volume slider, a fuel gauge and a timer.
    ui.cmds.push_back(Image({0, 0, 1280, 110}, {0, 0, 0, 0.35f}));
    // The same title in dark, 3 units right and down, is listed first to serve as a shadow for the
    // one after it.
    ui.cmds.push_back(Text({3, 13, 1280, 100}, "Construction Simulator", 64, {0, 0, 0, 0.6f}, 4, true));
    ui.cmds.push_back(Text({0, 10, 1280, 100}, "Construction Simulator", 64, {1, 0.82f, 0.15f, 1}, 4, true));
    ui.cmds.push_back(Image({940, 170, 300, 420}, {0.08f, 0.09f, 0.11f, 0.78f}));
    ui.cmds.push_back(Image({970, 200, 240, 70}, {0.98f, 0.62f, 0.08f, 1}));
    ui.cmds.push_back(Text({970, 200, 240, 70}, "PLAY", 36, Color::white(), 4, true));
    // The values 1, 0, 0 repeat the defaults just to reach the pressed flag, and in the locked
    // button below the disabled one.
    ui.cmds.push_back(Image({970, 290, 240, 70}, {0.98f, 0.62f, 0.08f, 1}, 1, 0, 0, true));
    ui.cmds.push_back(Text({970, 290, 240, 70}, "Garage", 32, Color::white()));
    ui.cmds.push_back(Image({970, 380, 240, 70}, {0.98f, 0.62f, 0.08f, 1}, 1, 0, 0, false, true));
    ui.cmds.push_back(Text({970, 380, 240, 70}, "Locked", 32, {1, 1, 1, 0.6f}));
    ui.cmds.push_back(Text({970, 470, 240, 30}, "Volume", 22, {0.9f, 0.9f, 0.9f, 1}, 3));
    engine::UiSliderCmd volume;
    volume.rect = {970, 505, 240, 36};
    // Moves between 0.2 and 0.8, staying clear of both ends of the slider.
    volume.normalizedValue = 0.5f + 0.3f * std::sin(time);
    volume.background = {0.3f, 0.3f, 0.33f, 1};
    volume.fill = {0.98f, 0.62f, 0.08f, 1};
    volume.handle = Color::white();
    ui.cmds.push_back({volume});

    ui.cmds.push_back(Text({40, 600, 120, 30}, "Fuel", 24, Color::white(), 3, true));
    ui.cmds.push_back(Image({110, 606, 260, 22}, {0.1f, 0.1f, 0.1f, 0.7f}));
    ui.cmds.push_back(Image({110, 606, 260, 22}, {0.3f, 0.85f, 0.3f, 1}, 0.7f, 1, 0));
    ui.cmds.push_back(Image({40, 150, 100, 100}, {0.1f, 0.1f, 0.1f, 0.6f}));
    // Grows by 0.05 a second from 0.65, so it first wraps to empty after 7 seconds and then every
    // 20.
    ui.cmds.push_back(
        Image({40, 150, 100, 100}, {0.95f, 0.3f, 0.2f, 1}, std::fmod(0.65f + time * 0.05f, 1.0f), 3, 2));
    ui.cmds.push_back(Text({40, 150, 100, 100}, "Time", 24, Color::white(), 4, true));
    // Filled in directly because Image takes no texture.
    engine::UiImageCmd badge;
    badge.rect = {160, 150, 100, 100};
    badge.texture = &kSign;
    ui.cmds.push_back({badge});
    ui.cmds.push_back(Text({40, 660, 800, 40},
                           "Drive carefully: the site is busy today, watch for the workers.", 22,
                           {1, 1, 1, 0.9f}, 3));
}

}  // namespace app
