#pragma once
// Makes the user storage misbehave for one scope, through the storage opener seam, and puts
// things that are not regular files where the game keeps files of its own.
#include <filesystem>

enum class StorageFault {
    NeverReady,           // the storage never reports ready
    WriteStopsHalfway,    // a write stores the first half of its bytes, then fails
    WriteLiesWithNothing, // a write stores none of its bytes and reports success, as on a full disk
    WriteLiesWithHalf,    // a write stores the first half of its bytes and reports success
    RenameFails,          // renaming fails
    ReadFails,            // reading a file fails
};

class ScopedStorageFault {
public:
    explicit ScopedStorageFault(StorageFault fault);
    ~ScopedStorageFault();
    ScopedStorageFault(const ScopedStorageFault&) = delete;
    ScopedStorageFault& operator=(const ScopedStorageFault&) = delete;
};

// What can stand where the game writes a file of its own.
enum class Squatter {
    Fifo,            // opening it would wait for a writer or a reader
    LinkToAFile,     // writing through it would change a file elsewhere
    DanglingLink,    // writing through it would create a file elsewhere
    EmptyFolder,
    FolderWithAFile, // cannot be removed by the game
};
inline constexpr Squatter AllSquatters[] = {Squatter::Fifo, Squatter::LinkToAFile, Squatter::DanglingLink,
                                            Squatter::EmptyFolder, Squatter::FolderWithAFile};
const char* SquatterName(Squatter squatter);

// Puts the squatter at path (removing what was there); links point at target.
void PlantSquatter(const std::filesystem::path& path, Squatter squatter, const std::filesystem::path& target);

// Ends the test program with SIGALRM when the scope lasts longer than the seconds given, so that a
// call that waits on a FIFO fails the test at once instead of hanging it.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};
