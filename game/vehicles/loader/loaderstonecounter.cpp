#include "game/vehicles/loader/loaderstonecounter.h"

#include "game/core/Keys.h"
#include "game/core/Tags.h"
#include "game/level/GamanagerScript.h"

namespace game {

using namespace engine;

bool loaderstonecounter::StoneFullTrench_1_bool = false;

CSIM_REFLECT(loaderstonecounter) {
    CSIM_FIELD(stonepanel);
    CSIM_FIELD(countstones);
    CSIM_FIELD(trenchCount);
    CSIM_FIELD(stonetxtshow);
    CSIM_FIELD(stoncountslidr);
    CSIM_FIELD(stonepanelshow);
    CSIM_FIELD(GMscript);
    CSIM_FIELD(StoneFullObj);
    CSIM_FIELD(Oncecomplete);
    CSIM_FIELD(firsttrench);
    CSIM_FIELD(StoneFullTrench_1);
    CSIM_FIELD(pickbool);
    CSIM_FIELD(dropbool);
    CSIM_METHOD(AssignObjects);
    CSIM_METHOD(StoneCHeck);
    CSIM_METHOD(CallingNextLvl);
}

namespace {
// House construction's second trench counts down only inside this band of its count.
constexpr int kSecondTrenchLow = 20, kSecondTrenchHigh = 30;
// The first trench reads full at this count.
constexpr int kFirstTrenchFull = 32;
// The loader level that, once its stones are in, goes straight on to the next level.
constexpr int kLoaderLevelGoingOn = 7;
}  // namespace

void loaderstonecounter::Start() {
    // A static outlives a scene reload, so without this reset a new run would begin with the first
    // trench marked full.
    StoneFullTrench_1_bool = false;
    Invoke(&loaderstonecounter::AssignObjects, 2);
    if (!GMscript) GMscript = FindObjectOfType<GamanagerScript>();
    if (stonepanelshow) {
        Show(stonepanel);
        SetText(stonetxtshow, std::to_string(countstones));
        // The slider's maximum is the starting count, so each stone fills one unit while the
        // number shown falls.
        if (Slider* s = stoncountslidr.get()) s->maxValue = static_cast<float>(countstones);
    } else {
        Hide(stonepanel);
    }
}

void loaderstonecounter::AssignObjects() {
    Hide(StoneFullTrench_1);
}

// Clearing the tag stops the same stone from being counted again when it re-enters the trigger.
void loaderstonecounter::Count(GameObject* stone, bool updateText) {
    countstones -= 1;
    stone->SetTag(tags::Untagged);
    if (Slider* s = stoncountslidr.get()) s->SetValue(s->value + 1);
    if (updateText) SetText(stonetxtshow, std::to_string(countstones));
}

void loaderstonecounter::Complete() {
    GamanagerScript* gm = GMscript.get();
    if (gm) {
        gm->complete_call();
        Show(gm->TaskCompletePanel);
        if (AudioSource* a = gm->Soundsuccess.get()) a->Play();
    }
    Show(StoneFullObj);
    Oncecomplete = true;
}

void loaderstonecounter::OnTriggerEnter(Collider* other) {
    GamanagerScript* gm = GMscript.get();
    if (!gm) return;
    GameObject* go = other->gameObject();
    levelData* level = gm->ls.get();

    // The steering loader plays the loader's jobs: its counters count too, or its levels could
    // never be finished. The loader's level 7 counts its stones like the others, so that it is
    // finished (and paid) by its work before it goes on to level 8.
    const bool loaderLevel = gm->Is(Mode::Loader) || gm->Is(Mode::SteerLoader);
    if (!gm->Is(Mode::HouseConstruction) && loaderLevel && go->CompareTag(tags::stone)) {
        if (level) {
            Show(level->loaderPickArrows);
            Hide(level->loaderDropArrows);
        }
        countstones -= 1;
        go->SetTag(tags::Untagged);
        if (Slider* s = stoncountslidr.get()) s->SetValue(s->value + 1);
        if (countstones >= 0) SetText(stonetxtshow, std::to_string(countstones));
        if (countstones <= 0 && !Oncecomplete) Complete();
    }

    if (gm->Is(Mode::HouseConstruction) && go->CompareTag(tags::newstones)) {
        if (trenchCount == 1) {
            if (countstones >= kSecondTrenchLow && countstones <= kSecondTrenchHigh) {
                Count(go, true);
            } else if (!Oncecomplete) {
                PlayerPrefs::SetInt(keys::ConstructionLoader, 2);
                gm->DialogueBoxActivate();
                Show(gm->TaskCompletePanel);
                if (AudioSource* a = gm->Soundsuccess.get()) a->Play();
                gm->complete_call();
                Show(StoneFullObj);
                Oncecomplete = true;
            }
        } else if (trenchCount == 0 && !firsttrench) {
            Count(go, false);
            if (countstones <= kFirstTrenchFull) {
                if (level) {
                    Show(level->loaderPickArrows);
                    Hide(level->loaderDropArrows);
                }
                firsttrench = true;
                Show(StoneFullTrench_1);
                PlayerPrefs::SetInt(keys::ConstructionLoader, 1);
                gm->DialogueBoxActivate();
            }
        }
    }

    // Level 7 goes on to level 8 by itself once its job is done, not on whatever drives in.
    if (gm->Is(Mode::Loader) && gm->levelselected == kLoaderLevelGoingOn && Oncecomplete &&
        !nextLevelCalled) {
        nextLevelCalled = true;
        StartCoroutine(&loaderstonecounter::CallingNextLvl);
    }
}

Coroutine loaderstonecounter::CallingNextLvl() {
    co_await WaitForSeconds(0.5f);
    co_await WaitForSeconds(3);
    const int level = GMscript ? GMscript->levelselected : kLoaderLevelGoingOn;
    PlayerPrefs::SetInt(keys::loaderlevelstart, level + 1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

}  // namespace game
