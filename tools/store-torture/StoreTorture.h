#pragma once
/// Crash-durability check of the settings store: a forked writer stores keys
/// in a loop and acknowledges each write on a pipe after the write returned;
/// the checker kills it with SIGKILL at random moments (every fourth one
/// while it opens the store and replaces the backup) and verifies that the
/// database is intact and holds every acknowledged write, and that the
/// backup is whole.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct StoreTortureReport
{
    int kills = 0;                      ///< writers killed (while opening the store or writing)
    std::int64_t acknowledged = 0;      ///< acknowledged steps over all rounds (3 writes each)
    std::vector<std::string> failures;  ///< one line per lost write or damage; empty = passed
};

/// Runs `kills` rounds against "settings.db" in `folder` (which must exist).
/// Each writer runs between its first acknowledgement and the kill for a
/// random 0 to `maxRunMicroseconds`. Deterministic choice of moments for a
/// given `seed`; the timing of the writes themselves is not.
StoreTortureReport RunStoreTorture(const std::filesystem::path& folder, int kills,
                                   std::uint32_t seed, int maxRunMicroseconds = 20000);
