#include "game/roam/Level9.h"

#include <array>
#include <cmath>
#include <optional>

#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/level/GamanagerScript.h"
#include "game/roam/PlayerScript.h"

namespace game {

using namespace engine;
namespace k = keys;

Ref<Level9> Level9::instance;

CSIM_REFLECT(Level9) {
    CSIM_FIELD(ThirdPlayer);
    CSIM_FIELD(Player);
    CSIM_FIELD(PlayerPhysics);
    CSIM_FIELD(Vehicle);
    CSIM_FIELD(VehicleIcon);
    CSIM_FIELD(VehiclePoint);
    CSIM_FIELD(GMScript);
    CSIM_FIELD(PerLoc);
    CSIM_FIELD(TutCam);
    CSIM_FIELD(PersonCam);
    CSIM_FIELD(RoadLock);
    CSIM_FIELD(CraneLock);
    CSIM_FIELD(LoaderLock);
    CSIM_FIELD(ManualExcLock);
    CSIM_FIELD(Tick);
    CSIM_FIELD(MissionTicks);
    CSIM_FIELD(tourSeconds);
    CSIM_METHOD(Continue);
    CSIM_METHOD(CheckLocks);
    CSIM_METHOD(OnViewTutorialComplete);
    CSIM_METHOD(SwitchToVehicle);
    CSIM_METHOD(VdxSwitch);
    CSIM_METHOD(CarSwitch);
    CSIM_METHOD(AcceptMission);
    CSIM_METHOD(CloseTutorial);
}

namespace {
struct MissionPoint {
    std::string_view mission;
    float personDx;  ///< the person stands beside the mission point's reference, on x
};
// Mission points: the reference is child 2 of the parent of the point's trigger.
constexpr std::array<MissionPoint, 10> kMissionPoints = {{
    {"ManExcL3", 10},
    {"LoadL1", 10},
    {"ForkL6", 10},
    {"AutoExcL6", 10},
    {"CraneL3", 10},
    {"ManExcL2", 10},
    {"LoadL2", -10},
    {"ForkL2", -10},
    {"AutoExcL2", -10},
    {"CraneL2", -7},
}};

struct NamedPoint {
    std::string_view mission;  ///< empty: chosen by the entry key instead
    std::string_view entryKey;
    std::string_view object;
    Vector3 vehicle, person;  ///< offsets from the named object
};
constexpr std::array<NamedPoint, 8> kNamedPoints = {{
    {"AutoExcavator", "", "Auto Excavator", {30, 2.68f, 30}, {25, 2, 32}},
    {"ForkliftMode", "", "Fork Lift", {0, 2.45f, -18}, {-5, 2, -12}},
    {"LoaderMode", "", "Loader Mode", {-30, 2.31f, 0}, {-37, 2, 5}},
    {"CraneMode", "", "Crane Mode", {0, 2.34f, 20}, {-5, 2, 23}},
    {"ExcavatorMode", "", "Excavator Mode", {-22, 2.31f, -20}, {-27, 2, -15}},
    {"", k::HouseConstructionModeSt, "House Construction", {0, 2.52f, -20}, {-4.5f, 2, -17}},
    {"", k::RoadConstructionModeSt, "Road Construction", {-22, 2.45f, 3.5f}, {-27, 2, 0}},
    {"", k::StuntModeSt, "Stunt Mode", {66, 2.31f, -20}, {61, 2, -15}},
}};

// Fallback when no row is chosen or the chosen row's object is not in the scene.
const Level9::Placement kOrigin{{0, 2, 0}, {0, 2, 0}};
}  // namespace

Level9::Placement Level9::ReturnPlacement() {
    const std::string mission = PlayerPrefs::GetString(k::Mission);
    // Exact mission points are tried first. With LoadL2 pending and its reference at (100, 0, 50),
    // the truck goes to (100, 2.5, 50) and the person to (90, 2.5, 50).
    for (const MissionPoint& p : kMissionPoints) {
        if (mission != p.mission) continue;
        GameObject* point = GameObject::FindWithTag(p.mission);
        Transform* parent = point ? point->transform()->parent() : nullptr;
        // GetChild(2) needs at least three children.
        Transform* ref = parent && parent->childCount() > 2 ? parent->GetChild(2) : nullptr;
        if (!ref) return kOrigin;
        const Vector3 P = ref->position();
        return {{P.x, P.y + 2.5f, P.z}, {P.x + p.personDx, P.y + 2.5f, P.z}};
    }
    for (const NamedPoint& p : kNamedPoints) {
        // A row is chosen either by the pending mission or by its entry key holding 2; the first
        // chosen row in table order wins.
        const bool chosen = p.mission.empty() ? PlayerPrefs::GetInt(p.entryKey) == 2 : mission == p.mission;
        if (!chosen) continue;
        GameObject* ref = GameObject::Find(p.object);
        if (!ref) return kOrigin;
        const Vector3 P = ref->transform()->position();
        return {P + p.vehicle, P + p.person};
    }
    return kOrigin;
}

void Level9::Start() {
    instance = this;
    GMScript = FindObjectOfType<GamanagerScript>();
    // Must run before Mission and FreeRoamModeBack are reset at the end of Start, since
    // ReturnPlacement still reads the pending mission.
    if (PlayerPrefs::GetInt(k::FreeRoamModeBack) == 2) Continue();
    // Cleared as soon as it is read, so one finished mission shows the tick once.
    if (PlayerPrefs::GetInt(k::MissionCompleted) == 1) {
        Show(Tick);
        PlayerPrefs::SetInt(k::MissionCompleted, 0);
    }
    GamanagerScript* gm = GMScript.get();
    // The tour plays only while FirstTimePlaying is 0 and the quality setting is not 1; an unset
    // quality counts as 3.
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) != 0 || PlayerPrefs::GetInt(k::QuailitySetting, 3) == 1) {
        Show(PersonCam);
        Hide(TutCam);
    } else {
        Show(TutCam);
        Hide(PersonCam);
        if (gm) Hide(gm->map);
        // The tour camera's flight is content; it ends here however long it is.
        Invoke(&Level9::OnViewTutorialComplete, tourSeconds);
    }
    // Stored before CheckLocks, which therefore hides all four locks here.
    PlayerPrefs::SetInt(k::ManualEXC_Unlocked, 1);
    PlayerPrefs::SetInt(k::Crane_Unlocked, 1);
    PlayerPrefs::SetInt(k::Loader_Unlocked, 1);
    PlayerPrefs::SetInt(k::RoadConstruction_Unlocked, 1);
    CheckLocks();
    PlayerPrefs::SetString(k::Mission, k::FreeRoam);
    PlayerPrefs::SetInt(k::FreeRoamModeBack, 0);
}

void Level9::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void Level9::CheckLocks() {
    SetActive(LoaderLock, PlayerPrefs::GetInt(k::Loader_Unlocked) == 0);
    SetActive(CraneLock, PlayerPrefs::GetInt(k::Crane_Unlocked) == 0);
    SetActive(ManualExcLock, PlayerPrefs::GetInt(k::ManualEXC_Unlocked) == 0);
    SetActive(RoadLock, PlayerPrefs::GetInt(k::RoadConstruction_Unlocked) == 0);
    // Ticks are only switched on here; one that is already showing is not taken away.
    for (size_t i = 0; i < MissionTicks.size(); ++i)
        if (PlayerPrefs::GetInt(k::MissionDone(static_cast<int>(i))) == 1) Show(MissionTicks[i]);
}

void Level9::OnViewTutorialComplete() {
    if (TutCam && !TutCam->activeSelf()) return;  // the tour already ended
    Hide(TutCam);
    Show(PersonCam);
    if (GamanagerScript* gm = GMScript.get()) {
        Show(gm->FreeRoamTutorial);
        Show(gm->map);
    }
    // Seen once is enough: a later visit (or one after a crash) starts without the tour.
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) == 0) PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
}

void Level9::CloseTutorial() {
    if (GamanagerScript* gm = GMScript.get()) Hide(gm->FreeRoamTutorial);
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) == 0) PlayerPrefs::SetInt(k::FirstTimePlaying, 1);
}

void Level9::OfferPending(const std::string& mission) {
    pendingMission = mission;
}

void Level9::AcceptMission() {
    if (!pendingMission.empty()) PlayerPrefs::SetString(k::Mission, pendingMission);
    pendingMission.clear();
}

namespace {
constexpr float kDoorSide = 2.4f;     ///< metres from the vehicle's centre line to where the person stands
constexpr float kPersonRadius = 0.45f;
constexpr float kProbeAbove = 4.0f;   ///< the ground is looked for from this high above the vehicle
constexpr float kProbeDepth = 12.0f;
constexpr float kStepHeight = 1.5f;   ///< the ground beside a door is about as high as the vehicle

bool BelongsTo(const Collider* c, const GameObject* root) {
    if (!c || !root) return false;
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}
}  // namespace

Vector3 Level9::ExitSpot(Vector3 at, Quaternion facing, const GameObject* ignore) {
    const Vector3 right = facing * Vector3::right();
    const Vector3 forward = facing * Vector3::forward();
    // The driver's door first, then the other side, behind and in front.
    const Vector3 sides[] = {-right * kDoorSide, right * kDoorSide, -forward * (kDoorSide + 2.5f),
                             forward * (kDoorSide + 2.5f)};
    std::optional<Vector3> fallback;
    for (const Vector3& side : sides) {
        Vector3 probe = at + side;
        probe.y = at.y + kProbeAbove;
        RaycastHit ground;
        bool found = false;
        for (const RaycastHit& h : Physics::RaycastAll(probe, Vector3::down(), kProbeDepth)) {
            if (h.collider && (h.collider->isTrigger() || BelongsTo(h.collider, ignore))) continue;
            if (!found || h.distance < ground.distance) {
                ground = h;
                found = true;
            }
        }
        if (!found || ground.normal.y < 0.7f) continue;  // nothing to stand on, or too steep
        const Vector3 feet = ground.point + Vector3::up() * 0.05f;
        if (std::fabs(feet.y - at.y) > kStepHeight) continue;  // a wall top or a drop, not the road
        if (!fallback) fallback = feet;
        // Standing room: a body-high pair of spheres clear of everything but the vehicle itself.
        bool clear = true;
        for (float h : {0.6f, 1.4f})
            for (Collider* c : Physics::OverlapSphere(feet + Vector3::up() * h, kPersonRadius))
                if (!c->isTrigger() && !BelongsTo(c, ignore)) clear = false;
        if (clear) return feet;
    }
    // Boxed in: the first side with ground under it; with no ground at all, beside the door.
    if (fallback) return *fallback;
    return at + sides[0];
}

Vector3 Level9::PersonLoc() {
    // PerLoc keeps the last known place, returned when Player is no longer set.
    if (Player) PerLoc = Player->transform()->position();
    return PerLoc;
}

void Level9::Continue() {
    PlayerPrefs::SetInt(k::RoamVehicle, 0);
    PlayerPrefs::SetInt(k::RoamPerson, 1);
    const Placement at = ReturnPlacement();
    if (GamanagerScript* gm = GMScript.get()) {
        if (gm->Vdxcam) Hide(gm->Vdxcam->gameObject());
        Hide(gm->Controls);
        gm->Playermanager();
    }
    if (Vehicle) Vehicle->transform()->SetPositionAndRotation(at.vehicle, Quaternion::identity());
    Show(ThirdPlayer);
    Show(Vehicle);
    Show(Player);
    PlaceVehicleIcon();
    Show(VehicleIcon);
    if (PlayerPhysics) PlayerPhysics->transform()->SetPosition(at.person);
}

void Level9::PlaceVehicleIcon() {
    if (!Vehicle || !VehicleIcon) return;
    const Transform* v = Vehicle->transform();
    Transform* icon = VehicleIcon->transform();
    icon->SetPositionAndRotation({v->position().x, icon->position().y, v->position().z},
                                 Quaternion::Euler(0, v->eulerAngles().y, 0));
}

// Turns on the driving view; with no manager to be found it loads the main menu instead, so
// callers must test the manager again.
void Level9::VdxSwitch() {
    GamanagerScript* gm = GMScript.get();
    if (!gm) gm = GMScript = GamanagerScript::instance.get();
    if (!gm) {
        SceneManager::LoadScene(scenes::kMainMenu);
        return;
    }
    if (gm->Vdxcam) Show(gm->Vdxcam->gameObject());
    Show(gm->Controls);
}

void Level9::CarSwitch() {
    GamanagerScript* gm = GMScript.get();
    if (!gm) return;
    Show(gm->EngineBtn);
    Show(gm->Redbtn);
    Hide(gm->Greenbtn);
}

void Level9::SwitchToVehicle() {
    PersonLoc();  // the truck is made beside where the person stands, before the person hides
    Hide(Player);
    VdxSwitch();
    GamanagerScript* gm = GMScript.get();
    if (!gm) return;
    gm->Playermanager();
    // The truck answers the mission points and gates as the person does; a level's own truck
    // is left to the level's task zones.
    if (GameObject* truck = gm->Player.get()) {
        if (!truck->GetComponent<PlayerScript>()) truck->AddComponent<PlayerScript>();
        // No level record hands the new truck to the engine button and the chase camera here.
        if (auto* v = truck->GetComponentInChildren<VehicleController>(true)) {
            gm->VDX_Controller_REF = v;
            if (gm->Vdxcam) gm->Vdxcam->SetTarget(v);
        }
    }
    CarSwitch();
    Hide(ThirdPlayer);
    Hide(Vehicle);
    Hide(VehicleIcon);
    // The map follows whoever the player is now.
    if (auto* map = GetComponent<MapNavigator>(); map && gm->Player) map->SetPlayer(gm->Player->transform());
}

void Level9::SwitchToPerson(Vector3 L) {
    Show(ThirdPlayer);
    GamanagerScript* gm = GMScript.get();
    // The driven truck is destroyed at the end of this frame: its heading and colliders are
    // still here to place the person by its door.
    GameObject* truck = gm ? gm->Player.get() : nullptr;
    const Quaternion facing = truck ? truck->transform()->rotation() : Quaternion::identity();
    const Vector3 person = ExitSpot(L, facing, truck);
    if (gm) {
        if (gm->Vdxcam) Hide(gm->Vdxcam->gameObject());
        Hide(gm->Controls);
        gm->Playermanager();
    }
    Show(Player);
    if (PlayerPhysics) {
        PlayerPhysics->transform()->SetPosition(person);
        if (auto* rb = PlayerPhysics->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3::zero());
    }
    // The parked truck takes the driven one's place and heading.
    if (Vehicle) Vehicle->transform()->SetPositionAndRotation({L.x, L.y + 0.4f, L.z}, facing);
    Show(Vehicle);
    PlaceVehicleIcon();
    Show(VehicleIcon);
    if (auto* map = GetComponent<MapNavigator>(); map && Player) map->SetPlayer(Player->transform());
}

}  // namespace game
