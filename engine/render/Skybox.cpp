/*
 * Exposes the camera's own sky material to reflection as a field.
 */
#include "engine/render/Skybox.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Skybox) {
    CSIM_FIELD(material);
}

}  // namespace engine
