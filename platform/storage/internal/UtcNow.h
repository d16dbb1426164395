#pragma once
/// The current UTC time as text, for names of files moved aside and for the
/// times written into backups.

#include <ctime>
#include <string>

/// The current UTC time formatted with strftime `format`.
inline std::string UtcNow(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char text[64];
    return std::strftime(text, sizeof text, format, &utc) > 0 ? text : "";
}
