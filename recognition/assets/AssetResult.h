#pragma once
/// The outcome of reading or writing an asset: a value, or a one-line error naming the file.

#include <string>
#include <utility>

namespace Scrivio::InkMatch
{

template <typename T>
class AssetResult
{
public:
    static AssetResult Success(T value) { return AssetResult(std::move(value), {}); }
    static AssetResult Failure(std::string message) { return AssetResult(T{}, std::move(message)); }

    bool Ok() const { return _error.empty(); }
    explicit operator bool() const { return Ok(); }
    /// The value (default-constructed on failure).
    const T& Value() const { return _value; }
    T& Value() { return _value; }
    /// "file.json: what is wrong"; empty on success.
    const std::string& Error() const { return _error; }

private:
    AssetResult(T value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}
    T _value;
    std::string _error;
};

/// Result of an operation without a value (writing).
struct AssetStatus
{
    std::string error; ///< empty on success
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

} // namespace Scrivio::InkMatch
