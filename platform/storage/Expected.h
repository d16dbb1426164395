#pragma once
/// A value or a one-line error message, for operations on files and data
/// that fail on bad input or a failing environment (never on programmer error).

#include <cassert>
#include <optional>
#include <string>
#include <utility>

template <typename T>
class Expected
{
public:
    /// A success holding `value`.
    Expected(T value) : _value(std::move(value)) {}
    /// A failure with a message that names the file or source and the problem.
    static Expected Failure(std::string message)
    {
        Expected result;
        result._error = std::move(message);
        return result;
    }

    bool HasValue() const { return _value.has_value(); }
    explicit operator bool() const { return HasValue(); }

    /// The value; only valid when HasValue().
    const T& Value() const&
    {
        assert(_value && "Expected::Value() called on a failure: check HasValue() first");
        return *_value;
    }
    T& Value() &
    {
        assert(_value && "Expected::Value() called on a failure: check HasValue() first");
        return *_value;
    }
    T&& Value() &&
    {
        assert(_value && "Expected::Value() called on a failure: check HasValue() first");
        return std::move(*_value);
    }
    const T* operator->() const { return &Value(); }
    const T& operator*() const& { return Value(); }

    /// The value, or `fallback` on failure.
    T ValueOr(T fallback) const& { return _value ? *_value : std::move(fallback); }

    /// The failure message; empty on success.
    const std::string& Error() const { return _error; }

private:
    Expected() = default;
    std::optional<T> _value;
    std::string _error;
};

/// Success or a one-line error message, for operations that return nothing.
class Status
{
public:
    static Status Ok() { return Status(); }
    static Status Failure(std::string message)
    {
        Status status;
        status._error = std::move(message);
        status._ok = false;
        return status;
    }
    bool IsOk() const { return _ok; }
    explicit operator bool() const { return _ok; }
    /// The failure message; empty on success.
    const std::string& Error() const { return _error; }

private:
    bool _ok = true;
    std::string _error;
};
