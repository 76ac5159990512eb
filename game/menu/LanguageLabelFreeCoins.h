#pragma once
#include <string>

#include "engine/Script.h"

namespace game {

/// A free-coins label in English, with its font.
class LanguageLabelFreeCoins : public engine::Behaviour {
    CSIM_CLASS(LanguageLabelFreeCoins, engine::Behaviour)
public:
    std::string EnglishText;
    std::string Eng_Font, ArlFont;

    void OnEnable() override;
};

}  // namespace game
