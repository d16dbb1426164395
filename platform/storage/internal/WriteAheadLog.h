#pragma once
/// Reads the write-ahead log of an SQLite database ("<database>-wal") and its
/// shared-memory index ("<database>-shm") before SQLite opens them. SQLite
/// replays the log up to its first damaged frame and drops the rest without
/// a word; this tells such a loss from a log that only ends in a write torn
/// by a killed process, which loses nothing that was acknowledged.

#include <filesystem>
#include <string>

struct WriteAheadLogCheck
{
    bool damaged = false; ///< committed writes in the log will not be replayed
    std::string what;     ///< when damaged: where, e.g. "frame 12 of 60 is damaged"
};

/// Inspects the log beside `database`. The files must be regular files (or
/// absent); the caller checks that first. Reading costs one pass over the
/// log. A log too large to read is reported sound (nothing is known).
WriteAheadLogCheck InspectWriteAheadLog(const std::filesystem::path& database);
