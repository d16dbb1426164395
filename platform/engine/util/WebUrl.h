#pragma once
/// The one check every outside address passes before the game opens or
/// downloads it: an http or https URL with a host and no blank or control
/// character.

#include <string_view>

namespace WebUrl
{
/// The scheme of a web URL, or None when the text is not one.
enum class Scheme { None, Http, Https };

namespace Internal
{
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}
} // namespace Internal

/// Http or Https when `url` starts with "http://" or "https://" (any letter
/// case), has a host (a first character after "//" that is not '/', '?' or
/// '#'), and contains no space, control character or DEL; None otherwise.
inline Scheme Classify(std::string_view url)
{
    for (char c : url)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return Scheme::None;
    }
    Scheme scheme = Scheme::None;
    std::size_t rest = 0;
    if (Internal::StartsWithNoCase(url, "https://"))
    {
        scheme = Scheme::Https;
        rest = 8;
    }
    else if (Internal::StartsWithNoCase(url, "http://"))
    {
        scheme = Scheme::Http;
        rest = 7;
    }
    if (scheme == Scheme::None || rest >= url.size())
        return Scheme::None;
    const char first = url[rest];
    if (first == '/' || first == '?' || first == '#')
        return Scheme::None;
    return scheme;
}

/// True for an http or https URL as Classify accepts it.
inline bool IsWebUrl(std::string_view url)
{
    return Classify(url) != Scheme::None;
}
} // namespace WebUrl
