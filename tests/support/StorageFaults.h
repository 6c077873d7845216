#pragma once
// Makes the user storage or the local copies misbehave for one scope, through the storage opener
// and local writer seams, and puts things that are not regular files where the game keeps files of
// its own.
#include <cstdint>
#include <filesystem>
#include <string>

enum class StorageFault {
    NeverReady,              // the storage never reports ready
    WriteStopsHalfway,       // a write stores the first half of its bytes, then fails
    WriteLiesWithNothing,    // a write stores none of its bytes and reports success, as on a full disk
    WriteLiesWithHalf,       // a write stores the first half of its bytes and reports success
    WriteLiesWithOthers,     // a write stores as many bytes, the last one changed, and reports success
    RenameFails,             // renaming fails
    ReadFails,               // reading a file fails
    ReadAndRenameFail,       // reading a file fails, and so does renaming it
    LocalCopyFails,          // a local copy cannot be written, as on a full disk or a read-only folder
    LocalCopyComesBackShort, // a local copy keeps the first half of its bytes, its write reporting success
    LocalCopyComesBackOther, // a local copy keeps as many bytes, the last one changed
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
// Whether what a planted link points at is as it was planted: the file unchanged, nothing created
// where a dangling link points.
bool LinkTargetLeftAlone(Squatter squatter, const std::filesystem::path& target);

// Ends the test program with SIGALRM when the scope lasts longer than the seconds given, so that a
// call that waits on a FIFO fails the test at once instead of hanging it.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// A small file system of its own (tmpfs) mounted over a folder, in a mount namespace of this
// thread alone: nothing outside the test sees it, and it goes when the test program ends. Needs
// the right to mount; ok() is false, with why(), where the machine does not give it.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, uint64_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }

    // Fills the disk with a file of its own until at most leaveFree bytes are left for others.
    void Fill(uint64_t leaveFree);
    // Removes that file: the disk has room again.
    void Empty();
    uint64_t FreeBytes() const;
    // Mounts the disk read-only, or writable again; false when the machine refused.
    bool SetReadOnly(bool readOnly);

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

// Files of this process may grow to the given size only while it lives: a write past it fails
// part-way, as on a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    uint64_t saved_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

// Takes from this thread, for one scope, the right to open files whatever their mode, so that a
// file of mode 000 cannot be opened even by root, as for a player. ok() is false, with why(), where
// the machine does not let it go; a process without that right has nothing to give up.
class NoFileAccessOverride {
public:
    NoFileAccessOverride();
    ~NoFileAccessOverride();
    NoFileAccessOverride(const NoFileAccessOverride&) = delete;
    NoFileAccessOverride& operator=(const NoFileAccessOverride&) = delete;

    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }

private:
    bool ok_ = false;
    bool dropped_ = false;
    uint32_t savedEffective_ = 0;
    std::string why_;
};
