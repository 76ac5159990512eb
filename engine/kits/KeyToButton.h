#pragma once
// Lets a key work an on-screen control: while the key is held, the control on the same object is
// pressed (its press-and-hold handlers see a pointer down); releasing the key releases it and
// clicks it, as a tap would.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/EventData.h"

namespace engine {

class KeyToButton : public Behaviour {
    CSIM_CLASS(KeyToButton, Behaviour)
public:
    /// Key name as Input knows it ("Space", "e", "LeftArrow"...).
    std::string key;
    /// Pointer id used for the synthetic press, apart from mouse (-1..-3) and touches (0...).
    static constexpr int kPointerId = -100;

    bool pressed() const { return *pressed_; }
    /// Presses and releases by code, as the key does.
    void Press();
    void Release(bool click = true);

    void Update() override;

protected:
    void OnDisable() override;

private:
    PointerEventData MakeEvent() const;

    Transient<bool> pressed_;
};

}  // namespace engine
