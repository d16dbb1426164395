#pragma once
/// Recorded pointer input: a JSON list of {"t": seconds, "type": "down" |
/// "move" | "up", "x": ..., "y": ...} in reference-canvas units (1536 × 2048,
/// y up), played into the pointer queue as the run's real time passes.

#include "platform/device/PointerInput.h"
#include "platform/storage/Expected.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Size of the reference canvas the replay positions are given in.
constexpr float kReferenceCanvasWidth = 1536.0f;
constexpr float kReferenceCanvasHeight = 2048.0f;

struct ReplayEvent
{
    double t = 0.0; ///< seconds since the start of the run (real time)
    PointerEventType type = PointerEventType::Move;
    float x = 0.0f; ///< reference-canvas units, y up
    float y = 0.0f;
};

/// The events of a replay file, or one line naming the file, the event and the problem.
using ReplayFile = Expected<std::vector<ReplayEvent>>;

/// Largest replay file read, in bytes.
constexpr std::uintmax_t kMaxReplayBytes = 16u * 1024u * 1024u;

/// Reads and checks a replay file: a list of objects, each with a finite
/// "t" at or above 0 and not before the previous event, a "type" of "down",
/// "move" or "up", and finite "x" and "y".
ReplayFile LoadReplay(const std::filesystem::path& path);
/// The same checks on JSON text (`source` names it in messages).
ReplayFile ParseReplay(std::string_view json, std::string_view source);

/// Feeds replay events into a pointer queue as time passes.
class ReplayPlayer
{
public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events) : _events(std::move(events)) {}

    /// Pushes every event due by `now` (seconds since the start) into
    /// `queue`, mapping reference-canvas units to window pixels the way the
    /// default canvas scaler does (match width: one unit is width / 1536
    /// pixels on both axes, origin bottom-left). Returns the number pushed.
    int Feed(double now, int width, int height, PointerQueue& queue);
    /// True when every event has been pushed.
    bool done() const { return _next >= _events.size(); }

private:
    std::vector<ReplayEvent> _events;
    std::size_t _next = 0;
};
