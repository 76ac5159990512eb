/*
 * Flattens a world's components into a RenderFrame of plain items that a renderer can draw without
 * touching the world again. BuildRenderFrame clears the frame, classifies component classes by
 * type, and lets the small Make and Add helpers turn active components into items. Cameras are
 * gathered during the visit and become views only after sorting; sprites are sorted at the end.
 * Other component classes join in through a process-wide table, filled by RegisterFrameAddition
 * before the frames that need them. Textures and custom meshes are carried as raw pointers into
 * their assets, so those must outlive the frame's use.
 */
#include "engine/render/RenderFrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// A layer becomes one bit, so layer 5 gives 32, to be tested against a camera's cullingMask.
// Numbers outside 0..31 take layer 0's bit, because shifting a 32-bit value that far is undefined.
uint32_t LayerBit(const Component* c) {
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 ? (1u << layer) : 1u;
}

CameraView MakeView(const Camera& cam, const RenderSettings& settings) {
    CameraView v;
    const Transform* t = cam.transform();
    v.positionWorld = t->position();
    v.rotationWorld = t->rotation();
    v.fieldOfViewDeg = cam.fieldOfView;
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    // The view holds a whole number, so 0.4 and 0.2 both become 0. Their relative order survives
    // because BuildRenderFrame sorts on the unrounded depth before calling this.
    v.depth = Mathf::ToInt(std::round(cam.depth));
    v.viewportNormalized = cam.rect();
    v.clearColor =
        cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    // Nothing is the one flag that keeps the existing depth values; the colour is cleared just for
    // Skybox and SolidColor.
    v.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    v.background = cam.clearFlags == CameraClearFlags::Skybox
                       ? RenderSettings::SkyColor(settings.skyboxMaterial.get(), cam.backgroundColor)
                       : cam.backgroundColor;
    // The conversion keeps the bit pattern: a mask of -1 becomes 32 set bits, which passes every
    // layer.
    v.cullingMask = static_cast<uint32_t>(cam.cullingMask);
    v.fog = settings.fogEnabled;
    v.fogColor = settings.fogColorValue;
    if (cam.clearFlags == CameraClearFlags::Skybox) {
        v.sky = true;
        // The world's sky material is the starting choice, and an enabled Skybox beside the camera
        // with a material set replaces it entirely. If that replacement lacks "_SkyTint", the
        // gradient below is used, not the world's material.
        const Material* sky = settings.skyboxMaterial.get();
        if (const auto* own = cam.gameObject()->GetComponent<Skybox>();
            own && own->isActiveAndEnabled() && own->material)
            sky = own->material.get();
        if (sky && sky->HasProperty("_SkyTint")) {
            v.skyZenith = sky->GetColor("_SkyTint");
            // Horizon, ground and sun size are optional one by one; a missing property leaves the
            // CameraView default in place.
            if (sky->HasProperty("_HorizonColor")) v.skyHorizon = sky->GetColor("_HorizonColor");
            if (sky->HasProperty("_GroundColor")) v.skyGround = sky->GetColor("_GroundColor");
            if (sky->HasProperty("_SunSize")) v.sunSize = sky->GetFloat("_SunSize");
        } else {
            // No sky material: a gradient around the camera's background colour.
            const Color b = cam.backgroundColor;
            // Red is dimmed most and blue least, so the zenith is a deeper blue than the horizon.
            // A grey of 0.5 gives a zenith of (0.275, 0.35, 0.475) and a horizon of 0.725 per
            // channel.
            v.skyZenith = Color{b.r * 0.55f, b.g * 0.7f, b.b * 0.95f, 1};
            v.skyHorizon = Color::Lerp(b, Color::white(), 0.45f);
        }
    }
    return v;
}

// What a material gives a draw item; worked out once per material per frame.
struct MaterialBits {
    Color color = Color::white();
    Color paint = Color::white();  ///< the material colour whatever the shader, for toolkit paint
    const TextureData* texture = nullptr;
    Vector2 texOffset{0, 0}, texScale{1, 1};
    bool unlit = false;
    float outlineWidth = 0;
    Color outlineColor;
    const TextureData* detail = nullptr;
    float detailScale = 8;
};

MaterialBits BitsOf(const Material* m) {
    MaterialBits b;
    // A renderer without a material still draws: white, untextured, lit and without an outline.
    if (!m) return b;
    const Shader* s = m->shaderPtr();
    // Shaders without a colour property draw the texture as it is.
    b.color = !s || s->HasProperty("_Color") ? m->color : Color::white();
    b.paint = m->color;
    // Points at the pixels inside the texture asset, so nothing is copied per frame.
    if (const Texture* tex = m->mainTexture.get()) b.texture = &tex->data;
    b.texOffset = m->mainTextureOffset;
    b.texScale = m->mainTextureScale;
    if (s) b.unlit = s->unlit();
    // The outline shader, or any material with the OUTLINE keyword (glowing hints).
    if ((s && s->outline()) || m->IsKeywordEnabled("OUTLINE")) {
        b.outlineWidth = m->GetFloat("_Outline");
        // A zero or negative width would leave the outline invisible, so a material that asks for
        // one gets 0.04 world units.
        if (b.outlineWidth <= 0) b.outlineWidth = 0.04f;
        b.outlineColor = m->HasProperty("_OutlineColor") ? m->GetColor("_OutlineColor") : Color::yellow();
    }
    if (const Texture* detail = m->GetTexture("_DetailAlbedoMap")) {
        b.detail = &detail->data;
        if (m->HasProperty("_DetailScale")) b.detailScale = m->GetFloat("_DetailScale");
    }
    return b;
}

// Wraps the mesh's box in a sphere and carries it to world space. Reads item.modelWorld, so the
// matrix must be set first.
void SetBounds(DrawItem& item, const MeshData& mesh) {
    const Matrix4x4& m = item.modelWorld;
    const Vector3 c = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    const float half = (mesh.boundsMax - mesh.boundsMin).magnitude() * 0.5f;
    // Squared lengths of the transformed x, y and z axes, that is, the squared scale along each.
    // The root is taken once, after picking the largest.
    const float sx = m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2];
    const float sy = m.m[4] * m.m[4] + m.m[5] * m.m[5] + m.m[6] * m.m[6];
    const float sz = m.m[8] * m.m[8] + m.m[9] * m.m[9] + m.m[10] * m.m[10];
    item.boundsCentreWorld = m.MultiplyPoint3x4(c);
    // The largest scale is used so an unevenly scaled mesh still fits. A 1x1x1 box scaled by (2,
    // 1, 3) has half diagonal 0.866 and largest squared scale 9, giving a radius of about 2.6.
    item.boundsRadius = half * std::sqrt(std::max({sx, sy, sz}));
}

DrawItem MakeItem(const MeshRenderer& r, const MaterialBits& b) {
    DrawItem item;
    item.customMesh = r.customMesh.get();
    // With a custom mesh the primitive type keeps its default and is not read for the bounds
    // below.
    if (!item.customMesh) item.mesh = r.primitive();
    item.modelWorld = r.transform()->localToWorldMatrix();
    item.layerBit = LayerBit(&r);
    item.castShadows = r.castShadows;
    item.receiveShadows = r.receiveShadows;
    // Toolkit meshes mark paint per vertex: it takes the material colour under any shader, so a part
    // switched to a highlight shader and back keeps the vehicle's colour.
    item.color = item.customMesh && !item.customMesh->colors.empty() ? b.paint : b.color;
    item.texture = b.texture;
    item.texOffset = b.texOffset;
    item.texScale = b.texScale;
    item.unlit = b.unlit;
    item.outlineWidth = b.outlineWidth;
    item.outlineColor = b.outlineColor;
    item.detailTexture = b.detail;
    item.detailScale = b.detailScale;
    SetBounds(item, item.customMesh ? *item.customMesh : GetPrimitiveMesh(item.mesh));
    return item;
}

void AddLine(RenderFrame& out, const LineRenderer& r) {
    // Fewer than two points make no segment, so neither a line nor any points are added.
    if (r.positions.size() < 2) return;
    LineItem line;
    // Taken before the points are appended, so it is the index of this line's first point. With 10
    // points already stored, a line of 3 gets first 10 and count 3, covering 10 to 12.
    line.first = static_cast<uint32_t>(out.linePoints.size());
    line.count = static_cast<uint32_t>(r.positions.size());
    // Negative widths become 0, which LineItem defines as a one-pixel line.
    line.width = std::max(0.0f, r.width);
    line.color = r.color;
    if (const Material* m = r.sharedMaterial.get()) line.color = line.color * m->color;
    line.loop = r.loop;
    line.layerBit = LayerBit(&r);
    if (r.useWorldSpace) {
        out.linePoints.insert(out.linePoints.end(), r.positions.begin(), r.positions.end());
    } else {
        const Matrix4x4 m = r.transform()->localToWorldMatrix();
        for (const Vector3& p : r.positions) out.linePoints.push_back(m.MultiplyPoint3x4(p));
    }
    out.lines.push_back(line);
}

SpriteItem MakeSprite(const SpriteRenderer& r) {
    SpriteItem item;
    Vector2 size = r.size();
    // Flipping mirrors the quad through a negative scale and leaves the texture coordinates alone:
    // a 2x1 sprite with flipX scales by (-2, 1, 1). The scale multiplies on the right, so it acts
    // in the object's local space, before its rotation.
    Vector3 scale{size.x * (r.flipX ? -1.0f : 1.0f), size.y * (r.flipY ? -1.0f : 1.0f), 1};
    item.modelWorld = r.transform()->localToWorldMatrix() * Matrix4x4::Scale(scale);
    item.color = r.color;
    if (const Material* m = r.sharedMaterial.get()) item.color = item.color * m->color;
    if (const Sprite* s = r.sprite.get())
        if (const Texture* tex = s->texture.get()) {
            item.texture = &tex->data;
            item.uvRect = s->uvRect();
        }
    item.sortingOrder = r.sortingOrder;
    item.layerBit = LayerBit(&r);
    return item;
}

struct Addition {
    const TypeInfo* type;
    FrameAddition add;
    bool debugCollidersOnly;
};
// The table lives inside a function so that it is built on first use. Registrations run during
// static initialisation of other source files, whose order is not fixed, and could otherwise reach
// a table not yet constructed.
std::vector<Addition>& Additions() {
    static std::vector<Addition> table;
    return table;
}
int (*g_qualitySource)(World&) = nullptr;

}  // namespace

// Keeps the address of `type`, which must therefore stay alive as long as frames are built. The
// returned true lets a call serve as the initialiser of a static variable.
bool RegisterFrameAddition(const TypeInfo& type, FrameAddition add, bool debugCollidersOnly) {
    Additions().push_back({&type, add, debugCollidersOnly});
    return true;
}

bool SetFrameQualitySource(int (*level)(World& world)) {
    g_qualitySource = level;
    return true;
}

void AddWire(RenderFrame& out, const std::vector<Vector3>& points, bool loop, Color color) {
    LineItem line;
    line.first = static_cast<uint32_t>(out.linePoints.size());
    line.count = static_cast<uint32_t>(points.size());
    line.width = 0;
    line.color = color;
    line.loop = loop;
    // Sets every layer bit, so a camera's culling mask hides the wire only when it is zero.
    line.layerBit = ~0u;
    out.linePoints.insert(out.linePoints.end(), points.begin(), points.end());
    out.lines.push_back(line);
}

std::vector<Vector3> Circle(const Matrix4x4& m, Vector3 centre, Vector3 a, Vector3 b, float radius) {
    std::vector<Vector3> pts;
    constexpr int kSegments = 24;
    // Points lie 15 degrees apart, starting at a; i = 6 gives a quarter turn, landing on b. The
    // last is at 345 degrees and the first is not repeated, so the caller must draw the result as
    // a loop.
    for (int i = 0; i < kSegments; ++i) {
        const float t = 2 * Mathf::PI * i / kSegments;
        pts.push_back(m.MultiplyPoint3x4(centre + (a * std::cos(t) + b * std::sin(t)) * radius));
    }
    return pts;
}

void BuildRenderFrame(World& world, RenderFrame& out, const RenderFrameOptions& options) {
    // Clearing keeps the vectors' capacity, so passing the same frame each time avoids most
    // reallocations.
    out.cameras.clear();
    out.items.clear();
    out.sprites.clear();
    out.particles.clear();
    out.lines.clear();
    out.linePoints.clear();
    out.quality = RenderQuality::ForLevel(g_qualitySource ? g_qualitySource(world) : 5);
    const RenderSettings& settings = world.GetSystem<RenderSettings>();
    bool haveLight = false;
    // Reset to defaults so a light removed since the last frame leaves nothing behind. Without a
    // directional light the defaults stand, with ambient taken from the settings.
    out.light = LightData{};
    out.light.ambient = settings.ambient;
    out.light.ambientGround = settings.ambientGroundColor;
    // Lives for one call, so material edits show in the next frame. Null is a valid key, holding
    // the defaults for renderers without a material.
    std::unordered_map<const Material*, MaterialBits> materials;

    std::vector<const Camera*> cameras;
    // What each component class is to the renderer, worked out once per class: a type check per
    // component is most of the cost of a big scene otherwise.
    enum class Kind { None, Camera, Mesh, Line, Sprite, Light, Addition, DebugAddition };
    struct KindOf {
        const TypeInfo* type;
        Kind kind;
        FrameAddition add;
    };
    std::vector<KindOf> kinds;
    const auto kindOf = [&](const TypeInfo& t) -> const KindOf& {
        // Compares addresses, which relies on a class having a single TypeInfo object. The list
        // grows with the number of classes, not components, so a linear search stays short.
        for (const KindOf& k : kinds)
            if (k.type == &t) return k;
        Kind k = Kind::None;
        FrameAddition add = nullptr;
        if (t.IsA(Camera::StaticType()))
            k = Kind::Camera;
        else if (t.IsA(MeshRenderer::StaticType()))
            k = Kind::Mesh;
        else if (t.IsA(LineRenderer::StaticType()))
            k = Kind::Line;
        else if (t.IsA(SpriteRenderer::StaticType()))
            k = Kind::Sprite;
        else if (t.IsA(Light::StaticType()))
            k = Kind::Light;
        else
            for (const Addition& a : Additions())
                if (t.IsA(*a.type)) {
                    // Additions are tried only for classes that are none of the built-in kinds,
                    // and the first registered match wins, so a subclass matching two entries gets
                    // just the earlier one.
                    k = a.debugCollidersOnly ? Kind::DebugAddition : Kind::Addition;
                    add = a.add;
                    break;
                }
        // Unmatched classes are stored as None too, which spares them the type checks next time.
        // Growing the vector can move its entries, so a returned reference holds only until the
        // next lookup.
        kinds.push_back({&t, k, add});
        return kinds.back();
    };
    const Material* lastMaterial = nullptr;
    const MaterialBits* lastBits = nullptr;
    world.VisitComponents(false, [&](Component* c) {
        const KindOf& of = kindOf(c->typeInfo());
        const Kind kind = of.kind;
        if (kind == Kind::None || (kind == Kind::DebugAddition && !options.debugColliders)) return true;
        if (!c->isActiveAndEnabled()) return true;
        switch (kind) {
            case Kind::Camera:
                cameras.push_back(static_cast<Camera*>(c));
                break;
            case Kind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(c);
                const Material* m = mr->sharedMaterial.get();
                // Neighbouring renderers often share a material, and this skips the map lookup for
                // them. The lastBits test matters at the start, when a null material would equal
                // the initial lastMaterial with no bits to use.
                if (m != lastMaterial || !lastBits) {
                    auto it = materials.find(m);
                    if (it == materials.end()) it = materials.emplace(m, BitsOf(m)).first;
                    lastMaterial = m;
                    // Stays valid as more materials are added, since an unordered_map does not
                    // move its elements when it rehashes.
                    lastBits = &it->second;
                }
                out.items.push_back(MakeItem(*mr, *lastBits));
                break;
            }
            case Kind::Line:
                AddLine(out, *static_cast<LineRenderer*>(c));
                break;
            case Kind::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(c);
                if (sr->sprite) out.sprites.push_back(MakeSprite(*sr));
                break;
            }
            case Kind::Addition:
            case Kind::DebugAddition:
                of.add(*c, out);
                break;
            case Kind::Light: {
                auto* light = static_cast<Light*>(c);
                // The first active directional light visited wins; later ones and other light
                // types are ignored.
                if (!haveLight && light->type == LightType::Directional) {
                    haveLight = true;
                    out.light.directionWorld = light->transform()->forward();
                    out.light.color = light->color;
                    out.light.intensity = light->intensity;
                    out.light.shadows = light->shadows != LightShadows::None;
                    out.light.shadowStrength = light->shadowStrength;
                }
                break;
            }
            case Kind::None:
                break;
        }
        return true;
    });
    // A stable sort keeps cameras of equal depth in visiting order, so their drawing order does
    // not shift between frames with the same visiting order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras) out.cameras.push_back(MakeView(*cam, settings));
    std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

RenderQuality RenderQuality::ForLevel(int level) {
    // shadow map, cascades, shadow distance, PCF radius, MSAA, draw distance
    static constexpr struct {
        int map, cascades;
        float distance;
        int pcf, msaa;
        float draw;
    } kLevels[] = {
        {0, 0, 0, 0, 0, 250},      {1024, 1, 60, 0, 0, 400},   {2048, 2, 100, 1, 2, 600},
        {2048, 2, 150, 1, 4, 800}, {2048, 3, 150, 2, 4, 1000}, {2048, 3, 150, 2, 4, 1500},
    };
    // Levels outside the table are pulled to its ends: -1 reads row 0, which has no shadows, and 9
    // reads row 5. The upper limit must follow the number of rows.
    const int i = std::clamp(level, 0, 5);
    RenderQuality q;
    q.level = i;
    q.shadowMapSize = kLevels[i].map;
    q.shadowCascades = kLevels[i].cascades;
    q.shadowDistance = kLevels[i].distance;
    q.pcfRadius = kLevels[i].pcf;
    q.msaaSamples = kLevels[i].msaa;
    q.drawDistance = kLevels[i].draw;
    return q;
}

}  // namespace engine
