// The tool's error line and its own folder, in the library so that every program linking the
// commands (the tool, the game's robot, the tests) finds them without the tool's main().
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/inkmatch/Commands.h"

namespace InkMatchTool
{

namespace
{
std::string& ProgramPath()
{
    static std::string path = "inkmatch";
    return path;
}
} // namespace

void SetProgramPath(const std::string& argv0)
{
    ProgramPath() = argv0;
}

int ReportError(const std::string& message)
{
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << line << "\n";
    return kExitBadInput;
}

std::string ExecutableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        exe = std::filesystem::absolute(ProgramPath(), ec);
    return exe.parent_path().string();
}

} // namespace InkMatchTool
