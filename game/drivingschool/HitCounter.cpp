#include "game/drivingschool/HitCounter.h"

#include <string>

#include "game/core/LateBound.h"
#include "game/core/Scenes.h"
#include "game/core/Tags.h"
#include "game/cranelicence/CraneLicense.h"
#include "game/drivingschool/DrivingLevels.h"

namespace game {

using namespace engine;

CSIM_REFLECT(HitCounter) {
    CSIM_FIELD(Hits);
    CSIM_FIELD(Counter);
    CSIM_FIELD(CountImage);
    CSIM_FIELD(Detect);
    CSIM_FIELD(Enabled);
    CSIM_METHOD(CounterCheck);
    CSIM_METHOD(Fail);
}

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr std::string_view kColor = "_Color";
// The crane licence's lesson manager comes with the crane work; it is reached by name.
bool InCraneLicense() {
    return SceneManager::GetActiveScene().name == scenes::CraneLicenseMode;
}

bool Blinks(const Material& m) {
    const std::string shader = m.shaderName();
    return shader == "Legacy Shaders/Diffuse" || shader == "Standard";
}
}  // namespace

void HitCounter::OnEnable() {
    Enabled = true;
    Refresh();
    if (Text* t = Counter.get())
        if (Transform* panel = t->transform()->parent()) panel->gameObject()->SetActive(true);
}

void HitCounter::OnDisable() {
    Enabled = false;
}

void HitCounter::Refresh() {
    if (InCraneLicense()) {
        // With Hits at 3, icons 0 to 2 are on and the rest go off.
        for (size_t i = 0; i < CountImage.size(); ++i) SetActive(CountImage[i], static_cast<int>(i) < Hits);
    } else {
        SetText(Counter, "Remaining Hits: " + std::to_string(Hits));
    }
}

void HitCounter::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.gameObject;
    if (!Detect || !other || other->CompareTag(tags::Bucket) || !Enabled) return;
    Detect = false;
    Ref<Collider> struck = c.collider;
    auto* renderer = other->GetComponent<MeshRenderer>();
    Material* m = renderer ? renderer->material() : nullptr;
    if (m && Blinks(*m))
        StartCoroutine(BackToNormal(Ref<Material>(m), struck));
    else
        // Also for an object drawn by its children: without a way back the counter would stay
        // closed for the rest of the lesson.
        StartCoroutine(Normal(struck));
    CounterCheck();
}

// The zero test comes before the subtraction, so Hits at 5 survives five strikes, going 4, 3, 2,
// 1, 0, and the sixth calls Fail without making the count negative.
void HitCounter::CounterCheck() {
    if (!enabled()) return;
    if (Hits <= 0) {
        Fail();
        return;
    }
    Hits -= 1;
    Refresh();
}

void HitCounter::Fail() {
    // A failed lesson is over: the vehicle no longer answers the drive keys or pedals (the panel
    // covers the on-screen controls) until Restart or Menu loads the scene again.
    if (VehicleController* v = VehicleController::activePlayerVehicle()) v->SetCanControl(false);
    if (InCraneLicense()) {
        if (CraneLicense* licence = FindLive<CraneLicense>()) Show(licence->LevelFailPanel);
    } else if (DrivingLevels* school = DrivingLevels::instance.get()) {
        Show(school->LevelFailPanel);
    }
}

// Four half-second colours fill the first 2 seconds; at 2.0 the object turns red and strikes count
// again, at 2.5 its own colour returns, and at 4.0 the collider stops being a trigger. The
// references are resolved again after each wait because the object may be gone by then.
Coroutine HitCounter::BackToNormal(Ref<Material> material, Ref<Collider> collider) {
    Material* m = material.get();
    if (!m || !m->HasProperty(kColor)) {
        Detect = true;
        co_return;
    }
    const Color original = m->GetColor(kColor);
    for (const Color& c : {kRed, kGrey, kRed, kGrey}) {
        if (Material* mm = material.get()) mm->SetColor(kColor, c);
        co_await WaitForSeconds(0.5f);
    }
    if (Material* mm = material.get()) mm->SetColor(kColor, kRed);
    Detect = true;
    co_await WaitForSeconds(0.5f);
    if (Material* mm = material.get()) mm->SetColor(kColor, original);
    co_await WaitForSeconds(1.5f);
    if (Collider* col = collider.get()) col->SetIsTrigger(false);
}

Coroutine HitCounter::Normal(Ref<Collider> collider) {
    co_await WaitForSeconds(1.5f);
    Detect = true;
    if (Collider* col = collider.get()) col->SetIsTrigger(false);
}

}  // namespace game
