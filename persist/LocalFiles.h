#pragma once
// Local files by UTF-8 path, opened only when they are regular files: never a FIFO, a device or
// a folder, and never waiting for one to open. The game's own temporaries are also never opened
// through a symbolic link.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum class LocalOpen {
    ReadData,    // a regular file, links followed: game data in the program's folder
    ReadOwn,     // a regular file, not through a link
    WriteOwn,    // created, or a regular file truncated, not through a link
    CreateFresh, // whatever is there removed first (a link itself, not its target), then created
};

// The file opened as asked, or null with why saying what was in the way.
std::FILE* OpenLocalFile(const std::string& path, LocalOpen how, std::string& why);

// Reads a regular file whole (ReadData or ReadOwn); false for anything above maxBytes.
bool ReadLocalFile(const std::string& path, LocalOpen how, uint64_t maxBytes, std::string& bytes, std::string& why);

// Writes the bytes as a fresh file (CreateFresh); every write and the close are checked.
bool WriteLocalFile(const std::string& path, std::string_view bytes, std::string& why);

// Removes what is at the path: a file, a link (not its target), a FIFO or an empty folder.
// True when nothing is left there.
bool RemoveLocalFile(const std::string& path);

// Removes a file an earlier run left at the path when it is a regular file or a link (the link
// itself, never what it points at); anything else stays for the next write there to deal with.
// An empty path is nothing.
void RemoveStaleLocalFile(const std::string& path);
