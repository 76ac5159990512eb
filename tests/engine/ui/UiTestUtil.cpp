/*
 * Registers the probe's counter and bindable methods for reflection by name.
 */
#include "UiTestUtil.h"

namespace engine::uitest {

CSIM_REFLECT(UiTestProbe) {
    CSIM_FIELD(hits);
    CSIM_METHOD(Hit);
    CSIM_METHOD(Value);
    CSIM_METHOD(Down);
    CSIM_METHOD(Up);
}

}  // namespace engine::uitest
