#pragma once
// Tree building with a bound on nesting. The CBOR reader descends
// recursively, and copying, comparing or dumping a tree recurses too, so a
// document of a million nested arrays would exhaust the stack. The game's
// documents are a few levels deep; anything deeper than the bound is refused
// while it is read.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace JsonInternal
{
inline constexpr std::size_t kMaxJsonDepth = 256;

using JsonValue = nlohmann::json;

/// Builds the tree with the library's DOM builder while counting nesting.
class DepthLimitedBuilder
{
public:
    using Builder = nlohmann::detail::json_sax_dom_parser<JsonValue>;
    explicit DepthLimitedBuilder(JsonValue& root) : _builder(root, true) {}

    bool null() { return _builder.null(); }
    bool boolean(bool value) { return _builder.boolean(value); }
    bool number_integer(JsonValue::number_integer_t value) { return _builder.number_integer(value); }
    bool number_unsigned(JsonValue::number_unsigned_t value) { return _builder.number_unsigned(value); }
    bool number_float(JsonValue::number_float_t value, const JsonValue::string_t& text)
    {
        return _builder.number_float(value, text);
    }
    bool string(JsonValue::string_t& value) { return _builder.string(value); }
    bool binary(JsonValue::binary_t& value) { return _builder.binary(value); }
    bool key(JsonValue::string_t& value) { return _builder.key(value); }
    bool start_object(std::size_t length) { return Enter() && _builder.start_object(length); }
    bool end_object()
    {
        --_depth;
        return _builder.end_object();
    }
    bool start_array(std::size_t length) { return Enter() && _builder.start_array(length); }
    bool end_array()
    {
        --_depth;
        return _builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error)
    {
        return _builder.parse_error(position, token, error);
    }

    bool TooDeep() const { return _tooDeep; }

private:
    bool Enter()
    {
        if (++_depth <= kMaxJsonDepth)
            return true;
        _tooDeep = true;
        return false;
    }

    Builder _builder;
    std::size_t _depth = 0;
    bool _tooDeep = false;
};

} // namespace JsonInternal
