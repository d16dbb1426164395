/*
 * Turns JSON text into a time-ordered list of pointer events and plays that list into a queue as
 * time passes. LoadReplay limits the size and reads the bytes, ParseReplay checks the events and
 * gives up at the first bad one, and ReplayPlayer::Feed walks the result with a cursor that only
 * moves forward. Feed stops at the first event not yet due, so it depends on the time order that
 * ParseReplay enforces.
 */
#include "app/Replay.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
// Positions further than this from the canvas are not pointer input.
constexpr double kMaxCoordinate = 1.0e6;

bool FiniteNumber(const nlohmann::json& value, double& out)
{
    if (!value.is_number())
        return false;
    out = value.get<double>();
    return std::isfinite(out);
}
} // namespace

ReplayFile ParseReplay(std::string_view json, std::string_view source)
{
    std::vector<ReplayEvent> events;
    const std::string name(source);
    // The last argument turns exceptions off: bad syntax comes back as a discarded value instead.
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded())
    {
        return ReplayFile::Failure(name + ": not valid JSON");
    }
    if (!document.is_array())
    {
        return ReplayFile::Failure(name + ": expected a list of pointer events");
    }
    double previous = 0.0;
    for (std::size_t i = 0; i < document.size(); ++i)
    {
        const nlohmann::json& item = document[i];
        const std::string where = name + ": event " + std::to_string(i) + ": ";
        if (!item.is_object())
        {
            return ReplayFile::Failure(where + "expected an object");
        }
        ReplayEvent event;
        double x = 0.0;
        double y = 0.0;
        // The contains test must come first, since operator[] on a const object may not be used
        // with a missing key.
        if (!item.contains("t") || !FiniteNumber(item["t"], event.t) || event.t < 0.0)
        {
            return ReplayFile::Failure(where + "\"t\" must be a number of seconds at or above 0");
        }
        // Equal times are allowed: 0.5 after 0.5 passes, 0.4 after 0.5 fails.
        if (event.t < previous)
        {
            return ReplayFile::Failure(where + "\"t\" is earlier than the event before it");
        }
        previous = event.t;
        const auto type = item.find("type");
        // A missing or non-text type becomes an empty string and so ends in the same error as an
        // unknown word; get would throw on a number.
        const std::string typeName = (type != item.end() && type->is_string()) ? type->get<std::string>() : std::string();
        if (typeName == "down")
            event.type = PointerEventType::Down;
        else if (typeName == "move")
            event.type = PointerEventType::Move;
        else if (typeName == "up")
            event.type = PointerEventType::Up;
        else
        {
            return ReplayFile::Failure(where + "\"type\" must be \"down\", \"move\" or \"up\"");
        }
        // The range is checked on the doubles, before they are narrowed to float.
        if (!item.contains("x") || !item.contains("y") || !FiniteNumber(item["x"], x) || !FiniteNumber(item["y"], y)
            || std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        {
            return ReplayFile::Failure(where + "\"x\" and \"y\" must be numbers");
        }
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
        events.push_back(event);
    }
    return events;
}

ReplayFile LoadReplay(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        return ReplayFile::Failure(path.string() + ": cannot read the replay file");
    }
    if (size > kMaxReplayBytes)
    {
        return ReplayFile::Failure(path.string() + ": replay file larger than 16 MiB");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // A failed open is caught here as well. An empty file sets the fail bit on `text`, not on
    // `file`, so it goes on to ParseReplay and is reported as invalid JSON.
    if (!file)
    {
        return ReplayFile::Failure(path.string() + ": cannot read the replay file");
    }
    return ParseReplay(text.str(), path.string());
}

int ReplayPlayer::Feed(double now, int width, int height, PointerQueue& queue)
{
    (void)height; // matching the width, the height does not change the scale
    const float scale = static_cast<float>(width) / kReferenceCanvasWidth;
    int pushed = 0;
    // An event exactly at `now` is due, and a late frame catches up in order: with events at 0.1,
    // 0.2 and 0.5, a call at 0.3 pushes two.
    while (_next < _events.size() && _events[_next].t <= now)
    {
        const ReplayEvent& e = _events[_next++];
        PointerEvent pointer;
        pointer.type = e.type;
        pointer.button = PointerButton::Primary;
        pointer.x = e.x * scale;
        pointer.y = e.y * scale;
        pointer.timestamp = e.t;
        queue.Push(pointer);
        ++pushed;
    }
    return pushed;
}
