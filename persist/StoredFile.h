#pragma once
// Config.ini and SaveState.bin, the two files of the user storage that the game reads once at
// start-up and rewrites whole, are read, kept and committed one way: read whole and used as read,
// copied through a local temporary and checked where that works; a file that is there but cannot
// be read is kept as <name>.bak before anything replaces it; every write is checked before it
// replaces the file, and needs room for one copy of it beside the old one. Failures come back with
// their own reasons; the callers log them and retry.
#include <cstdint>
#include <span>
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

// Reads the stored file whole into bytes. A local copy that fails is logged, and the bytes read
// are used all the same. A file that is there but is refused or cannot be read is logged with the
// reason and marked in keepBackup, so that the next write keeps it first.
StorageRead ReadStoredFile(const StoredFile& file, std::string& bytes, bool& keepBackup);

// A file that was read but cannot be used (damaged) is logged and marked the same way.
void KeepUnusableStoredFile(const StoredFile& file, const char* why, bool& keepBackup);

// Before a write replaces a marked file: keeps it as <name>.bak, by a checked copy when it can be
// read now (previous then holds its bytes), by renaming it when it is refused unread (too large,
// not a regular file) or cannot be read (a file the player may not open). Clears the mark once the
// backup exists or nothing is left to keep. False, with why, when neither can be done: the file
// must not be replaced yet.
bool KeepStoredFileBackup(const StoredFile& file, bool& keepBackup, std::string& previous, std::string& why);

// Commits the bytes as the stored file: first through its checked local temporary, which is gone
// again before the commit, then from the bytes themselves, whether or not the local temporary
// worked. False, with why, on any failure: the stored file is then the one that was there before.
bool WriteStoredFile(const StoredFile& file, std::string_view meant, std::string& why);

// What a run that was killed left of these files' writes (the local temporary, <name>.new and
// <name>.bak.new) is removed when it is a regular file or a link, never through a link.
void RemoveStaleStoredFileTemporaries(std::span<const StoredFile> files);
