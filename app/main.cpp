// inkfish: the game. Parses the command line and runs the game.

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "progress/LessonCatalog.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    // Skips the program name. The views point into argv, which lasts as long as main.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.ok())
    {
        std::cerr << "inkfish: " << parsed.error << "\n\n" << Usage();
        return kExitUsage;
    }
    // Help is tested first, so it wins when a lesson list is requested too; both exit with 0
    // without starting the game.
    if (parsed.options.help)
    {
        std::cout << Usage();
        return 0;
    }
    if (parsed.options.listLessons)
    {
        LessonCatalog::Load().PrintLessonList(std::cout);
        return 0;
    }
    return RunGame(parsed.options, std::cerr);
}
