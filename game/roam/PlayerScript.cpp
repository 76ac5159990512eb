#include "game/roam/PlayerScript.h"

#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"
#include "game/traffic/TrafficManager.h"
#include "game/vehicles/stunt/StuntTruckFollow.h"

namespace game {

using namespace engine;

CSIM_REFLECT(PlayerScript) {
    CSIM_FIELD(GMScript);
    CSIM_FIELD(LDScript);
    CSIM_FIELD(rotationy);
    CSIM_FIELD(rotspeed);
    CSIM_METHOD(RespawnTruck);
}

namespace {
constexpr float kSpinSeconds = 0.5f;
constexpr float kRespawnSettle = 0.5f;
}  // namespace

void PlayerScript::Start() {
    GMScript = FindObjectOfType<GamanagerScript>();
    LDScript = FindObjectOfType<levelData>();
}

GamanagerScript* PlayerScript::Manager() {
    if (!GMScript) GMScript = GamanagerScript::instance.get();
    return GMScript.get();
}

levelData* PlayerScript::Level() {
    if (!LDScript) {
        if (GamanagerScript* gm = Manager()) LDScript = gm->ls.get();
    }
    return LDScript.get();
}

void PlayerScript::Update() {
    if (GamanagerScript* gm = GMScript.get(); gm && gm->Player)
        rotationy = gm->Player->transform()->localEulerAngles().y;
}

void PlayerScript::FreezeStuntCamera(float damping) {
    GamanagerScript* gm = Manager();
    if (!gm || !gm->StuntCam) return;
    if (auto* follow = gm->StuntCam->GetComponent<StuntTruckFollow>()) follow->rotationDamping = damping;
}

void PlayerScript::Spin(Vector3 angles) {
    GamanagerScript* gm = Manager();
    if (gm && gm->Player) Tween::RotateTo(gm->Player->transform(), angles, kSpinSeconds);
}

void PlayerScript::RespawnAt(int point) {
    GamanagerScript* gm = Manager();
    levelData* l = Level();
    if (!gm || !gm->Player || !l || point >= static_cast<int>(l->RespawnPos.size())) return;
    Transform* at = l->RespawnPos[static_cast<size_t>(point)].get();
    if (!at) return;
    GameObject* p = gm->Player.get();
    Tween::Kill(p->transform());
    if (Rigidbody* rb = p->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vector3());
        rb->SetAngularVelocity(Vector3());
        gm->PlayerRB = rb;
    }
    p->transform()->SetPositionAndRotation(at->position(), Quaternion::Euler(0, at->eulerAngles().y, 0));
    if (auto* v = p->GetComponent<VehicleController>()) v->ResetDriveState();
    Invoke(&PlayerScript::RespawnTruck, kRespawnSettle);
}

void PlayerScript::RespawnTruck() {
    FreezeStuntCamera(1);
}

void PlayerScript::StuntFinish() {
    // Once a level: driving back through the finish must not pay the level again.
    if (finished_) return;
    finished_ = true;
    GamanagerScript* gm = Manager();
    if (!gm) return;
    if (AudioSource* s = gm->Soundsuccess.get()) s->Play();
    if (levelData* l = Level())
        for (size_t i = 0; i < 4 && i < l->finishEffect.size(); ++i) Show(l->finishEffect[i]);
    Show(gm->StuntFinish1);
    Show(gm->StuntFinish2);
    gm->complete_call();
}

void PlayerScript::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* zone = other->gameObject();
    const std::string& tag = zone->tag();
    if (tag == tags::stunt1) {
        FreezeStuntCamera(0);
        Spin({0, 360, 0});
    } else if (tag == tags::stunt2) {
        FreezeStuntCamera(0);
        Spin({0, -360, 0});
    } else if (tag == tags::stunt3) {
        FreezeStuntCamera(0);
        Spin({0, rotationy, 360});
    } else if (tag == tags::stunt4) {
        FreezeStuntCamera(0);
        Spin({0, rotationy, 40});
    } else if (tag == tags::stunt5) {
        FreezeStuntCamera(0);
        Spin({0, rotationy, -40});
    } else if (tag == tags::stunt6) {
        Spin({0, rotationy, 40});
    } else if (tag == tags::stuntlevelfinish) {
        StuntFinish();
    } else if (tag == tags::Respawn || tag == tags::Respawn2 || tag == tags::Respawn3) {
        RespawnAt(tag == tags::Respawn ? 0 : tag == tags::Respawn2 ? 1 : 2);
    } else if (tag == tags::traffictrig) {
        if (auto* traffic = zone->GetComponent<TrafficManager>()) traffic->Activatraffic();
    }
}

void PlayerScript::OnTriggerExit(Collider* other) {
    if (!other) return;
    GameObject* zone = other->gameObject();
    if (zone->CompareTag(tags::traffictrig))
        if (auto* traffic = zone->GetComponent<TrafficManager>()) traffic->Deactivatraffic();
}

}  // namespace game
