/*
 * Counts tagged stones entering a trigger down from a preset number and completes the level when
 * none remain. Each counted stone moves the slider and text, switches the guide arrows from drop
 * back to pick, and may start a short camera shot chosen by level. The shot also depends on the
 * bucket reference, which Assigning looks up one second after Start.
 */
#include "game/vehicles/digging/stonecounter.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(stonecounter) {
    CSIM_FIELD(stonepanel);
    CSIM_FIELD(countstones);
    CSIM_FIELD(stonetxtshow);
    CSIM_FIELD(stoncountslidr);
    CSIM_FIELD(stonepanelshow);
    CSIM_FIELD(GMscript);
    CSIM_FIELD(StoneFullObj);
    CSIM_FIELD(oncecomplete);
    CSIM_FIELD(buckScript);
    CSIM_METHOD(Assigning);
    CSIM_METHOD(Mode2Lvl3jobAnim);
    CSIM_METHOD(Mode2Lvl4jobAnim);
    CSIM_METHOD(Mode2Lvl5jobAnim);
    CSIM_METHOD(Mode2Lvl7jobAnim);
}

void stonecounter::Start() {
    Invoke(&stonecounter::Assigning, 1);
    // With the panel off, the slider's maximum is left as it was, but stones are still counted.
    if (!stonepanelshow) {
        Hide(stonepanel);
        return;
    }
    Show(stonepanel);
    SetText(stonetxtshow, std::to_string(countstones));
    if (Slider* s = stoncountslidr.get()) s->maxValue = static_cast<float>(countstones);
}

void stonecounter::Assigning() {
    buckScript = FindObjectOfType<ExcuvatorSandPart3>();
}

void stonecounter::OnTriggerEnter(Collider* other) {
    GameObject* stone = other ? other->gameObject() : nullptr;
    if (!stone || !stone->CompareTag(tags::stone)) return;
    GamanagerScript* gm = GMscript ? GMscript.get() : GamanagerScript::instance.get();
    // The shot plays only for a stone that arrives while the bucket is tipped out; the counting
    // below does not depend on this.
    if (buckScript && buckScript->transform()->localRotation().x < 0 && gm) {
        // Level values run one ahead of the coroutine names: 4 plays Lvl3, 5 Lvl4, 6 Lvl5 and 8
        // Lvl7.
        switch (gm->levelselected) {
            case 4:
                StartCoroutine(Mode2Lvl3jobAnim());
                break;
            case 5:
                StartCoroutine(Mode2Lvl4jobAnim());
                break;
            case 6:
                StartCoroutine(Mode2Lvl5jobAnim());
                break;
            case 8:
                StartCoroutine(Mode2Lvl7jobAnim());
                break;
            default:
                break;
        }
    }
    if (gm && gm->ls) {
        Show(gm->ls->manaualExvtrPickArrows);
        Hide(gm->ls->manaualExvtrDropArrows);
    }
    --countstones;
    stone->SetTag(tags::Untagged);
    if (Slider* s = stoncountslidr.get()) s->SetValue(s->value + 1);
    // Extra stones push the count below zero, and the text then stays at its last value. From 2,
    // the first stone shows 1, the second shows 0 and completes, and a third changes only the
    // slider.
    if (countstones >= 0) SetText(stonetxtshow, std::to_string(countstones));
    if (countstones > 0) return;
    if (!oncecomplete) {
        if (gm) gm->complete_call();
        Show(StoneFullObj);
        oncecomplete = true;
    }
}

// Looks up the static manager after each wait, so a manager that has gone skips the step. Lvl3's
// shot, for example, runs from 1 to 7.5 seconds after the stone lands.
Coroutine stonecounter::Shot(Ref<GameObject> GamanagerScript::*camera, float before, float hold) {
    co_await WaitForSeconds(before);
    if (GamanagerScript* gm = GamanagerScript::instance.get()) Show(gm->*camera);
    co_await WaitForSeconds(hold);
    if (GamanagerScript* gm = GamanagerScript::instance.get()) Hide(gm->*camera);
}

Coroutine stonecounter::Mode2Lvl3jobAnim() {
    return Shot(&GamanagerScript::mode2Lvl3_nextjobCamera, 1, 6.5f);
}
Coroutine stonecounter::Mode2Lvl4jobAnim() {
    return Shot(&GamanagerScript::mode2Lvl4_nextjobCamera, 1, 8);
}
Coroutine stonecounter::Mode2Lvl5jobAnim() {
    return Shot(&GamanagerScript::mode2Lvl5_nextjobCamera, 2, 5);
}
Coroutine stonecounter::Mode2Lvl7jobAnim() {
    return Shot(&GamanagerScript::mode2Lvl7_nextjobCamera, 1, 5);
}

}  // namespace game
