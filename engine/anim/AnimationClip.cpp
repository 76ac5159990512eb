/*
 * Stores keyframed tracks and events, builds them from code or JSON, and writes the resulting pose
 * onto an object and its children. Sampling turns a time into clip time, evaluates each track
 * there, adds the weighted values per animated property in a PoseBlender, and then writes the
 * blended results in one pass. Key lists must stay sorted by time, because evaluation searches
 * them by bisection; the builders and the JSON reader both insert through InsertKey for that
 * reason. A blender keeps pointers to the tracks it was given, so the clips must stay alive and
 * unchanged between Add and Apply.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/anim/PoseBlend.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

// Tracks and events are not in the table, so they are filled through the Add methods or
// ParseAnimationClip, not by field name.
CSIM_REFLECT(AnimationClip) {
    CSIM_FIELD(length);
    CSIM_FIELD(wrapMode);
}

namespace {

// Does not clamp t; Evaluate passes a fraction that is already between 0 and 1.
Vector4 Lerp4(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Quaternion ToQuat(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}
Vector4 FromQuat(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 ToVec3(Vector4 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

// Outside the keyed range the first or last value holds, and a track without keys gives a default
// Vector4. Callers that must not write that default skip empty tracks, as PoseBlender::Add does.
Vector4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly inside the range, so the first later key exists and
    // has a key before it. With keys at 0, 1 and 2, time 1 picks the pair 1 and 2.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // A stepped track holds the earlier key's value until the next key's time is reached.
    if (stepped()) return a.value;
    const float span = b.time - a.time;
    // Keys at 1 and 3 with time 1.5 give 0.5 / 2 = 0.25.
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    if (property == AnimProperty::LocalRotation)
        return FromQuat(Quaternion::SlerpUnclamped(ToQuat(a.value), ToQuat(b.value), f));
    return Lerp4(a.value, b.value, f);
}

// A positive length wins even when keys lie beyond it. Otherwise the clip ends at its latest key
// or event: last key at 1.5 and an event at 2 give 2.
float AnimationClip::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

// For a clip of 2 seconds, t = 3.5 becomes 1.5 when looping, 0.5 on the way back in PingPong, and
// 2 in the other modes, which all clamp. A clip with no duration stays at 0, so nothing is wrapped
// by a zero length.
float AnimationClip::WrapTime(float t) const {
    const float len = duration();
    if (len <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop:
            return Mathf::Repeat(t, len);
        case WrapMode::PingPong:
            return Mathf::PingPong(t, len);
        default:
            return Mathf::Clamp(t, 0.0f, len);
    }
}

// Reuses the track with the same path and property. Field tracks also differ by component and
// field, which are not known here, so each such call appends a new one. The reference points into
// the vector and can dangle once another track is added.
AnimationTrack& AnimationClip::AddTrack(std::string_view path, AnimProperty property) {
    for (auto& t : tracks)
        if (t.path == path && t.property == property && property != AnimProperty::Field) return t;
    AnimationTrack& t = tracks.emplace_back();
    t.path = path;
    t.property = property;
    return t;
}

namespace {
// Keeps times sorted and unique: a key at exactly the same time is overwritten. With keys at 0 and
// 1, inserting 0.5 lands between them, while inserting 1 replaces the second value.
void InsertKey(AnimationTrack& track, float time, Vector4 value) {
    auto at = std::lower_bound(track.keys.begin(), track.keys.end(), time,
                               [](const AnimationKey& k, float t) { return k.time < t; });
    if (at != track.keys.end() && at->time == time) {
        at->value = value;
        return;
    }
    track.keys.insert(at, AnimationKey{time, value});
}
}  // namespace

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimProperty property, float time,
                                     Vector3 value) {
    // Rotation tracks hold quaternions, so the angles are converted here. LocalEulerAngles keys
    // keep raw angles and interpolate per component, so 0 to 360 makes a full turn that two equal
    // quaternions could not express.
    if (property == AnimProperty::LocalRotation) return AddRotationKey(path, time, Quaternion::Euler(value));
    InsertKey(AddTrack(path, property), time, Vector4(value, 0));
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, Quaternion value) {
    InsertKey(AddTrack(path, AnimProperty::LocalRotation), time, FromQuat(value.normalized()));
    return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
    InsertKey(AddTrack(path, AnimProperty::Active), time, Vector4{active ? 1.0f : 0.0f, 0, 0, 0});
    return *this;
}

AnimationClip& AnimationClip::AddFieldKey(std::string_view path, std::string_view component,
                                          std::string_view field, float time, float value) {
    AnimationTrack* track = nullptr;
    // A field track is identified by path, component and field together; if several match, the
    // last one receives the key.
    for (auto& t : tracks)
        if (t.property == AnimProperty::Field && t.path == path && t.component == component &&
            t.field == field)
            track = &t;
    if (!track) {
        track = &tracks.emplace_back();
        track->path = path;
        track->property = AnimProperty::Field;
        track->component = component;
        track->field = field;
    }
    InsertKey(*track, time, Vector4{value, 0, 0, 0});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string_view function, Arg argument) {
    AnimationEvent e{time, std::string(function), std::move(argument)};
    // upper_bound puts a new event after those at the same time, so simultaneous events keep the
    // order in which they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(at, std::move(e));
    return *this;
}

// A single clip at weight 1 replaces the current values instead of mixing with them. Time is
// wrapped here because PoseBlender::Add expects clip time.
void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (!root) return;
    PoseBlender blender(root);
    blender.Add(*this, WrapTime(time), 1);
    blender.Apply();
}

// ---- blending -----------------------------------------------------------------------------------

PoseBlender::Target& PoseBlender::TargetFor(GameObject* object, const AnimationTrack& track) {
    // Matches on the resolved object, not the path text, so tracks from different clips that drive
    // the same property share one sum.
    for (auto& t : targets_) {
        if (t.object != object || t.track->property != track.property) continue;
        if (track.property == AnimProperty::Field &&
            (t.track->component != track.component || t.track->field != track.field))
            continue;
        return t;
    }
    Target& t = targets_.emplace_back();
    t.object = object;
    // Keeps the first contributor's track; ApplyTarget later reads its property, field names and
    // stepped flag.
    t.track = &track;
    return t;
}

// Only accumulates; the scene is untouched until Apply. An empty path means the root, and a track
// whose child is absent is skipped, so a clip can play on a hierarchy that lacks some of its
// objects.
void PoseBlender::Add(const AnimationClip& clip, float clipTime, float weight) {
    if (!root_ || weight <= 0) return;
    for (const auto& track : clip.tracks) {
        if (track.keys.empty()) continue;
        Transform* tr = track.path.empty() ? root_->transform() : root_->transform()->Find(track.path);
        if (!tr) continue;
        Target& t = TargetFor(tr->gameObject(), track);
        Vector4 v = track.Evaluate(clipTime);
        if (track.property == AnimProperty::LocalRotation && t.weight > 0) {
            // Keep quaternions on one hemisphere so the mean does not cancel out.
            float dot = v.x * t.sum.x + v.y * t.sum.y + v.z * t.sum.z + v.w * t.sum.w;
            // With a sum of (0, 0, 0, 0.5), adding (0, 0, 0, -1) at weight 0.5 would give zero,
            // though both are the same rotation; flipped, the sum becomes (0, 0, 0, 1).
            if (dot < 0) v = {-v.x, -v.y, -v.z, -v.w};
        }
        t.sum = {t.sum.x + v.x * weight, t.sum.y + v.y * weight, t.sum.z + v.z * weight,
                 t.sum.w + v.w * weight};
        t.weight += weight;
        // The heaviest contribution is kept for values that cannot be averaged. The strict
        // comparison leaves the earlier one in place on a tie.
        if (weight > t.bestWeight) {
            t.bestWeight = weight;
            t.best = v;
        }
    }
}

// The sums are not cleared, so a blender stands for one pose; a second call at partial weight
// would move the objects further towards it.
void PoseBlender::Apply() {
    for (auto& t : targets_) ApplyTarget(t);
}

namespace {

// Null both for an unregistered type name and for a component the object does not have; WriteField
// then does nothing.
Component* FindComponent(GameObject* go, const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    return type ? go->GetComponentByType(*type) : nullptr;
}

void WriteField(GameObject* go, const AnimationTrack& track, float value, float weight) {
    Component* c = FindComponent(go, track.component);
    if (!c) return;
    // Handled before the field lookup so that the change goes through SetEnabled and not a raw
    // memory write.
    if (track.field == "enabled") {
        c->SetEnabled(value > 0.5f);
        return;
    }
    const FieldInfo* f = c->typeInfo().FindField(track.field);
    if (!f) return;
    void* addr = f->address(c);
    switch (f->kind) {
        case FieldKind::Float: {
            float& dst = *static_cast<float*>(addr);
            // Only floats honour a partial weight: a field at 10 with value 20 and weight 0.25
            // becomes 12.5. Bools and ints take the new value at whatever weight arrives here.
            dst = weight >= 1 ? value : dst + (value - dst) * weight;
            break;
        }
        case FieldKind::Bool:
            *static_cast<bool*>(addr) = value > 0.5f;
            break;
        case FieldKind::Int:
            // Enum fields are left alone; plain ints round to the nearest, so 2.6 writes 3.
            if (!f->isEnum) *static_cast<int*>(addr) = Mathf::ToInt(std::round(value));
            break;
        default:
            break;
    }
    // The value was stored straight through the field's address, so the component is told
    // afterwards that its fields changed.
    c->OnFieldsWritten();
}

}  // namespace

void PoseBlender::ApplyTarget(Target& t) {
    if (t.weight <= 0) return;
    const float inv = 1.0f / t.weight;
    Vector4 mean{t.sum.x * inv, t.sum.y * inv, t.sum.z * inv, t.sum.w * inv};
    const float w = std::min(t.weight, 1.0f);
    Transform* tr = t.object->transform();
    switch (t.track->property) {
        case AnimProperty::LocalPosition:
            tr->SetLocalPosition(Vector3::LerpUnclamped(tr->localPosition(), ToVec3(mean), w));
            break;
        case AnimProperty::LocalScale:
            tr->SetLocalScale(Vector3::LerpUnclamped(tr->localScale(), ToVec3(mean), w));
            break;
        case AnimProperty::LocalEulerAngles:
            // At full weight the angles are set as given; a partial weight goes through
            // quaternions to blend from the current rotation.
            if (w >= 1)
                tr->SetLocalEulerAngles(ToVec3(mean));
            else
                tr->SetLocalRotation(
                    Quaternion::Slerp(tr->localRotation(), Quaternion::Euler(ToVec3(mean)), w));
            break;
        case AnimProperty::LocalRotation: {
            // A weighted mean of differing unit quaternions is shorter than 1, so it is normalized
            // before use as a rotation.
            Quaternion q = ToQuat(mean).normalized();
            tr->SetLocalRotation(w >= 1 ? q : Quaternion::Slerp(tr->localRotation(), q, w));
            break;
        }
        case AnimProperty::Active: {
            // On and off have no meaningful mean, so the heaviest track decides, whatever the
            // total weight. SetActive is called only on a real change.
            bool active = t.best.x > 0.5f;
            if (t.object->activeSelf() != active) t.object->SetActive(active);
            break;
        }
        case AnimProperty::Field:
            // Stepped fields take the heaviest value, since an average could be one that no key
            // contains.
            WriteField(t.object, *t.track, t.track->stepped() ? t.best.x : mean.x, w);
            break;
    }
}

// ---- file format --------------------------------------------------------------------------------

namespace {

using nlohmann::json;

// Matching is exact and case-sensitive; an unknown name throws with the accepted ones listed.
WrapMode ParseWrap(const std::string& s) {
    if (s == "Default") return WrapMode::Default;
    if (s == "Once") return WrapMode::Once;
    if (s == "Loop") return WrapMode::Loop;
    if (s == "PingPong") return WrapMode::PingPong;
    if (s == "ClampForever") return WrapMode::ClampForever;
    throw std::runtime_error("unknown wrapMode \"" + s + "\" (Default, Once, Loop, PingPong, ClampForever)");
}

AnimProperty ParseProperty(const std::string& s) {
    if (s == "localPosition") return AnimProperty::LocalPosition;
    if (s == "localEulerAngles") return AnimProperty::LocalEulerAngles;
    if (s == "localRotation") return AnimProperty::LocalRotation;
    if (s == "localScale") return AnimProperty::LocalScale;
    if (s == "active") return AnimProperty::Active;
    if (s == "field") return AnimProperty::Field;
    throw std::runtime_error(
        "unknown property \"" + s +
        "\" (localPosition, localEulerAngles, localRotation, localScale, active, field)");
}

// Active and field values are one number or boolean, stored in x. Vectors need three numbers; a
// rotation takes four as x, y, z, w or three as Euler angles. `where` is the JSON position that
// prefixes each error.
Vector4 ParseValue(const json& v, AnimProperty p, const std::string& where) {
    if (p == AnimProperty::Active || p == AnimProperty::Field) {
        if (v.is_boolean()) return {v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0};
        if (v.is_number()) return {v.get<float>(), 0, 0, 0};
        throw std::runtime_error(where + ": expected a number or true/false");
    }
    const size_t n = p == AnimProperty::LocalRotation ? 4 : 3;
    if (!v.is_array() || (v.size() != n && !(p == AnimProperty::LocalRotation && v.size() == 3)))
        throw std::runtime_error(where + ": expected an array of " + std::to_string(n) + " numbers");
    for (const auto& e : v)
        if (!e.is_number()) throw std::runtime_error(where + ": expected numbers");
    if (p == AnimProperty::LocalRotation && v.size() == 3) {
        Quaternion q = Quaternion::Euler(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        return {q.x, q.y, q.z, q.w};
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), n == 4 ? v[3].get<float>() : 0.0f};
}

// The first key found in this order wins, and an event without one gets a default Arg. A value of
// the wrong type throws a json exception, which ParseAnimationClip converts.
Arg ParseArg(const json& e) {
    if (e.contains("int")) return e["int"].get<int>();
    if (e.contains("float")) return e["float"].get<float>();
    if (e.contains("string")) return e["string"].get<std::string>();
    if (e.contains("bool")) return e["bool"].get<bool>();
    return {};
}

}  // namespace

// Replaces the clip's contents and reports bad input as std::runtime_error. The clip is filled
// while reading, so after a throw it may hold only part of the file.
void ParseAnimationClip(std::string_view jsonText, AnimationClip& out) {
    // Parsing without exceptions yields a discarded value on a syntax error, which the next check
    // turns into the common error type.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("not a JSON object");
    try {
        out.length = doc.value("length", 0.0f);
        out.wrapMode = ParseWrap(doc.value("wrapMode", std::string("Default")));
        out.tracks.clear();
        out.events.clear();
        if (doc.contains("tracks")) {
            const json& tracks = doc["tracks"];
            if (!tracks.is_array()) throw std::runtime_error("tracks: expected an array");
            for (size_t i = 0; i < tracks.size(); ++i) {
                const json& t = tracks[i];
                const std::string where = "tracks[" + std::to_string(i) + "]";
                if (!t.is_object()) throw std::runtime_error(where + ": expected an object");
                AnimationTrack track;
                track.path = t.value("path", std::string());
                track.property = ParseProperty(t.value("property", std::string()));
                if (track.property == AnimProperty::Field) {
                    track.component = t.value("component", std::string());
                    track.field = t.value("field", std::string());
                    if (track.component.empty() || track.field.empty())
                        throw std::runtime_error(where + ": a field track needs \"component\" and \"field\"");
                }
                if (!t.contains("keys") || !t["keys"].is_array())
                    throw std::runtime_error(where + ".keys: expected an array");
                for (size_t k = 0; k < t["keys"].size(); ++k) {
                    const json& key = t["keys"][k];
                    const std::string kw = where + ".keys[" + std::to_string(k) + "]";
                    if (!key.is_object() || !key.contains("t") || !key["t"].is_number() || !key.contains("v"))
                        throw std::runtime_error(kw + ": expected {\"t\": seconds, \"v\": value}");
                    // Keys may come in any order in the file; times 1, 0, 1 end up as two keys,
                    // with the last value given for 1.
                    InsertKey(track, key["t"].get<float>(), ParseValue(key["v"], track.property, kw));
                }
                // Entries are not merged as in AddTrack: two for the same object and property both
                // add their weight in the blender.
                out.tracks.push_back(std::move(track));
            }
        }
        if (doc.contains("events")) {
            const json& events = doc["events"];
            if (!events.is_array()) throw std::runtime_error("events: expected an array");
            for (size_t i = 0; i < events.size(); ++i) {
                const json& e = events[i];
                if (!e.is_object() || !e.contains("function") || !e["function"].is_string())
                    throw std::runtime_error("events[" + std::to_string(i) +
                                             "]: expected {\"time\", \"function\"}");
                // An event without a time fires at 0, and AddEvent sorts the events whatever their
                // order in the file.
                out.AddEvent(e.value("time", 0.0f), e["function"].get<std::string>(), ParseArg(e));
            }
        }
    } catch (const json::exception& e) {
        // Reached when a present key has the wrong type, such as text for length. The
        // runtime_errors thrown above are not json exceptions and pass through with their position
        // text intact.
        throw std::runtime_error(e.what());
    }
}

}  // namespace engine
