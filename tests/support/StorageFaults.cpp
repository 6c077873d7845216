/*
 * Wraps the real user storage in an SDL storage whose callbacks forward to it, except where the
 * active fault makes them fail or lie. ScopedStorageFault sets that fault and installs both the
 * storage opener and the local file writer; the callbacks look the fault up at each call. The
 * other helpers change the machine instead: they plant odd files, mount a small tmpfs, limit file
 * size, drop capabilities or arm an alarm. Those that change process or thread state undo it in
 * their destructors, so their scopes should end in reverse order on the thread that began them.
 */
#include "support/StorageFaults.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "persist/LocalFiles.h"
#include "persist/Storage.h"

namespace {

// Shared by the storage callbacks and the local writer. The initial value has no effect until a
// ScopedStorageFault installs them, and its constructor sets the fault first.
StorageFault ActiveFault = StorageFault::NeverReady;

SDL_Storage* Inner(void* userdata)
{
    return static_cast<SDL_Storage*>(userdata);
}

bool SDLCALL FaultyClose(void* userdata)
{
    // The wrapper owns the inner storage, so closing the outer one closes both.
    return SDL_CloseStorage(Inner(userdata));
}

bool SDLCALL FaultyReady(void* userdata)
{
    return ActiveFault != StorageFault::NeverReady && SDL_StorageReady(Inner(userdata));
}

bool SDLCALL FaultyEnumerate(void* userdata, const char* path, SDL_EnumerateDirectoryCallback callback,
                             void* callbackUserdata)
{
    return SDL_EnumerateStorageDirectory(Inner(userdata), path, callback, callbackUserdata);
}

bool SDLCALL FaultyInfo(void* userdata, const char* path, SDL_PathInfo* info)
{
    return SDL_GetStoragePathInfo(Inner(userdata), path, info);
}

bool SDLCALL FaultyRead(void* userdata, const char* path, void* destination, Uint64 length)
{
    // Only the read fails: FaultyInfo still forwards, so the file is seen to exist with its real
    // size. SDL_SetError returns false, which becomes the result.
    if (ActiveFault == StorageFault::ReadFails || ActiveFault == StorageFault::ReadAndRenameFail) {
        return SDL_SetError("read failed");
    }
    return SDL_ReadStorageFile(Inner(userdata), path, destination, length);
}

bool SDLCALL FaultyWrite(void* userdata, const char* path, const void* source, Uint64 length)
{
    switch (ActiveFault) {
    case StorageFault::WriteStopsHalfway:
        // The half that was stored stays on disk although the call reports failure: of 9 bytes, 4
        // are kept. The inner result is dropped because the outcome is fixed.
        SDL_WriteStorageFile(Inner(userdata), path, source, length / 2);
        return SDL_SetError("No space left on device");
    case StorageFault::WriteLiesWithNothing:
        SDL_WriteStorageFile(Inner(userdata), path, source, 0);
        return true;
    case StorageFault::WriteLiesWithHalf:
        SDL_WriteStorageFile(Inner(userdata), path, source, length / 2);
        return true;
    case StorageFault::WriteLiesWithOthers: {
        std::vector<char> others(static_cast<const char*>(source), static_cast<const char*>(source) + length);
        // Inverting the last byte guarantees a difference while the length stays equal, so a size
        // check alone cannot notice it: 0x41 becomes 0xBE. Empty content has no byte to change and
        // is stored as it is.
        if (!others.empty()) {
            others.back() = char(~others.back());
        }
        SDL_WriteStorageFile(Inner(userdata), path, others.data(), length);
        return true;
    }
    // Faults that concern other operations leave writes working normally.
    default:
        break;
    }
    return SDL_WriteStorageFile(Inner(userdata), path, source, length);
}

bool SDLCALL FaultyMkdir(void* userdata, const char* path)
{
    return SDL_CreateStorageDirectory(Inner(userdata), path);
}

bool SDLCALL FaultyRemove(void* userdata, const char* path)
{
    return SDL_RemoveStoragePath(Inner(userdata), path);
}

bool SDLCALL FaultyRename(void* userdata, const char* oldPath, const char* newPath)
{
    if (ActiveFault == StorageFault::RenameFails || ActiveFault == StorageFault::ReadAndRenameFail) {
        return SDL_SetError("rename failed");
    }
    return SDL_RenameStoragePath(Inner(userdata), oldPath, newPath);
}

bool SDLCALL FaultyCopy(void* userdata, const char* oldPath, const char* newPath)
{
    return SDL_CopyStorageFile(Inner(userdata), oldPath, newPath);
}

Uint64 SDLCALL FaultySpace(void* userdata)
{
    return SDL_GetStorageSpaceRemaining(Inner(userdata));
}

bool FaultyLocalWrite(const std::string& path, std::string_view bytes, std::string& why)
{
    switch (ActiveFault) {
    case StorageFault::LocalCopyFails:
        why = "No space left on device";
        return false;
    case StorageFault::LocalCopyComesBackShort:
        // The writer's own result is passed on, so the shortened copy counts as a success: 9 bytes
        // given, 4 kept.
        return WriteLocalFile(path, bytes.substr(0, bytes.size() / 2), why);
    case StorageFault::LocalCopyComesBackOther: {
        std::string others(bytes);
        if (!others.empty()) {
            others.back() = char(~others.back());
        }
        return WriteLocalFile(path, others, why);
    }
    default:
        return WriteLocalFile(path, bytes, why);
    }
}

SDL_Storage* OpenFaultyStorage()
{
    SDL_Storage* inner = SDL_OpenUserStorage(StorageOrganization, StorageApplication, 0);
    if (!inner) {
        return nullptr;
    }
    SDL_StorageInterface iface;
    // Clears the structure and fills in its version, which SDL_OpenStorage checks, so it must come
    // before the callbacks are set.
    SDL_INIT_INTERFACE(&iface);
    iface.close = FaultyClose;
    iface.ready = FaultyReady;
    iface.enumerate = FaultyEnumerate;
    iface.info = FaultyInfo;
    iface.read_file = FaultyRead;
    iface.write_file = FaultyWrite;
    iface.mkdir = FaultyMkdir;
    iface.remove = FaultyRemove;
    iface.rename = FaultyRename;
    iface.copy = FaultyCopy;
    iface.space_remaining = FaultySpace;
    SDL_Storage* outer = SDL_OpenStorage(&iface, inner);
    if (!outer) {
        // Without an outer storage nothing would ever call FaultyClose, so the inner one is closed
        // here.
        SDL_CloseStorage(inner);
    }
    return outer;
}

} // namespace

ScopedStorageFault::ScopedStorageFault(StorageFault fault)
{
    // Set before the seams are installed, so that the first storage opened through them already
    // sees this fault.
    ActiveFault = fault;
    SetUserStorageOpener(OpenFaultyStorage);
    SetLocalFileWriter(FaultyLocalWrite);
}

ScopedStorageFault::~ScopedStorageFault()
{
    // Both seams are cleared, not put back to an earlier value, so an inner scope would also end
    // the fault of an outer one.
    SetUserStorageOpener(nullptr);
    SetLocalFileWriter(nullptr);
}

const char* SquatterName(Squatter squatter)
{
    switch (squatter) {
    case Squatter::Fifo:
        return "Fifo";
    case Squatter::LinkToAFile:
        return "LinkToAFile";
    case Squatter::DanglingLink:
        return "DanglingLink";
    case Squatter::EmptyFolder:
        return "EmptyFolder";
    case Squatter::FolderWithAFile:
        return "FolderWithAFile";
    }
    return "?";
}

void PlantSquatter(const std::filesystem::path& path, Squatter squatter, const std::filesystem::path& target)
{
    std::error_code ignored;
    // A link at path is removed itself, without following it to its target. Clearing the place
    // first also lets the creating calls below succeed.
    std::filesystem::remove_all(path, ignored);
    switch (squatter) {
    case Squatter::Fifo:
        mkfifo(path.c_str(), 0600);
        break;
    case Squatter::LinkToAFile:
        // LinkTargetLeftAlone compares against this same text, so the two must change together.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << "a file of someone else's";
        std::filesystem::create_symlink(target, path);
        break;
    case Squatter::DanglingLink:
        std::filesystem::remove(target, ignored);
        std::filesystem::create_symlink(target, path);
        break;
    case Squatter::EmptyFolder:
        std::filesystem::create_directory(path);
        break;
    case Squatter::FolderWithAFile:
        std::filesystem::create_directory(path);
        // With a file inside, a plain remove of the folder fails; only a recursive one succeeds.
        std::ofstream(path / "inside", std::ios::binary) << "kept";
        break;
    }
}

bool LinkTargetLeftAlone(Squatter squatter, const std::filesystem::path& target)
{
    if (squatter == Squatter::LinkToAFile) {
        std::ifstream in(target, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes == "a file of someone else's";
    }
    if (squatter == Squatter::DanglingLink) {
        // symlink_status does not follow links, so even a dangling link created at the target
        // counts as something created.
        return !std::filesystem::exists(std::filesystem::symlink_status(target));
    }
    return true;
}

HangGuard::HangGuard(unsigned seconds)
{
    // A process has one alarm timer: a second guard replaces the first one's deadline, and the end
    // of either cancels it.
    alarm(seconds);
}

HangGuard::~HangGuard()
{
    alarm(0);
}

namespace {

constexpr const char* FillerName = ".disk-filler";

// Must be called straight after the failing call, before anything else can change errno.
std::string SystemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

SmallDisk::SmallDisk(const std::filesystem::path& folder, uint64_t bytes) : folder_(folder)
{
    if (geteuid() != 0) {
        why_ = "mounting a small disk needs root";
        return;
    }
    // The private namespace comes first, then private propagation for the whole tree, and only
    // then the mount. An early return leaves mounted_ false, so the destructor unmounts nothing.
    if (unshare(CLONE_NEWNS) != 0) {
        why_ = SystemError("unshare");
        return;
    }
    // Mounts made here must not reach the namespace the test was started in.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why_ = SystemError("making mounts private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        why_ = SystemError("mount -t tmpfs");
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    if (mounted_) {
        // Detaching works even while a file on the disk is still open.
        umount2(folder_.c_str(), MNT_DETACH);
    }
}

uint64_t SmallDisk::FreeBytes() const
{
    struct statvfs info{};
    if (statvfs(folder_.c_str(), &info) != 0) {
        return 0;
    }
    // Counts the blocks open to unprivileged users, widened before multiplying: 3 blocks of 4096
    // bytes give 12288.
    return uint64_t(info.f_bavail) * info.f_frsize;
}

void SmallDisk::Fill(uint64_t leaveFree)
{
    const std::filesystem::path filler = folder_ / FillerName;
    // Appending lets a repeated call go on from the end of the existing filler.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    // Up to the last block, then back to the room asked for.
    const std::vector<char> block(4096, 'f');
    // A short write still counts as progress; the loop ends when a write stores nothing or fails
    // on the full disk.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    struct stat st{};
    fstat(fd, &st);
    off_t size = st.st_size;
    // Gives back one block at a time until at least leaveFree bytes are free or the filler is
    // empty. From a full disk with 4096-byte pages, asking for 10000 frees 4096, 8192, then 12288
    // bytes and stops.
    while (size > 0 && FreeBytes() < leaveFree) {
        size = size > off_t(block.size()) ? size - off_t(block.size()) : 0;
        if (ftruncate(fd, size) != 0) {
            break;
        }
    }
    close(fd);
}

bool SmallDisk::SetReadOnly(bool readOnly)
{
    // A remount replaces the mount flags, so the two from the constructor are repeated to keep
    // them.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mounted_ && mount(nullptr, folder_.c_str(), nullptr, flags, nullptr) == 0;
}

void SmallDisk::Empty()
{
    std::error_code ignored;
    std::filesystem::remove(folder_ / FillerName, ignored);
}

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return;
    }
    saved_ = limit.rlim_cur;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not the end of the program
    // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise the
    // soft one again without privileges.
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = saved_;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restored after the limit, so the signal stays ignored while the small limit is in force.
    std::signal(SIGXFSZ, previousHandler_);
}

namespace {

// Capabilities 1 and 2 give the mask 0x6. Both numbers are below 32, so they lie in the first of
// the two data words.
constexpr uint32_t FileAccessOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// This thread's capabilities; false when they cannot be read.
bool ThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    // Version 3 splits each set over two 32-bit words, hence the array of two; pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetThreadCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

NoFileAccessOverride::NoFileAccessOverride()
{
    __user_cap_data_struct data[2]{};
    if (!ThreadCapabilities(data)) {
        why_ = SystemError("capget");
        return;
    }
    savedEffective_ = data[0].effective;
    if ((savedEffective_ & FileAccessOverrides) == 0) {
        // Nothing was taken away, so dropped_ stays false and the destructor leaves the thread as
        // it is.
        ok_ = true;
        return;
    }
    // Only the effective set loses the bits: 0xF becomes 0x9. They remain in the permitted set,
    // from which the destructor can raise them again.
    data[0].effective &= ~FileAccessOverrides;
    if (!SetThreadCapabilities(data)) {
        why_ = SystemError("capset");
        return;
    }
    dropped_ = true;
    ok_ = true;
}

NoFileAccessOverride::~NoFileAccessOverride()
{
    __user_cap_data_struct data[2]{};
    // Reads the current sets first, so that only the first effective word is put back and the
    // others keep their present values.
    if (dropped_ && ThreadCapabilities(data)) {
        data[0].effective = savedEffective_;
        SetThreadCapabilities(data);
    }
}
