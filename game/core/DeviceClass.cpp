/*
 * Returns the first row whose upper bound covers the memory size, so 2100 MB gives class 2 and
 * 2101 MB class 3.
 */
#include "game/core/DeviceClass.h"

namespace game {

DeviceClass DeviceClassForMemory(int memoryMB) {
    if (memoryMB <= 1050) return {1, 0, 30};
    if (memoryMB <= 2100) return {2, 0, 30};
    if (memoryMB <= 3150) return {3, 1, 30};
    if (memoryMB <= 6200) return {4, 2, 30};
    return {5, 4, 60};
}

}  // namespace game
