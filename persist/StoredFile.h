#pragma once
// Config.ini and SaveState.bin, the two files of the user storage that the game reads once at
// start-up and rewrites whole, are read, kept and committed one way: copied out through a local
// temporary and read back whole; a file that is there but cannot be read is kept as <name>.bak
// before anything replaces it; every write is checked before it replaces the file. Failures are
// logged with their own reasons; the callers retry.
#include <cstdint>
#include <string>
#include <string_view>

#include "persist/Storage.h"

struct StoredFile {
    const char* name;           // in the user storage
    const char* localTemporary; // in the preference folder
    uint64_t maxBytes;          // anything larger is refused unread
};

// The local temporary's path, or empty text when there is no preference folder.
std::string StoredFileTemporary(const StoredFile& file);

// Reads the stored file whole into bytes. A file that is there but is refused or cannot be read is
// logged with the reason and marked in keepBackup, so that the next write keeps it first.
StorageRead ReadStoredFile(const StoredFile& file, std::string& bytes, bool& keepBackup);

// A file that was read but cannot be used (damaged) is logged and marked the same way.
void KeepUnusableStoredFile(const StoredFile& file, const char* why, bool& keepBackup);

// Before a write replaces a marked file: keeps it as <name>.bak, by a checked copy when it can be
// read now (previous then holds its bytes), by renaming it when it is refused unread (too large,
// not a regular file). Clears the mark once the backup exists or nothing is left to keep. False,
// logged, when neither can be done: the file must not be replaced yet.
bool KeepStoredFileBackup(const StoredFile& file, bool& keepBackup, std::string& previous);

// Commits the local temporary, which must hold exactly the bytes meant, as the stored file, and
// removes the temporary whatever happens. False, logged with the reason, on any failure: the
// stored file is then the one that was there before.
bool CommitStoredFile(const StoredFile& file, const std::string& temporary, std::string_view meant);

// Writes the bytes into the local temporary, then commits it.
bool WriteStoredFile(const StoredFile& file, std::string_view meant);
