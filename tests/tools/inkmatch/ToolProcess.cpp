/*
 * Starts a program as a child process, waits for it and returns its exit code with everything it
 * printed. Both output streams go to files in a temporary folder, which are read back only after
 * the child has ended. The folder object lives until RunProgram returns, so its destructor deletes
 * the captures after they have been copied into the result. The same folder class serves tests
 * that need input files on disk.
 */
#include "tests/tools/inkmatch/ToolProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace InkMatchToolTest
{

// A final newline adds no empty last line, but blank lines in between are kept.
std::vector<std::string> ProcessResult::ErrLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ProcessResult RunInkmatch(const std::vector<std::string>& args)
{
    return RunProgram(INKMATCH_EXECUTABLE, args);
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    TempFolder capture;
    const std::string outPath = (capture.Path() / "stdout").string();
    const std::string errPath = (capture.Path() / "stderr").string();

    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings in "all", so that vector must stay unchanged until the
    // spawn call is done.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes the child cannot block on a full pipe while the parent is
    // waiting for it.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ProcessResult result;
    // No PATH search takes place, so the program must be given as a path. Failure comes back as
    // the return value, not through errno.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + all[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal is reported as 128 plus the signal number, as shells do: signal 11
    // gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

TempFolder::TempFolder()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() /
            ("inkmatch-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& text) const
{
    std::filesystem::path p = _path / name;
    std::ofstream out(p, std::ios::binary);
    out << text;
    return p.string();
}

} // namespace InkMatchToolTest
