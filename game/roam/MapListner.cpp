/*
 * Toggles the map between full screen and the small navigator, and fills the legend entry by
 * entry. The parity of click is the state: even means the next tap opens the full map, odd means
 * it closes it, so both OnMapClick and cross add one.
 */
#include "game/roam/MapListner.h"

#include "game/core/Keys.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(MapListner) {
    CSIM_FIELD(map);
    CSIM_FIELD(click);
    CSIM_FIELD(count);
    CSIM_FIELD(refer);
    CSIM_FIELD(panel);
    CSIM_FIELD(closeBut);
    CSIM_FIELD(RoamTut3);
    CSIM_FIELD(RoamTut4);
    CSIM_FIELD(RoamCanv);
    CSIM_METHOD(OnMapClick);
    CSIM_METHOD(cross);
}

namespace {
constexpr float kFullMapZoom = 0.5f;
constexpr int kTutorialCanvasOrder = 3;
}  // namespace

void MapListner::Start() {
    if (!map) map = FindObjectOfType<MapNavigator>();
}

void MapListner::OnMapClick() {
    if (!map) map = FindObjectOfType<MapNavigator>();  // the world's map comes with the world scene
    if (click % 2 == 0) {
        if (map) map->ShowFullScreen(kFullMapZoom);
        Show(panel);
        Show(closeBut);
    } else {
        if (map) map->ShowNavigator();
        Hide(panel);
        Hide(closeBut);
    }
    ++click;
    // The first tap during the tutorial moves it on; storing 2 keeps later taps from repeating
    // this.
    if (PlayerPrefs::GetInt(k::FirstTimePlaying) == 1) {
        Hide(RoamTut3);
        Show(RoamTut4);
        if (Canvas* c = RoamCanv ? RoamCanv->GetComponent<Canvas>() : nullptr)
            c->sortingOrder = kTutorialCanvasOrder;
        PlayerPrefs::SetInt(k::FirstTimePlaying, 2);
    }
}

// Closes an open map: click goes from 1 to 2, so the next tap opens it again.
void MapListner::cross() {
    if (map) map->ShowNavigator();
    Hide(panel);
    Hide(closeBut);
    ++click;
}

// Calls past the end of refer are ignored; an empty slot still uses up a count.
void MapListner::IconLables(Sprite* icon, const std::string& name) {
    if (count >= static_cast<int>(refer.size())) return;
    if (GameObject* entry = refer[static_cast<size_t>(count)].get()) {
        // The search can return the entry's own Image, which is not the icon; the first child is
        // tried then.
        if (Image* img = entry->GetComponentInChildren<Image>(true); img && img->gameObject() != entry)
            img->sprite = icon;
        else if (Transform* t = entry->transform(); t->childCount() > 0)
            if (Image* child = t->GetChild(0)->gameObject()->GetComponent<Image>()) child->sprite = icon;
        if (Text* text = entry->GetComponentInChildren<Text>(true)) text->text = name;
    }
    ++count;
}

}  // namespace game
