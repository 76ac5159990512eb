/*
 * Lists the light's fields for reflection; Light has no other code outside its header.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Light) {
    CSIM_FIELD(type);
    CSIM_FIELD(color);
    CSIM_FIELD(intensity);
    CSIM_FIELD(range);
    CSIM_FIELD(spotAngle);
    CSIM_FIELD(shadows);
    CSIM_FIELD(shadowStrength);
}

}  // namespace engine
