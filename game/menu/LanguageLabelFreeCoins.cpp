/*
 * Each time the label is enabled, its Text gets EnglishText and Eng_Font, or ArlFont when Eng_Font
 * is empty.
 */
#include "game/menu/LanguageLabelFreeCoins.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LanguageLabelFreeCoins) {
    CSIM_FIELD(EnglishText);
    CSIM_FIELD(Eng_Font);
    CSIM_FIELD(ArlFont);
}

void LanguageLabelFreeCoins::OnEnable() {
    if (Text* t = GetComponent<Text>()) {
        t->font = Eng_Font.empty() ? ArlFont : Eng_Font;
        t->text = EnglishText;
    }
}

}  // namespace game
