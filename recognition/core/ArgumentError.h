#pragma once
/// The argument error raised by the recognition library (the only exception it throws).

#include <stdexcept>
#include <string>

namespace Scrivio::InkMatch
{

/// Thrown for an argument outside its documented range; what() is the fixed message.
class ArgumentError : public std::invalid_argument
{
public:
    explicit ArgumentError(const std::string& message) : std::invalid_argument(message) {}
};

} // namespace Scrivio::InkMatch
