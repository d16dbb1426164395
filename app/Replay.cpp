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
    ReplayFile result;
    const std::string name(source);
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded())
    {
        result.error = name + ": not valid JSON";
        return result;
    }
    if (!document.is_array())
    {
        result.error = name + ": expected a list of pointer events";
        return result;
    }
    double previous = 0.0;
    for (std::size_t i = 0; i < document.size(); ++i)
    {
        const nlohmann::json& item = document[i];
        const std::string where = name + ": event " + std::to_string(i) + ": ";
        if (!item.is_object())
        {
            result.error = where + "expected an object";
            return result;
        }
        ReplayEvent event;
        double x = 0.0;
        double y = 0.0;
        if (!item.contains("t") || !FiniteNumber(item["t"], event.t) || event.t < 0.0)
        {
            result.error = where + "\"t\" must be a number of seconds at or above 0";
            return result;
        }
        if (event.t < previous)
        {
            result.error = where + "\"t\" is earlier than the event before it";
            return result;
        }
        previous = event.t;
        const auto type = item.find("type");
        const std::string typeName = (type != item.end() && type->is_string()) ? type->get<std::string>() : std::string();
        if (typeName == "down")
            event.type = PointerEventType::Down;
        else if (typeName == "move")
            event.type = PointerEventType::Move;
        else if (typeName == "up")
            event.type = PointerEventType::Up;
        else
        {
            result.error = where + "\"type\" must be \"down\", \"move\" or \"up\"";
            return result;
        }
        if (!item.contains("x") || !item.contains("y") || !FiniteNumber(item["x"], x) || !FiniteNumber(item["y"], y)
            || std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate)
        {
            result.error = where + "\"x\" and \"y\" must be numbers";
            return result;
        }
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
        result.events.push_back(event);
    }
    return result;
}

ReplayFile LoadReplay(const std::filesystem::path& path)
{
    ReplayFile result;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        result.error = path.string() + ": cannot read the replay file";
        return result;
    }
    if (size > kMaxReplayBytes)
    {
        result.error = path.string() + ": replay file larger than 16 MiB";
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file)
    {
        result.error = path.string() + ": cannot read the replay file";
        return result;
    }
    return ParseReplay(text.str(), path.string());
}

int ReplayPlayer::Feed(double now, int width, int height, PointerQueue& queue)
{
    (void)height; // matching the width, the height does not change the scale
    const float scale = static_cast<float>(width) / kReferenceCanvasWidth;
    int pushed = 0;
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
