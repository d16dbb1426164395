#pragma once
// Runs the built inkmatch executable as a child process and collects its
// exit status and output, and writes the small fixture files the tests use.

#include <filesystem>
#include <string>
#include <vector>

namespace InkMatchToolTest
{

struct ProcessResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
    /// stderr split into lines (without the newlines).
    std::vector<std::string> ErrLines() const;
};

/// Runs the program with the arguments (an argument vector, no shell).
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args);
/// Runs the built inkmatch with the arguments.
ProcessResult RunInkmatch(const std::vector<std::string>& args);

/// A fresh temporary folder, removed with the object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    /// Writes the text to name inside the folder and returns the full path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path _path;
};

std::string ReadFile(const std::filesystem::path& path);

} // namespace InkMatchToolTest
