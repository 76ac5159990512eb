/*
 * Runs delayed calls and coroutines for behaviours, in passes made during the frame. Start runs a
 * coroutine at once to its first wait; await_suspend notes that wait in the promise, and the
 * Resume passes read it to decide whom to wake. Finishing a coroutine wakes those waiting for it.
 * Running code may itself add, stop or cancel entries, so ended ones are only flagged and are
 * erased when a pass closes.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

// Wake times are absolute: a 0.5 s wait begun at time 10 sets wakeAt to 10.5. yieldFrame lets
// ResumeTimed tell a wait begun in the current frame. Without a current clock both count from 0.
void detail::WaitAwaiter::await_suspend(Coroutine::Handle h) {
    auto& p = h.promise();
    const TimeState* t = Time::currentClock();
    p.wait = kind;
    p.yieldFrame = t ? t->frameCount : 0;
    p.until = until;
    p.child = child;
    if (kind == WaitKind::Seconds) p.wakeAt = (t ? t->time : 0) + seconds;
    if (kind == WaitKind::SecondsRealtime) p.wakeAt = (t ? t->realtimeSinceStartup : 0) + seconds;
}

Scheduler::~Scheduler() {
    for (auto& rec : coroutines_)
        if (rec->handle) rec->handle.destroy();
}

void Scheduler::AddInvoke(Behaviour* owner, std::string name, std::array<char, 16> key,
                          std::function<void()> fn, double delay, double repeat) {
    // A negative delay counts as 0, and a negative repeat marks a call that runs once. The frame
    // is kept so that even a delay of 0 waits for a later frame.
    invokes_.push_back(InvokeRec{owner, std::move(name), key, std::move(fn),
                                 time_.time + std::max(0.0, delay), repeat, nextSeq_++, time_.frameCount});
}

namespace {
bool Matches(std::string_view recName, const std::array<char, 16>& recKey, std::string_view name,
             const std::array<char, 16>* key) {
    // A key, when given, decides alone and the name is ignored; with neither, every call of the
    // owner matches.
    if (key) return recKey == *key;
    if (name.empty()) return true;
    return recName == name;
}
}  // namespace

void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name, const std::array<char, 16>* key) {
    // Only flags: erasing here would shift the indices RunDueInvokes holds when a running call
    // cancels.
    for (auto& r : invokes_)
        if (r.owner == owner && Matches(r.name, r.key, name, key)) r.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name,
                           const std::array<char, 16>* key) const {
    for (auto& r : invokes_)
        if (!r.cancelled && r.owner == owner && Matches(r.name, r.key, name, key)) return true;
    return false;
}

size_t Scheduler::pendingInvokes() const {
    return static_cast<size_t>(
        std::count_if(invokes_.begin(), invokes_.end(), [](auto& r) { return !r.cancelled; }));
}

void Scheduler::RunDueInvokes() {
    // Calls added while running wait for the next pass, so an Invoke(…, 0) inside a call cannot loop.
    const size_t count = invokes_.size();
    const double now = time_.time;
    std::vector<size_t> due;
    for (size_t i = 0; i < count; ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= now && invokes_[i].frame < time_.frameCount)
            due.push_back(i);
    // Earliest first; ties in the order they were scheduled.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (invokes_[a].due != invokes_[b].due) return invokes_[a].due < invokes_[b].due;
        return invokes_[a].seq < invokes_[b].seq;
    });
    for (size_t i : due) {
        if (invokes_[i].cancelled) continue;
        int guard = 0;
        do {
            std::function<void()> fn = invokes_[i].fn;  // the call may grow invokes_
            Behaviour* owner = invokes_[i].owner;
            // Flagged before the call, so a one-shot no longer counts as pending inside its own
            // function.
            if (invokes_[i].repeat < 0) invokes_[i].cancelled = true;
            const char* what = invokes_[i].name.empty() ? "Invoke" : invokes_[i].name.c_str();
            std::string label = what;
            host_.RunGuarded(owner, label.c_str(), fn);
            if (invokes_[i].cancelled) break;
            // Steps from the due time, not from now, so a late repeat catches up: due 12, repeat
            // 0.5 and now 13.2 run for 12, 12.5 and 13, leaving 13.5. The minimum step keeps a
            // repeat of 0 moving, and the guard allows 1000 runs a pass.
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-5);
        } while (invokes_[i].due <= now && ++guard < 1000);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& r) { return r.cancelled; }),
                   invokes_.end());
}

CoroutineHandle Scheduler::Start(Behaviour* owner, Coroutine routine, std::string name,
                                 std::array<char, 16> key) {
    auto rec = std::make_unique<CoRec>();
    rec->id = nextCoroutineId_++;
    rec->owner = owner;
    rec->name = std::move(name);
    rec->key = key;
    rec->handle = routine.release();
    // The record is on the heap, so this reference holds even when the routine starts others and
    // the vector grows.
    CoRec& r = *rec;
    coroutines_.push_back(std::move(rec));
    uint64_t id = r.id;
    Resume(r);  // runs to its first wait at once
    return CoroutineHandle{id};
}

Scheduler::CoRec* Scheduler::FindRec(uint64_t id) {
    for (auto& r : coroutines_)
        if (r->id == id && !r->finished) return r.get();
    return nullptr;
}

bool Scheduler::IsRunning(uint64_t id) const {
    for (auto& r : coroutines_)
        if (r->id == id && !r->finished) return true;
    return false;
}

size_t Scheduler::runningCoroutines() const {
    return static_cast<size_t>(
        std::count_if(coroutines_.begin(), coroutines_.end(), [](auto& r) { return !r->finished; }));
}

void Scheduler::Resume(CoRec& rec) {
    if (rec.finished || rec.running) return;
    rec.running = true;
    rec.handle.promise().wait = WaitKind::None;
    rec.handle.resume();
    rec.running = false;
    auto& p = rec.handle.promise();
    // The final suspend keeps the promise alive, so the error can still be read here, before
    // Finish destroys the frame.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            host_.ReportError(rec.owner, rec.name.empty() ? "coroutine" : rec.name.c_str(), e.what());
        }
        Finish(rec);
        return;
    }
    // A routine stopped while running goes on to its next suspension and ends here.
    if (rec.handle.done() || rec.stopRequested) {
        Finish(rec);
        return;
    }
    if (p.wait == WaitKind::Child) {
        CoRec* child = FindRec(p.child);
        if (!child) {
            // Already finished (or never started): carry on at once.
            Resume(rec);
            return;
        }
        child->waiters.push_back(rec.id);
    }
}

// Stopping ends here too, so waiters resume just as if the coroutine had completed. `finished` is
// set before the frame is destroyed, so a stop requested by a local's destructor does nothing. The
// record stays listed until Compact.
void Scheduler::Finish(CoRec& rec) {
    if (rec.finished) return;
    rec.finished = true;
    if (rec.handle) rec.handle.destroy();
    rec.handle = {};
    auto waiters = std::move(rec.waiters);
    for (uint64_t w : waiters)
        if (CoRec* parent = FindRec(w); parent && parent->handle.promise().wait == WaitKind::Child)
            Resume(*parent);
}

void Scheduler::RequestStop(CoRec& rec) {
    if (rec.finished) return;
    if (rec.running)
        rec.stopRequested = true;  // its frame is on the stack; destroy it when it suspends
    else
        Finish(rec);
}

void Scheduler::Stop(const Behaviour* owner, uint64_t id) {
    // Indexed, as Finish can resume a waiter that starts a coroutine and reallocates the vector.
    // An id held by another owner is left alone.
    for (size_t i = 0; i < coroutines_.size(); ++i)
        if (coroutines_[i]->id == id && coroutines_[i]->owner == owner) RequestStop(*coroutines_[i]);
}

void Scheduler::StopByName(const Behaviour* owner, std::string_view name) {
    for (size_t i = 0; i < coroutines_.size(); ++i)
        if (coroutines_[i]->owner == owner && coroutines_[i]->name == name) RequestStop(*coroutines_[i]);
}

void Scheduler::StopByKey(const Behaviour* owner, const std::array<char, 16>& key) {
    for (size_t i = 0; i < coroutines_.size(); ++i)
        if (coroutines_[i]->owner == owner && coroutines_[i]->key == key) RequestStop(*coroutines_[i]);
}

void Scheduler::StopAll(const Behaviour* owner) {
    for (size_t i = 0; i < coroutines_.size(); ++i)
        if (coroutines_[i]->owner == owner) RequestStop(*coroutines_[i]);
}

void Scheduler::ForgetOwner(const Behaviour* owner) {
    // Stopping comes first, so calls added while the coroutines end are cancelled below as well.
    StopAll(owner);
    for (auto& r : invokes_)
        if (r.owner == owner) r.cancelled = true;
}

template <class Pred>
void Scheduler::ResumeWhere(Pred pred) {
    // Counts nested walks: erasing waits for the outermost, since it would shift the indices still
    // in use. The size is read each turn, so coroutines started during the walk are offered to
    // `pred` too.
    ++walking_;
    for (size_t i = 0; i < coroutines_.size(); ++i) {
        CoRec& rec = *coroutines_[i];
        if (rec.finished || rec.running) continue;
        auto& p = rec.handle.promise();
        if (pred(p)) Resume(rec);
    }
    --walking_;
    if (walking_ == 0) Compact();
}

void Scheduler::ResumeTimed() {
    const int64_t frame = time_.frameCount;
    ResumeWhere([&](Coroutine::promise_type& p) {
        // A wait begun in this frame is left for a later one, so a loop of NextFrame or 0 s waits
        // takes one step a frame.
        if (p.yieldFrame >= frame) return false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                return true;
            case WaitKind::Seconds:
                return time_.time >= p.wakeAt;
            case WaitKind::SecondsRealtime:
                return time_.realtimeSinceStartup >= p.wakeAt;
            case WaitKind::Until:
                return p.until && p.until();
            default:
                return false;
        }
    });
}

void Scheduler::ResumeFixed() {
    // No yieldFrame test: a wait begun this frame can end this frame. A coroutine that waits again
    // when resumed is already behind the index, so the walk does not loop on it.
    ResumeWhere([](Coroutine::promise_type& p) { return p.wait == WaitKind::FixedUpdate; });
}

void Scheduler::ResumeEndOfFrame() {
    ResumeWhere([](Coroutine::promise_type& p) { return p.wait == WaitKind::EndOfFrame; });
}

void Scheduler::Compact() {
    coroutines_.erase(
        std::remove_if(coroutines_.begin(), coroutines_.end(), [](auto& r) { return r->finished; }),
        coroutines_.end());
}

}  // namespace engine
