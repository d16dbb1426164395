/*
 * Parses JSON text into a tree and reads single values out of it with a fallback. ParseJson feeds
 * the library's event parser into DepthLimitedBuilder and turns a depth stop or a library
 * exception into a failure that names the source and a line. Each Get reader looks its member up
 * with Find and hands it to the matching As reader, so the rules on which kinds are accepted live
 * in the As readers alone.
 */
#include "platform/json/Json.h"

#include "platform/json/internal/DepthLimitedBuilder.h"

#include <cmath>
#include <limits>

namespace
{
/// The line (from 1) of byte `offset` in `text`.
std::size_t LineOf(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

/// The offset of the bracket that opens one level more than `maxDepth`
/// (strings skipped), for the line of a too-deep error.
std::size_t OffsetBeyondDepth(std::string_view text, std::size_t maxDepth)
{
    // The builder reports that the bound was passed but not where, so the text is scanned again.
    // With a bound of 2, "[[[" gives offset 2.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make brackets inside it count as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return i;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return text.size();
}

/// The message of a parse error without the library's "[json.exception...]"
/// tag and position, which the caller states in its own form.
std::string Describe(const nlohmann::json::parse_error& error)
{
    std::string what = error.what();
    if (const std::size_t colon = what.find(": "); what.rfind("[json.exception", 0) == 0
                                                   && colon != std::string::npos)
        what.erase(0, colon + 2);
    // Line breaks become spaces to keep the promise of a one-line message.
    for (char& c : what)
        if (c == '\n' || c == '\r')
            c = ' ';
    return what;
}
} // namespace

Expected<JsonValue> ParseJson(std::string_view text, std::string_view sourceName)
{
    try
    {
        // The builder fills this tree by reference, so the tree is declared first and outlives it.
        // The last argument of sax_parse makes leftover text after the document an error.
        JsonValue tree;
        JsonInternal::DepthLimitedBuilder builder(tree);
        // Syntax errors throw from the builder; a false return is the depth bound.
        if (!JsonValue::sax_parse(text.begin(), text.end(), &builder,
                                  nlohmann::json::input_format_t::json, true))
        {
            const std::size_t line = LineOf(text, OffsetBeyondDepth(text, JsonInternal::kMaxJsonDepth));
            return Expected<JsonValue>::Failure(
                std::string(sourceName) + ":" + std::to_string(line) + ": nested deeper than "
                + std::to_string(JsonInternal::kMaxJsonDepth) + " levels");
        }
        return tree;
    }
    catch (const nlohmann::json::parse_error& error)
    {
        // byte is 1-based and points just past the offending character.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        return Expected<JsonValue>::Failure(std::string(sourceName) + ":"
                                            + std::to_string(LineOf(text, offset)) + ": "
                                            + Describe(error));
    }
    catch (const nlohmann::json::exception& error)
    {
        // Other library exceptions, such as the one for a number too large for a double, carry no
        // byte offset, so the line is fixed at 1.
        return Expected<JsonValue>::Failure(std::string(sourceName) + ":1: " + error.what());
    }
}

const JsonValue* Json::Find(const JsonValue& object, std::string_view key)
{
    // Both kinds of miss give the same null, so the Get readers need a single check.
    if (!object.is_object())
        return nullptr;
    const auto member = object.find(key);
    return member != object.end() ? &*member : nullptr;
}

int Json::AsInt(const JsonValue& value, int defaultValue)
{
    // This test must come before the signed one, because is_number_integer is also true for
    // unsigned values. Read as int64, 18446744073709551615 would turn into -1 and pass the range
    // check.
    if (value.is_number_unsigned())
    {
        const auto u = value.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u)
                                                                                : defaultValue;
    }
    if (value.is_number_integer())
    {
        // Comparing in 64 bits before narrowing keeps the value from wrapping: -5 is returned,
        // while -3000000000 gives the default.
        const auto i = value.get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()
                 ? static_cast<int>(i)
                 : defaultValue;
    }
    return defaultValue;
}

double Json::AsDouble(const JsonValue& value, double defaultValue)
{
    // is_number covers integers too, so 3 reads as 3.0; integers beyond 2^53 may be rounded.
    return value.is_number() ? value.get<double>() : defaultValue;
}

float Json::AsFloat(const JsonValue& value, float defaultValue)
{
    return value.is_number() ? static_cast<float>(value.get<double>()) : defaultValue;
}

bool Json::AsBool(const JsonValue& value, bool defaultValue)
{
    return value.is_boolean() ? value.get<bool>() : defaultValue;
}

std::string Json::AsString(const JsonValue& value, std::string_view defaultValue)
{
    // The default is converted explicitly because a string_view does not turn into a string by
    // itself. The result is a copy that depends on neither argument.
    return value.is_string() ? value.get_ref<const std::string&>() : std::string(defaultValue);
}

int Json::GetInt(const JsonValue& object, std::string_view key, int defaultValue)
{
    // The default applies at two points: here when the member is absent, and inside AsInt when it
    // has the wrong kind or range, as with {"n": "5"}. The other Get readers follow the same
    // pattern.
    const JsonValue* member = Find(object, key);
    return member != nullptr ? AsInt(*member, defaultValue) : defaultValue;
}

float Json::GetFloat(const JsonValue& object, std::string_view key, float defaultValue)
{
    const JsonValue* member = Find(object, key);
    return member != nullptr ? AsFloat(*member, defaultValue) : defaultValue;
}

double Json::GetDouble(const JsonValue& object, std::string_view key, double defaultValue)
{
    const JsonValue* member = Find(object, key);
    return member != nullptr ? AsDouble(*member, defaultValue) : defaultValue;
}

bool Json::GetBool(const JsonValue& object, std::string_view key, bool defaultValue)
{
    const JsonValue* member = Find(object, key);
    return member != nullptr ? AsBool(*member, defaultValue) : defaultValue;
}

std::string Json::GetString(const JsonValue& object, std::string_view key,
                            std::string_view defaultValue)
{
    const JsonValue* member = Find(object, key);
    return member != nullptr ? AsString(*member, defaultValue) : std::string(defaultValue);
}
