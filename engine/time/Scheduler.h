#pragma once
// Delayed and repeated calls by name or member, and the coroutines of a world.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Coroutine.h"
#include "engine/time/Time.h"

namespace engine {

class Behaviour;

/// What a scheduler asks of the world it runs in: to run an owner's call so that what it throws is
/// caught and reported, and to report what a coroutine threw.
class SchedulerHost {
public:
    virtual void RunGuarded(Behaviour* owner, const char* what, const std::function<void()>& fn) = 0;
    virtual void ReportError(Behaviour* owner, const char* what, const char* message) = 0;

protected:
    ~SchedulerHost() = default;
};

class Scheduler {
public:
    Scheduler(TimeState& time, SchedulerHost& host) : time_(time), host_(host) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;

    void AddInvoke(Behaviour* owner, std::string name, std::array<char, 16> key, std::function<void()> fn,
                   double delay, double repeat);
    /// An empty name and key cancels every call of the owner.
    void CancelInvoke(const Behaviour* owner, std::string_view name, const std::array<char, 16>* key);
    bool IsInvoking(const Behaviour* owner, std::string_view name, const std::array<char, 16>* key) const;
    size_t pendingInvokes() const;

    /// `key` identifies the member function that made the routine (all zero when unknown).
    CoroutineHandle Start(Behaviour* owner, Coroutine routine, std::string name,
                          std::array<char, 16> key = {});
    void Stop(const Behaviour* owner, uint64_t id);
    void StopByName(const Behaviour* owner, std::string_view name);
    void StopByKey(const Behaviour* owner, const std::array<char, 16>& key);
    void StopAll(const Behaviour* owner);
    bool IsRunning(uint64_t id) const;
    size_t runningCoroutines() const;

    /// Frame phase 6.
    void RunDueInvokes();
    void ResumeTimed();
    /// After each fixed step.
    void ResumeFixed();
    /// Frame phase 8.
    void ResumeEndOfFrame();
    /// Drops every call and coroutine of a behaviour that is being destroyed.
    void ForgetOwner(const Behaviour* owner);

private:
    struct InvokeRec {
        Behaviour* owner;
        std::string name;
        std::array<char, 16> key;
        std::function<void()> fn;
        double due;
        double repeat;
        uint64_t seq;
        int64_t frame;  ///< frame that scheduled it: a call never runs in that frame
        bool cancelled = false;
    };
    struct CoRec {
        uint64_t id;
        Behaviour* owner;
        std::string name;
        std::array<char, 16> key;
        Coroutine::Handle handle;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
        std::vector<uint64_t> waiters;
    };
    void Resume(CoRec& rec);
    void Finish(CoRec& rec);
    void RequestStop(CoRec& rec);
    CoRec* FindRec(uint64_t id);
    void Compact();
    template <class Pred>
    void ResumeWhere(Pred pred);

    TimeState& time_;
    SchedulerHost& host_;
    std::vector<InvokeRec> invokes_;
    std::vector<std::unique_ptr<CoRec>> coroutines_;
    uint64_t nextSeq_ = 1;
    uint64_t nextCoroutineId_ = 1;
    int walking_ = 0;
};

}  // namespace engine
