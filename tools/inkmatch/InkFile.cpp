/*
 * Reads one drawing from disk and turns its JSON into strokes. ReadInkFile loads the bytes through
 * ReadWholeFile, capped at kMaxInkBytes, and passes them to ParseInk, which checks each level of
 * the document before going into it. The first fault ends the work with a message that counts
 * strokes and points from 0, so the result is either the whole drawing or an error.
 */
#include "tools/inkmatch/InkFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "recognition/core/Stroke.h"

namespace InkMatchTool
{

using namespace Scrivio::InkMatch;

namespace
{

/// nlohmann's messages start with "[json.exception.parse_error.101] "; the bracket is noise here.
std::string ShortJsonMessage(const std::string& what)
{
    size_t close = what.find("] ");
    // front() is reached only after find has succeeded, so the string is not empty there. Text
    // that does not start with a bracket is returned whole.
    return close != std::string::npos && what.front() == '[' ? what.substr(close + 2) : what;
}

} // namespace

bool ReadWholeFile(const std::string& path, long long maxBytes, std::string& text, std::string& error)
{
    std::error_code ec;
    // Tested first because some platforms let a folder be opened as a stream and fail only on
    // reading. The overload with ec reports trouble without throwing.
    if (std::filesystem::is_directory(path, ec))
    {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot open the file";
        return false;
    }
    // The size is measured before any allocation, so a file over the limit is refused without
    // being read. tellg gives -1 when the seek fails.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
    {
        error = path + ": cannot read the file";
        return false;
    }
    if (size > maxBytes)
    {
        error = path + ": the file is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    in.seekg(0, std::ios::beg);
    text.assign(static_cast<size_t>(size), '\0');
    // An empty file skips the read and counts as success here; ParseInk then reports the empty
    // text as a JSON error.
    if (size > 0 && !in.read(text.data(), size))
    {
        error = path + ": cannot read the file";
        return false;
    }
    return true;
}

InkReadResult ParseInk(const std::string& text, const std::string& fileName)
{
    nlohmann::json doc;
    try
    {
        doc = nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::exception& e)
    {
        return InkReadResult::Failure(fileName + ": " + ShortJsonMessage(e.what()));
    }
    // The contains test must come before the lookup, since operator[] on a non-const object would
    // add a null "strokes" entry.
    if (!doc.is_object() || !doc.contains("strokes"))
    {
        return InkReadResult::Failure(fileName + ": expected an object with \"strokes\"");
    }
    const nlohmann::json& strokes = doc["strokes"];
    if (!strokes.is_array())
    {
        return InkReadResult::Failure(fileName + ": \"strokes\" is not a list of strokes");
    }
    if (strokes.empty())
    {
        return InkReadResult::Failure(fileName + ": the drawing has no strokes");
    }
    StrokeArray out;
    for (size_t s = 0; s < strokes.size(); ++s)
    {
        const nlohmann::json& points = strokes[s];
        std::string where = fileName + ": stroke " + std::to_string(s);
        if (!points.is_array())
        {
            return InkReadResult::Failure(where + " is not a list of points");
        }
        if (points.empty())
        {
            return InkReadResult::Failure(where + " has no points");
        }
        std::vector<Vec2> stroke;
        stroke.reserve(points.size());
        for (size_t p = 0; p < points.size(); ++p)
        {
            const nlohmann::json& point = points[p];
            // The tests short-circuit, so the elements are looked at only once point is known to
            // be a list of two. [1, 2, 3] and [1, "2"] both fail.
            bool ok = point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number();
            float x = ok ? point[0].get<float>() : 0.0f;
            float y = ok ? point[1].get<float>() : 0.0f;
            // Finiteness is tested after the conversion to float: 1e39 is a valid JSON number but
            // too large for a float, so it is refused here.
            if (!ok || !std::isfinite(x) || !std::isfinite(y))
            {
                return InkReadResult::Failure(where + ": point " + std::to_string(p) + " is not [x, y] with finite numbers");
            }
            stroke.push_back({x, y});
        }
        out.push_back(std::make_shared<Stroke>(std::move(stroke)));
    }
    return out;
}

InkReadResult ReadInkFile(const std::string& path)
{
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, kMaxInkBytes, text, error))
        return InkReadResult::Failure(error);
    return ParseInk(text, path);
}

} // namespace InkMatchTool
