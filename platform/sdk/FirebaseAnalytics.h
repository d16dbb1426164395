#pragma once
/// Analytics kept on this machine: every event, screen, user property and
/// user id is appended as one JSON object per line to "analytics.jsonl" in
/// the data folder:
///
///     {"time":"2026-01-05T09:00:00Z","kind":"event","name":"level_started","params":{"level_num":3}}
///
/// `kind` is "event", "screen" (params: "screen_class"), "user_property"
/// (params: "value") or "user_id" (name: the id). Parameters keep their
/// types (string, integer, floating point). When a line would take the file
/// past kMaxFileBytes the file becomes "analytics.1.jsonl" (replacing the
/// older one) and a new file is started. Nothing is sent anywhere.
/// Main thread only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Sdk
{

/// One event parameter with its type.
struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    AnalyticsParameter(std::string parameterName, std::string text) : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, int number) : name(std::move(parameterName)), value(std::int64_t{number}) {}
    /// Kept as the shortest decimal that reads back as the same float
    /// (0.1f is written 0.1, not 0.10000000149011612).
    AnalyticsParameter(std::string parameterName, float number);
};

class FirebaseAnalytics
{
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.1.jsonl";
    /// Size bound of the current file, in bytes (one older file is kept too).
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserId(std::string_view userId);
    static void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);

    /// The current file in the data folder.
    static std::filesystem::path FilePath();
    /// Replaces kMaxFileBytes (tests; 0 restores it).
    static void SetMaxFileBytesForTesting(std::uintmax_t bytes);
};

} // namespace Sdk
