/*
 * Formats a message once and hands the same line to stderr, an optional file and the registered
 * captures. One process-wide state holds the minimum level, the sinks and the mutex that guards
 * them. A capture enters itself in that state when constructed and takes itself out when
 * destroyed. Its recorded lines have a mutex of their own, so reading them does not block the
 * log's other sinks.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace
{
struct LogState
{
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

LogState& State()
{
    // Built on first use, so logging from another file's static initialiser finds a ready state.
    static LogState state;
    return state;
}
} // namespace

std::string Log::Format(LogLevel level, std::string_view message)
{
    switch (level)
    {
    case LogLevel::Warning: return "WARNING: " + std::string(message);
    case LogLevel::Error: return "ERROR: " + std::string(message);
    default: return std::string(message);
    }
}

void Log::Write(LogLevel level, std::string_view message)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Relies on the enumerators rising with severity: at the default minimum Info (1), Debug (0)
    // is dropped and Info itself passes.
    if (level < s.minimum)
        return;
    const std::string line = Format(level, message);
    if (s.toStderr)
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open())
    {
        s.file << line << '\n';
        s.file.flush();
    }
    // The state mutex is still held here, so a capture cannot finish its destructor, which needs
    // the same mutex, during the loop. The lock order is state first, then capture.
    for (LogCapture* capture : s.captures)
        capture->Add(line);
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }

void Log::SetMinimumLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

void Log::SetStderrEnabled(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().toStderr = enabled;
}

bool Log::SetLogFile(const std::filesystem::path& path)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Closed before the new path is examined, so a refused path leaves no log file open rather
    // than the previous one.
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    // Only a regular file (or none yet): opening a FIFO to write would wait
    // for a reader for ever, and a device or socket is no log.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return false;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

LogCapture::LogCapture()
{
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Add(const std::string& line)
{
    std::lock_guard lock(_mutex);
    _lines.push_back(line);
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogCapture::Has(std::string_view line) const
{
    std::lock_guard lock(_mutex);
    return std::any_of(_lines.begin(), _lines.end(), [&](const std::string& l) { return l == line; });
}

bool LogCapture::Contains(std::string_view fragment) const
{
    // Takes no lock itself: Count locks _mutex, which is not recursive.
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const
{
    std::lock_guard lock(_mutex);
    // Counts lines, not occurrences: "an" in the one line "banana" gives 1.
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(),
        [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _lines.clear();
}
