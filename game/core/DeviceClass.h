#pragma once
// Device classes by memory size: lower classes get lighter scenery, smaller stone packs and, for
// class 1, no adverts.

namespace game {

struct DeviceClass {
    int qualitySetting;  ///< stored under "QuailitySetting", 1..5
    int qualityLevel;    ///< index into the build's quality presets
    int targetFrameRate;
};

/// Bounds are inclusive as written: up to 1050 MB is class 1, 1051..2100 class 2, 2101..3150
/// class 3, 3151..6200 class 4, 6201 and more class 5.
DeviceClass DeviceClassForMemory(int memoryMB);

}  // namespace game
