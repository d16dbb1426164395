// inkmatch: the command-line tool of the ink recognition library.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/inkmatch/Commands.h"

namespace InkMatchTool
{

namespace
{

// The exit statuses named here leave out kExitInternal, which main returns for an escaped
// exception.
const char* kHelp =
    "usage: inkmatch <command> [options]\n"
    "\n"
    "commands:\n"
    "  match   cast one ink file against a glyph set; prints the match as JSON\n"
    "  eval    evaluate a glyph set on labelled handwriting (UNIPEN text form)\n"
    "  train   build a glyph set from your own labelled handwriting\n"
    "\n"
    "`inkmatch <command> --help` describes a command. Exit status: 0 on success,\n"
    "2 on bad usage or bad input (one line on stderr naming the file and the problem).\n";

} // namespace

} // namespace InkMatchTool

int main(int argc, char** argv)
{
    using namespace InkMatchTool;
    // Set before any command runs, because ExecutableFolder falls back on this path when
    // /proc/self/exe cannot be read.
    SetProgramPath(argc > 0 ? argv[0] : "inkmatch");
    // With argc 0 there is no program name to skip, and the range stays empty instead of starting
    // past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return ReportError("inkmatch: a command is needed: match, eval or train (see inkmatch --help)");
    const std::string command = args.front();
    // The commands expect their own options and files only, without the command word.
    args.erase(args.begin());
    try
    {
        if (command == "--help" || command == "-h" || command == "help")
        {
            std::cout << kHelp;
            return kExitOk;
        }
        if (command == "match")
            return RunMatch(args);
        if (command == "eval")
            return RunEval(args);
        if (command == "train")
            return RunTrain(args);
        return ReportError("inkmatch: unknown command '" + command + "' (one of match, eval, train)");
    }
    catch (const std::exception& e)
    {
        // Bad input is reported by the commands themselves; an exception that gets here gives
        // kExitInternal, so the value of ReportError is dropped.
        ReportError(std::string("inkmatch: internal error: ") + e.what());
        return kExitInternal;
    }
}
