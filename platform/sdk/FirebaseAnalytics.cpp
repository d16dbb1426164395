/*
 * Turns each analytics call into one JSON line at the end of a local file. The public calls differ
 * in the kind, name and params they hand to Append, which ensures the folder, stamps the time,
 * rotates a full file and writes. A failure ends in a warning at most, never in an error for the
 * caller. The size override and the warning flag are shared by the whole process without a lock.
 */
#include "platform/sdk/FirebaseAnalytics.h"

#include "platform/engine/util/Clock.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace Sdk
{
namespace
{
// 0 stands for no override, so MaxFileBytes falls back to the constant.
std::uintmax_t g_maxFileBytes = 0;
bool g_warned = false;

std::uintmax_t MaxFileBytes()
{
    return g_maxFileBytes ? g_maxFileBytes : FirebaseAnalytics::kMaxFileBytes;
}

std::string UtcTimestamp()
{
    // "YYYY-MM-DD HH:MM:SS" → ISO 8601 with the UTC designator.
    std::string text = Clock::Current().UtcNow().ToDateTimeText();
    if (text.size() > 10 && text[10] == ' ')
        text[10] = 'T';
    return text + "Z";
}

void WarnOnce(const std::string& message)
{
    if (g_warned)
        return;
    g_warned = true;
    Log::Warning("Analytics: " + message + "; analytics are not kept this run");
}

void Append(std::string_view kind, std::string_view name, JsonValue params)
{
    const Expected<std::filesystem::path> folder = DataFolder::Ensure();
    if (!folder)
        return WarnOnce(folder.Error());
    // Ordered, so each line reads time, kind, name, params.
    const nlohmann::ordered_json line = {{"time", UtcTimestamp()}, {"kind", kind}, {"name", name}, {"params", nlohmann::ordered_json(std::move(params))}};
    // Replaces invalid UTF-8 instead of throwing: names come from the game and links from outside.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::filesystem::path path = FirebaseAnalytics::FilePath();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // An empty file is not rotated, so a single line above the limit is still written. With the
    // limit of 1048576, a file of 1048500 bytes and a line of 100 rotate first; a sum equal to the
    // limit still fits.
    if (!ec && size > 0 && size + text.size() > MaxFileBytes())
    {
        std::filesystem::rename(path, path.parent_path() / FirebaseAnalytics::kOlderFileName, ec);
        if (ec)
            return WarnOnce("cannot rotate " + path.string() + ": " + ec.message());
    }
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    // Flushed before the test, since a write error may show only when the buffer goes out.
    out.flush();
    if (!out)
        WarnOnce("cannot write " + path.string());
}
} // namespace

AnalyticsParameter::AnalyticsParameter(std::string parameterName, float number) : name(std::move(parameterName))
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    // Plain widening is the fallback if the conversion to text fails; normally the shortest digits
    // are parsed back as a double.
    double shortest = static_cast<double>(number);
    if (ec == std::errc{})
        std::from_chars(buffer, end, shortest);
    value = shortest;
}

void FirebaseAnalytics::LogEvent(std::string_view name)
{
    Append("event", name, JsonValue::object());
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters)
{
    JsonValue params = JsonValue::object();
    // The JSON type follows the variant's type, and a repeated name overwrites the earlier value.
    for (const AnalyticsParameter& parameter : parameters)
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    Append("event", name, std::move(params));
}

void FirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value)
{
    Append("user_property", name, JsonValue{{"value", value}});
}

void FirebaseAnalytics::SetUserId(std::string_view userId)
{
    Append("user_id", userId, JsonValue::object());
}

void FirebaseAnalytics::SetCurrentScreen(std::string_view screenName, std::string_view screenClass)
{
    Append("screen", screenName, JsonValue{{"screen_class", screenClass}});
}

std::filesystem::path FirebaseAnalytics::FilePath()
{
    return DataFolder::Path() / kFileName;
}

void FirebaseAnalytics::SetMaxFileBytesForTesting(std::uintmax_t bytes)
{
    g_maxFileBytes = bytes;
}

} // namespace Sdk
