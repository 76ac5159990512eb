#pragma once
// A persistent event as scenes wire it: a list of (target component, method name, constant or
// dynamic argument) bindings plus code listeners. UI widgets expose their events as fields of this
// type so scene files can bind them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

struct EventBinding {
    Ref<Object> target;  ///< a component, or a GameObject for its own methods (SetActive)
    std::string method;
    Arg argument;          ///< constant argument given in the scene
    bool dynamic = false;  ///< pass the event's own value (a slider's value) instead
    /// Non-empty: the target is the single live instance of this class, looked up at each call
    /// (scripts of another loaded scene, or created at run time); `target` is then unused.
    std::string instanceOf;
    /// Shared by copies of the binding, so a missing instance is logged once, not every call.
    std::shared_ptr<bool> missingLogged;

    void SetInstanceTarget(std::string className) {
        instanceOf = std::move(className);
        missingLogged = std::make_shared<bool>(false);
    }
};

class Event {
public:
    std::vector<EventBinding> bindings;

    /// Calls every binding, then every listener. Unknown methods and destroyed targets are
    /// logged and skipped; an exception in one call does not stop the others.
    void Invoke(const Arg& value = {}) const;
    void AddListener(std::function<void(const Arg&)> fn) { listeners_.push_back(std::move(fn)); }
    void AddListener(std::function<void()> fn) {
        listeners_.push_back([f = std::move(fn)](const Arg&) { f(); });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return bindings.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void(const Arg&)>> listeners_;
};

}  // namespace engine
