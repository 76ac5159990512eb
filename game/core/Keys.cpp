/*
 * Joins prefix and number without separator or padding: "Mission" and 3 give "Mission3".
 */
#include "game/core/Keys.h"

namespace game::keys {

std::string Numbered(std::string_view prefix, int n) {
    return std::string(prefix) + std::to_string(n);
}

}  // namespace game::keys
