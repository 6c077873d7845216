#include "support/StorageFaults.h"

#include <SDL3/SDL.h>

#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "persist/Storage.h"

namespace {

StorageFault ActiveFault = StorageFault::NeverReady;

SDL_Storage* Inner(void* userdata)
{
    return static_cast<SDL_Storage*>(userdata);
}

bool SDLCALL FaultyClose(void* userdata)
{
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
    if (ActiveFault == StorageFault::ReadFails) {
        return SDL_SetError("read failed");
    }
    return SDL_ReadStorageFile(Inner(userdata), path, destination, length);
}

bool SDLCALL FaultyWrite(void* userdata, const char* path, const void* source, Uint64 length)
{
    switch (ActiveFault) {
    case StorageFault::WriteStopsHalfway:
        SDL_WriteStorageFile(Inner(userdata), path, source, length / 2);
        return SDL_SetError("No space left on device");
    case StorageFault::WriteLiesWithNothing:
        SDL_WriteStorageFile(Inner(userdata), path, source, 0);
        return true;
    case StorageFault::WriteLiesWithHalf:
        SDL_WriteStorageFile(Inner(userdata), path, source, length / 2);
        return true;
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
    if (ActiveFault == StorageFault::RenameFails) {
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

SDL_Storage* OpenFaultyStorage()
{
    SDL_Storage* inner = SDL_OpenUserStorage(StorageOrganization, StorageApplication, 0);
    if (!inner) {
        return nullptr;
    }
    SDL_StorageInterface iface;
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
        SDL_CloseStorage(inner);
    }
    return outer;
}

} // namespace

ScopedStorageFault::ScopedStorageFault(StorageFault fault)
{
    ActiveFault = fault;
    SetUserStorageOpener(OpenFaultyStorage);
}

ScopedStorageFault::~ScopedStorageFault()
{
    SetUserStorageOpener(nullptr);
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
    std::filesystem::remove_all(path, ignored);
    switch (squatter) {
    case Squatter::Fifo:
        mkfifo(path.c_str(), 0600);
        break;
    case Squatter::LinkToAFile:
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
        std::ofstream(path / "inside", std::ios::binary) << "kept";
        break;
    }
}

HangGuard::HangGuard(unsigned seconds)
{
    alarm(seconds);
}

HangGuard::~HangGuard()
{
    alarm(0);
}
