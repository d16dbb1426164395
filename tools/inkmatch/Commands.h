#pragma once
/// The inkmatch commands. Each returns the process exit status: 0 on success,
/// 2 on bad usage or bad input (after printing one line to stderr).

#include <string>
#include <vector>

namespace InkMatchTool
{

/// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitInternal = 1; ///< an unexpected failure inside the tool
inline constexpr int kExitBadInput = 2;

/// `inkmatch match`: casts one ink file against a set and prints the match as JSON.
int RunMatch(const std::vector<std::string>& args);
/// `inkmatch eval`: casts every sample of a UNIPEN file and reports the rates.
int RunEval(const std::vector<std::string>& args);
/// `inkmatch train`: chooses templates from labelled samples and writes a glyph set.
int RunTrain(const std::vector<std::string>& args);

/// Prints one line (newlines flattened) to stderr and returns kExitBadInput.
int ReportError(const std::string& message);

/// Folder of the running executable (to find the built-in content beside it).
std::string ExecutableFolder();
/// The program's argv[0], the fallback of ExecutableFolder where /proc is missing.
void SetProgramPath(const std::string& argv0);

} // namespace InkMatchTool
