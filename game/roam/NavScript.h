#pragma once
#include <string>

#include "engine/Script.h"

namespace game {

/// On a map legend button or a map icon: points the navigator at the named scene object.
class NavScript : public engine::Behaviour {
    CSIM_CLASS(NavScript, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> obj;  ///< the navigation target

    /// The name is the text of the first child of the button's parent.
    void OnClick();
    /// The name is this object's own.
    void OnClickByIcon();

private:
    void NavigateTo(const std::string& name);
};

}  // namespace game
