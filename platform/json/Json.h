#pragma once
/// The JSON document tree (nlohmann-json) with readers that never throw:
/// a missing member or a value of the wrong kind gives the caller's default.

#include "platform/storage/Expected.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

using JsonValue = nlohmann::json;

/// Parses `text` as JSON. On failure the message is one line:
/// "<sourceName>:<line>: <what>", `line` counted from 1. Documents nested
/// deeper than 256 levels are refused (copying such a tree would overflow the stack).
Expected<JsonValue> ParseJson(std::string_view text, std::string_view sourceName);

class Json
{
public:
    /// The member `key` of `object`, or null when `object` is not an object
    /// or has no such member. The pointer lives as long as `object`.
    static const JsonValue* Find(const JsonValue& object, std::string_view key);

    /// An integer member that fits in an int; otherwise `defaultValue`
    /// (floats, even integral ones, are not ints).
    static int GetInt(const JsonValue& object, std::string_view key, int defaultValue = 0);
    /// Any number member as a float; otherwise `defaultValue`.
    static float GetFloat(const JsonValue& object, std::string_view key, float defaultValue = 0.0f);
    /// Any number member as a double; otherwise `defaultValue`.
    static double GetDouble(const JsonValue& object, std::string_view key, double defaultValue = 0.0);
    /// A boolean member; otherwise `defaultValue` (0 and 1 are not booleans).
    static bool GetBool(const JsonValue& object, std::string_view key, bool defaultValue = false);
    /// A string member; otherwise `defaultValue`.
    static std::string GetString(const JsonValue& object, std::string_view key,
                                 std::string_view defaultValue = {});

    /// The same readers for a value itself (an array element, say).
    static int AsInt(const JsonValue& value, int defaultValue = 0);
    static float AsFloat(const JsonValue& value, float defaultValue = 0.0f);
    static double AsDouble(const JsonValue& value, double defaultValue = 0.0);
    static bool AsBool(const JsonValue& value, bool defaultValue = false);
    static std::string AsString(const JsonValue& value, std::string_view defaultValue = {});
};
