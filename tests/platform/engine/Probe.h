#pragma once
// A component that writes every lifecycle moment it receives into a journal
// ("Name.Moment"), with optional actions run at a given moment.

#include "platform/engine/EngineCore.h"

#include <functional>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class Probe : public ComponentOf<Probe>
{
public:
    explicit Probe(Journal* journalOut = nullptr) : journal(journalOut) {}

    Journal* journal;
    std::function<void(Probe&)> onAwake;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* moment, const std::function<void(Probe&)>& action = {})
    {
        if (journal)
            journal->push_back(name() + "." + moment);
        if (action)
            action(*this);
    }
};

/// The journal lines that mention `moment` (e.g. ".Update"), in order.
inline Journal Only(const Journal& journal, const std::string& moment)
{
    Journal out;
    for (const auto& line : journal)
        if (line.find(moment) != std::string::npos)
            out.push_back(line);
    return out;
}
