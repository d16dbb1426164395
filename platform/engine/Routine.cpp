// Routines: the awaitables record their wait in the promise; the scheduler
// resumes each routine in the stage where its wait ends. Nested routines
// form a chain of promises (child -> parent) and are stepped from the top.

#include "platform/engine/Routine.h"

#include "platform/engine/internal/EngineState.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>
#include <string>

using namespace EngineInternal;

namespace
{
// Stamps the wait with the current frame and stage, which WaitOver later compares against. It
// leaves the predicate alone, so WaitWhile and WaitUntil store theirs after this call.
void Record(Routine::promise_type& p, RoutineWait wait, double deadline = 0.0)
{
    const TimeState& t = Clock();
    EngineState* state = CurrentState();
    const FrameStage stage = state ? state->stage : FrameStage::Idle;
    p.wait = wait;
    p.waitFrame = t.frameCount;
    // Tells WaitOver whether this frame's end-of-frame stage can still serve the wait. Begun in
    // the routine stage of frame 10, an end-of-frame wait ends in frame 10; begun in the
    // EndOfFrame stage of frame 10, it ends in frame 11.
    p.waitPastEndOfFrame = stage == FrameStage::EndOfFrame || stage == FrameStage::Destroy ||
                           stage == FrameStage::Idle;
    p.deadline = deadline;
}

// Goes through the scheduler when there is an engine state, so that its depth count covers this
// step and no sweep frees a frame that is still executing.
void ResumeStep(Routine::Handle h)
{
    if (EngineState* state = CurrentState())
        state->routines.Resume(h);
    else
        h.resume();
}
} // namespace

// ---- promise --------------------------------------------------------------

void Routine::promise_type::unhandled_exception() noexcept
{
    try
    {
        // Rethrowing the exception in flight is how its type is recovered. Once the handler
        // returns, the coroutine goes on to its final suspend, so the routine counts as done and
        // is removed like one that returned.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Error("routine ended by an exception");
    }
}

// The scheduler marks only the outermost promise, so a nested routine learns of a stop by walking
// up its parents.
bool Routine::promise_type::IsStopped() const noexcept
{
    for (const promise_type* p = this; p; p = p->parent)
        if (p->stopped)
            return true;
    return false;
}

// A routine destroyed while awaiting another takes that child with it, and the child's promise
// does the same for its own child, so destroying the top frame frees the whole chain.
Routine::promise_type::~promise_type()
{
    if (child)
        std::exchange(child, {}).destroy();
}

// ---- awaitables -----------------------------------------------------------

bool Routine::Awaiter::await_suspend(Handle caller) noexcept
{
    promise_type& p = caller.promise();
    // The wait and both links of the chain must be in place before the child's first step, because
    // that step may itself await, or stop the chain.
    Record(p, RoutineWait::Child);
    p.child = _child;
    _child.promise().parent = &p;
    ResumeStep(_child);
    // Staying suspended covers two cases: the child has reached a wait, or its first step stopped
    // the chain, in which case the caller must not run on and the sweep frees both frames.
    if (!p.child.done() || p.IsStopped())
        return true;
    std::exchange(p.child, {}).destroy();
    p.wait = RoutineWait::None;
    return false;
}

void WaitForFrame::await_suspend(Routine::Handle h) const noexcept { Record(h.promise(), RoutineWait::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept
{
    // A negative time counts as zero, which still waits for a later frame. At time 2.0, 0.5
    // seconds gives the deadline 2.5.
    Record(h.promise(), RoutineWait::ScaledSeconds, Clock().time + std::max(0.0f, _seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept
{
    Record(h.promise(), RoutineWait::RealSeconds, Clock().realtime + std::max(0.0f, _seconds));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept { Record(h.promise(), RoutineWait::EndOfFrame); }

void WaitWhile::await_suspend(Routine::Handle h) const noexcept
{
    Record(h.promise(), RoutineWait::While);
    h.promise().predicate = _predicate;
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept
{
    Record(h.promise(), RoutineWait::Until);
    h.promise().predicate = _predicate;
}

// ---- scheduler ------------------------------------------------------------

namespace
{
// Apart from an end-of-frame wait, a recorded wait needs a later frame, so a loop of zero-length
// waits advances once per frame instead of spinning within one.
bool WaitOver(const Routine::promise_type& p, FrameStage stage)
{
    const TimeState& t = Clock();
    const bool laterFrame = t.frameCount > p.waitFrame;
    switch (p.wait)
    {
    case RoutineWait::None:
        return true;
    case RoutineWait::NextFrame:
        return stage == FrameStage::Routines && laterFrame;
    case RoutineWait::ScaledSeconds:
        // The epsilon lets a clock that rounding left just short of the deadline pass in this
        // frame instead of the next.
        return stage == FrameStage::Routines && laterFrame && t.time + kDeadlineEpsilonSeconds >= p.deadline;
    case RoutineWait::RealSeconds:
        return stage == FrameStage::Routines && laterFrame && t.realtime + kDeadlineEpsilonSeconds >= p.deadline;
    case RoutineWait::EndOfFrame:
        return stage == FrameStage::EndOfFrame && (laterFrame || !p.waitPastEndOfFrame);
    case RoutineWait::While:
        // The predicate comes last, so it is called only in the routine stage of a later frame.
        return stage == FrameStage::Routines && laterFrame && !p.predicate();
    case RoutineWait::Until:
        return stage == FrameStage::Routines && laterFrame && p.predicate();
    // Advance handles this wait itself by stepping the child.
    case RoutineWait::Child:
        return false;
    }
    return false;
}
} // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine)
{
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    const std::uint64_t id = _nextId++;
    // The entry is stored before the first step so that a StopAll made inside that step finds this
    // routine too.
    _entries.push_back(std::make_unique<Entry>(Entry{id, owner, h}));
    Resume(h); // may free the frame when the routine ends at once
    return RoutineHandle{id};
}

// Steps can nest, as when a routine starts or awaits another. Only the outermost call sweeps,
// since a frame further up the call stack must not be destroyed while it is running.
void RoutineScheduler::Resume(Routine::Handle h)
{
    ++_depth;
    h.resume();
    if (h.done())
        _sweepPending = true;
    --_depth;
    if (_depth == 0 && _sweepPending)
        Sweep();
}

// Within a step this only marks the routine, so one that stops itself runs on to its next
// suspension and is destroyed once the outermost step returns.
void RoutineScheduler::Stop(const Component* owner, RoutineHandle handle)
{
    for (auto& e : _entries)
        if (e->id == handle.id && e->owner == owner)
        {
            e->handle.promise().stopped = true;
            _sweepPending = true;
        }
    if (_depth == 0)
        Sweep();
}

void RoutineScheduler::StopAll(const Component* owner)
{
    for (auto& e : _entries)
        if (e->owner == owner)
        {
            e->handle.promise().stopped = true;
            _sweepPending = true;
        }
    if (_depth == 0)
        Sweep();
}

bool RoutineScheduler::IsRunning(const Component* owner, RoutineHandle handle) const
{
    for (const auto& e : _entries)
        if (e->id == handle.id && e->owner == owner)
            return !e->handle.done() && !e->handle.promise().stopped;
    return false;
}

// Steps the innermost routine of the chain first and returns true when `h` has finished. A child
// that ends lets its parent resume in the same stage, without losing a frame.
bool RoutineScheduler::Advance(Routine::Handle h, FrameStage stage)
{
    Routine::promise_type& p = h.promise();
    if (p.IsStopped())
        return false;
    if (p.wait == RoutineWait::Child)
    {
        if (!p.child.done() && !Advance(p.child, stage))
            return false;
        // The child's step may have stopped the chain, and then the parent must not resume even if
        // the child finished.
        if (!p.child.done() || p.IsStopped())
            return false;
        std::exchange(p.child, {}).destroy();
        p.wait = RoutineWait::None;
    }
    else if (!WaitOver(p, stage))
        return false;
    // Cleared before resuming, because the resumed code records its next wait here and a later
    // reset would wipe it out.
    p.wait = RoutineWait::None;
    Resume(h);
    return h.done();
}

void RoutineScheduler::Step(FrameStage stage)
{
    // The raised depth holds back sweeping, so entries keep their indices during the loop and
    // finished frames stay readable.
    ++_depth;
    // Routines started during this step already ran their first step.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count && i < _entries.size(); ++i)
    {
        Routine::Handle h = _entries[i]->handle;
        if (h.done() || h.promise().stopped)
            continue;
        if (Advance(h, stage))
            _sweepPending = true;
    }
    --_depth;
    if (_depth == 0)
        Sweep();
}

void RoutineScheduler::Sweep()
{
    // Destroying a frame runs its locals' destructors, which may stop other
    // routines; keep going until nothing is left to remove.
    while (_depth == 0)
    {
        std::vector<Routine::Handle> dead;
        // Stable, so the surviving routines keep being stepped in the order they were started.
        auto keep = std::stable_partition(_entries.begin(), _entries.end(), [&](const auto& e) {
            return !e->handle.done() && !e->handle.promise().stopped;
        });
        for (auto it = keep; it != _entries.end(); ++it)
            dead.push_back((*it)->handle);
        // The entries leave the list before their frames are destroyed, so a destructor that calls
        // Stop or Start does not meet a dead handle.
        _entries.erase(keep, _entries.end());
        _sweepPending = false;
        if (dead.empty())
            return;
        // Keeps a Stop made by a destructor from sweeping recursively; it only marks, and the next
        // pass of the loop collects it.
        ++_depth;
        for (Routine::Handle h : dead)
            h.destroy();
        --_depth;
    }
}

void RoutineScheduler::StopEverything()
{
    for (auto& e : _entries)
        e->handle.promise().stopped = true;
    _sweepPending = true;
    if (_depth == 0)
        Sweep();
}

// ---- delayed calls ----------------------------------------------------------

void InvokeQueue::Add(Component* owner, std::string name, float delaySeconds)
{
    const double delay = delaySeconds > 0.0f ? delaySeconds : 0.0;
    _entries.push_back(Entry{_nextSeq++, owner, std::move(name), Clock().time + delay, Clock().frameCount});
}

void InvokeQueue::Cancel(const Component* owner, std::string_view name)
{
    std::erase_if(_entries, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void InvokeQueue::CancelAll(const Component* owner)
{
    std::erase_if(_entries, [&](const Entry& e) { return e.owner == owner; });
}

bool InvokeQueue::Has(const Component* owner, std::string_view name) const
{
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

bool InvokeQueue::HasAny(const Component* owner) const
{
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.owner == owner; });
}

void InvokeQueue::RunDue()
{
    const TimeState& t = Clock();
    const double now = t.time + kDeadlineEpsilonSeconds;
    std::vector<std::pair<double, std::uint64_t>> due;
    // The frame test keeps a call added in this frame, even with no delay, for a later one.
    for (const Entry& e : _entries)
        if (e.due <= now && e.frame < t.frameCount)
            due.emplace_back(e.due, e.seq);
    // Orders by due time, then by order of adding: (1.0, 7), (1.0, 3), (0.5, 9) run as 9, 3, 7.
    std::sort(due.begin(), due.end());
    for (const auto& [when, seq] : due)
    {
        (void)when;
        // An earlier call may have cancelled this one.
        auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.seq == seq; });
        if (it == _entries.end())
            continue;
        Component* owner = it->owner;
        const std::string name = std::move(it->name);
        // Removed before the call, so the invoked function can add the same name again, and
        // changes it makes to the queue cannot invalidate an entry in use.
        _entries.erase(it);
        LifecycleAccess::CallInvokable(*owner, name);
    }
}
