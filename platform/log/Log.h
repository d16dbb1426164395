#pragma once
/// The platform log: one line per message, written to stderr and to an
/// optional log file, and offered to capture sinks that tests read.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log
{
public:
    /// Writes a line as is (no prefix).
    static void Info(std::string_view message);
    /// Writes "WARNING: " + message.
    static void Warning(std::string_view message);
    /// Writes "ERROR: " + message.
    static void Error(std::string_view message);
    /// Writes a line only shown when the minimum level is Debug.
    static void Debug(std::string_view message);
    /// Writes a line at the given level with that level's prefix.
    static void Write(LogLevel level, std::string_view message);

    /// Lines below this level are dropped everywhere (default Info).
    static void SetMinimumLevel(LogLevel level);
    /// Turns the copy to stderr on or off (on by default).
    static void SetStderrEnabled(bool enabled);
    /// Appends every later line to this file (created if needed); an empty
    /// path closes the file. Returns false if the file cannot be opened or
    /// is not a regular file (a FIFO, socket, device or folder is refused).
    static bool SetLogFile(const std::filesystem::path& path);

    /// The text a line of this level carries, prefix included.
    static std::string Format(LogLevel level, std::string_view message);
};

/// Records every log line written while it exists (tests read it). Lines are
/// recorded with their prefixes, exactly as they are written.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// All recorded lines in order.
    std::vector<std::string> Lines() const;
    /// True if some recorded line equals `line` exactly.
    bool Has(std::string_view line) const;
    /// True if some recorded line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// Number of recorded lines containing `fragment`.
    int Count(std::string_view fragment) const;
    /// Forgets the recorded lines.
    void Clear();

private:
    friend class Log;
    void Add(const std::string& line);
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};
