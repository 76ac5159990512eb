/*
 * Runs a count-up on a label: OnEnable reads the number shown and starts Counting, DelayDisable
 * disables the script after 2 s, and OnDisable then stops the count and writes the stored coin
 * total.
 */
#include "game/menu/CoinAddingAnimMenu.h"

#include <charconv>

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(CoinAddingAnimMenu) {
    CSIM_FIELD(txt);
    CSIM_FIELD(Score);
    CSIM_FIELD(CoindAddingSoundd);
    CSIM_METHOD(Counting);
    CSIM_METHOD(DelayDisable);
}

void CoinAddingAnimMenu::OnEnable() {
    if (!txt) txt = GetComponent<Text>();
    Show(CoindAddingSoundd);
    const std::string shown = txt ? txt->text : std::string();
    // from_chars leaves Score unchanged when the text does not start with a number, so this zero
    // is then the starting point. A label of 250 counts on from 251.
    Score = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), Score);
    SetText(txt, "");
    StartCoroutine(&CoinAddingAnimMenu::Counting);
    Invoke(&CoinAddingAnimMenu::DelayDisable, 2.0f);
}

Coroutine CoinAddingAnimMenu::Counting() {
    // The loop has no end of its own and runs until OnDisable stops it.
    for (;;) {
        ++Score;
        SetText(txt, std::to_string(Score));
        co_await WaitForSeconds(0.01f);
    }
}

void CoinAddingAnimMenu::DelayDisable() {
    Hide(CoindAddingSoundd);
    // Disabling the script is what triggers OnDisable and so ends the count.
    SetEnabled(false);
}

void CoinAddingAnimMenu::OnDisable() {
    Hide(CoindAddingSoundd);
    // Settles on the balance the player has.
    SetText(txt, std::to_string(PlayerPrefs::GetInt(keys::totalcoins)));
    StopCoroutine(&CoinAddingAnimMenu::Counting);
}

}  // namespace game
