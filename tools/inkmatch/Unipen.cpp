/*
 * Reads UNIPEN text into labelled samples with a line-by-line state machine. The file is loaded
 * whole, within a size limit, and handed to a Parser that serves one run. Keyword lines open and
 * close samples and strokes, and other non-empty lines are points for the open stroke. A sample
 * joins the result only when the next .SEGMENT or the end of the text closes it. The first error
 * stops the run and replaces the result, so a partial list is never returned.
 */
#include "tools/inkmatch/Unipen.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace InkMatchTool
{
namespace
{

// Dropping '\r' makes files with CRLF line ends read like those with LF. The result is a view into
// the caller's text, not a copy.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A run of blanks counts as one separator, so no token is empty. The tokens point into s and must
// not outlive its text.
std::vector<std::string_view> Tokens(std::string_view s)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size())
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole token must be one number: "12.5" passes, "12px" leaves ptr short of last and fails.
// "nan" parses but is stopped by isfinite, and 2000000 exceeds the limit of 1000000. The plus sign
// is skipped by hand because from_chars does not accept it.
bool ParseCoordinate(std::string_view token, float& value)
{
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (first != last && *first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value) &&
           std::fabs(value) <= kMaxTabletCoordinate;
}

// Keeps its state in members that Run does not reset, so each text needs a new Parser.
class Parser
{
public:
    Parser(const std::string& fileName) : _fileName(fileName) {}

    UnipenReadResult Run(const std::string& text)
    {
        std::string_view rest(text);
        while (!rest.empty() && _error.empty())
        {
            size_t end = rest.find('\n');
            // On a last line without a newline, end is npos and substr takes all that remains.
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            ++_line;
            HandleLine(Trim(line));
        }
        // Must come before FinishSample, which looks only for an empty stroke list and would
        // accept a sample whose last stroke is still open.
        if (_error.empty() && _inStroke)
            Fail(_strokeLine, "stroke begun by .PEN_DOWN is not ended by .PEN_UP");
        if (_error.empty())
            FinishSample();
        if (_error.empty() && _samples.empty())
            _error = _fileName + ": no .SEGMENT samples found";
        if (!_error.empty())
            return UnipenReadResult::Failure(_error);
        return UnipenReadResult(std::move(_samples));
    }

private:
    void Fail(int line, const std::string& what)
    {
        // Keeps the first error; later ones may only follow from it.
        if (_error.empty())
            _error = _fileName + ": line " + std::to_string(line) + ": " + what;
    }

    void FinishSample()
    {
        // Nothing is open before the first .SEGMENT, and that is no error.
        if (!_haveSample)
            return;
        if (_current.strokes.empty())
        {
            Fail(_current.line, "sample \"" + _current.label + "\" has no strokes");
            return;
        }
        _samples.push_back(std::move(_current));
        // A fresh sample also brings the writer back to "unknown".
        _current = UnipenSample();
        _haveSample = false;
    }

    void HandleLine(std::string_view line)
    {
        if (line.empty())
            return;
        for (char c : line)
            if (c == '\0')
                return Fail(_line, "contains a NUL byte");
        if (line.front() != '.')
            return HandlePoint(line);

        std::vector<std::string_view> tokens = Tokens(line);
        // Safe to take: the line is trimmed and starts with '.', so there is at least one token.
        std::string_view keyword = tokens.front();
        if (keyword == ".SEGMENT")
        {
            if (_inStroke)
                return Fail(_line, ".SEGMENT inside a stroke (missing .PEN_UP)");
            // Closes the previous sample, which can fail for lack of strokes; the new one must not
            // start then.
            FinishSample();
            if (!_error.empty())
                return;
            // The label lies between the first two quotes. In .SEGMENT "7" they are at 9 and 11,
            // so substr(10, 1) gives 7. A missing opening quote leaves close at npos too, so one
            // test covers both cases.
            size_t open = line.find('"');
            size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
            if (close == std::string_view::npos)
                return Fail(_line, ".SEGMENT has no quoted label");
            std::string_view label = line.substr(open + 1, close - open - 1);
            if (label.empty())
                return Fail(_line, ".SEGMENT has an empty label");
            _current = UnipenSample();
            _current.label = std::string(label);
            _current.line = _line;
            _haveSample = true;
            _commentSeen = false;
        }
        else if (keyword == ".COMMENT")
        {
            // Only the first comment of a sample carries "<label> <writer> <index>".
            if (_haveSample && !_commentSeen && _current.strokes.empty() && !_inStroke)
            {
                // Set even when the comment is too short to name a writer, so that a later comment
                // is not taken for it. In ".COMMENT 7 w03 12" the writer is tokens[2], w03.
                _commentSeen = true;
                if (tokens.size() >= 3)
                    _current.writer = std::string(tokens[2]);
            }
        }
        else if (keyword == ".PEN_DOWN")
        {
            if (!_haveSample)
                return Fail(_line, ".PEN_DOWN before any .SEGMENT");
            if (_inStroke)
                return Fail(_line, ".PEN_DOWN inside a stroke (missing .PEN_UP)");
            _inStroke = true;
            _strokeLine = _line;
            // Added empty; HandlePoint appends to the last stroke until .PEN_UP.
            _current.strokes.emplace_back();
        }
        else if (keyword == ".PEN_UP")
        {
            if (!_inStroke)
                return Fail(_line, ".PEN_UP without .PEN_DOWN");
            _inStroke = false;
            if (_current.strokes.back().empty())
                return Fail(_strokeLine, "stroke has no points");
        }
        // Other keywords (.INCLUDE, .LEXICON, .HIERARCHY, .X_DIM, …) carry nothing we use.
    }

    void HandlePoint(std::string_view line)
    {
        // Tokens after the first two are ignored. Points outside a stroke are checked as well, so
        // a malformed one still fails the file.
        std::vector<std::string_view> tokens = Tokens(line);
        TabletPoint p;
        if (tokens.size() < 2 || !ParseCoordinate(tokens[0], p.x) || !ParseCoordinate(tokens[1], p.y))
            return Fail(_line, "expected a point \"x y\" (finite numbers), found \"" +
                                   std::string(line.substr(0, 40)) + "\"");
        // Coordinates outside a pen-down block trace the pen in the air: not ink.
        if (_inStroke)
            _current.strokes.back().push_back(p);
    }

    // A reference: the name passed in must outlive the parser.
    const std::string& _fileName;
    std::string _error;
    std::vector<UnipenSample> _samples;
    UnipenSample _current;
    bool _haveSample = false;
    bool _commentSeen = false;
    bool _inStroke = false;
    int _line = 0;
    int _strokeLine = 0;
};

} // namespace

UnipenReadResult ParseUnipen(const std::string& text, const std::string& fileName)
{
    Parser parser(fileName);
    return parser.Run(text);
}

UnipenReadResult ReadUnipenFile(const std::string& path)
{
    std::error_code ec;
    // Asked first because on Linux a folder can be opened as a stream and fails only when read. A
    // missing path gives false here and is reported by the open below.
    if (std::filesystem::is_directory(path, ec))
        return UnipenReadResult::Failure(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return UnipenReadResult::Failure(path + ": cannot open the file");
    in.seekg(0, std::ios::end);
    // Negative when the position cannot be told, as with a pipe. An empty file gives 0, skips the
    // read and ends as "no .SEGMENT samples found".
    std::streamoff size = in.tellg();
    if (size < 0)
        return UnipenReadResult::Failure(path + ": cannot read the file");
    if (size > kMaxUnipenBytes)
        return UnipenReadResult::Failure(path + ": the file is larger than " + std::to_string(kMaxUnipenBytes) + " bytes");
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(text.data(), size))
        return UnipenReadResult::Failure(path + ": cannot read the file");
    return ParseUnipen(text, path);
}

} // namespace InkMatchTool
