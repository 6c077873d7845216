#include "persist/Storage.h"

#include <SDL3/SDL.h>

#include <new>
#include <stdexcept>

namespace {

UserStorageOpener CustomUserStorageOpener = nullptr;
std::string CustomGameDataFolder; // empty: the program's folder

SDL_Storage* OpenUserStorage()
{
    if (CustomUserStorageOpener) {
        return CustomUserStorageOpener();
    }
    return SDL_OpenUserStorage(StorageOrganization, StorageApplication, 0);
}

// The storage's own name for a temporary file: never one of the local temporary names, which live
// in the same folder on a desktop.
std::string StorageTemporaryName(const std::string& storageName)
{
    return storageName + ".new";
}

struct EntrySearch {
    const char* name;
    bool found;
};

SDL_EnumerationResult SDLCALL FindEntry(void* userdata, const char*, const char* fileName)
{
    auto* search = static_cast<EntrySearch*>(userdata);
    if (SDL_strcmp(fileName, search->name) == 0) {
        search->found = true;
        return SDL_ENUM_SUCCESS;
    }
    return SDL_ENUM_CONTINUE;
}

// Absent only when the folder holding the name can be listed and the name is not in it.
StorageRead MissingOrFailed(SDL_Storage* storage, const std::string& storageName)
{
    const size_t slash = storageName.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : storageName.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? storageName : storageName.substr(slash + 1);
    EntrySearch search{leaf.c_str(), false};
    if (!SDL_EnumerateStorageDirectory(storage, folder.c_str(), FindEntry, &search)) {
        return StorageRead::Failed;
    }
    return search.found ? StorageRead::Failed : StorageRead::Absent;
}

// A storage that is open and ready, closed when the holder goes.
struct ReadyStorage {
    SDL_Storage* storage;
    explicit ReadyStorage(SDL_Storage* opened) : storage(opened) {}
    ~ReadyStorage()
    {
        if (storage) {
            SDL_CloseStorage(storage);
        }
    }
    ReadyStorage(const ReadyStorage&) = delete;
    ReadyStorage& operator=(const ReadyStorage&) = delete;
    bool Ready() const { return storage && WaitStorageReady(storage); }
};

bool StorageFileExists(SDL_Storage* storage, const std::string& storageName)
{
    SDL_PathInfo info{};
    return SDL_GetStoragePathInfo(storage, storageName.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}

} // namespace

bool WaitStorageReady(SDL_Storage* storage)
{
    const uint64_t start = SDL_GetTicks();
    for (;;) {
        if (SDL_StorageReady(storage)) {
            return true;
        }
        if (SDL_GetTicks() - start >= StorageReadyTimeoutMilliseconds) {
            break;
        }
        SDL_Delay(1);
    }
    SDL_SetError("Timed out waiting for SDL user storage");
    return false;
}

bool CopyLocalFileToUserStorage(const std::string& storageName, const std::string& localPath, bool keepOldAsBackup)
{
    if (storageName.empty()) {
        return false;
    }
    size_t size = 0;
    void* bytes = SDL_LoadFile(localPath.c_str(), &size);
    if (!bytes) {
        return false;
    }
    bool committed = false;
    if (size > 0) {
        ReadyStorage user(OpenUserStorage());
        // A file kept as backup must be safe before anything replaces it.
        if (user.Ready()
            && (!keepOldAsBackup || !StorageFileExists(user.storage, storageName)
                || SDL_CopyStorageFile(user.storage, storageName.c_str(), (storageName + ".bak").c_str()))) {
            const std::string temporary = StorageTemporaryName(storageName);
            committed = SDL_WriteStorageFile(user.storage, temporary.c_str(), bytes, size)
                && SDL_RenameStoragePath(user.storage, temporary.c_str(), storageName.c_str());
            if (!committed) {
                SDL_RemoveStoragePath(user.storage, temporary.c_str());
            }
        }
    }
    SDL_free(bytes);
    return committed;
}

StorageRead CopyStorageFileToLocal(SDL_Storage* storage, const std::string& storageName, const std::string& localPath,
                                   uint64_t maxBytes)
{
    if (!storage || storageName.empty() || !WaitStorageReady(storage)) {
        return StorageRead::Failed;
    }
    SDL_PathInfo info{};
    if (!SDL_GetStoragePathInfo(storage, storageName.c_str(), &info)) {
        return MissingOrFailed(storage, storageName);
    }
    if (info.type != SDL_PATHTYPE_FILE || info.size > maxBytes) {
        return StorageRead::Failed;
    }
    if (info.size == 0) {
        return StorageRead::Absent; // an empty file holds nothing to lose
    }
    void* buffer = SDL_calloc(1, size_t(info.size));
    if (!buffer) {
        return StorageRead::Failed;
    }
    const bool copied = SDL_ReadStorageFile(storage, storageName.c_str(), buffer, info.size)
        && SDL_SaveFile(localPath.c_str(), buffer, size_t(info.size));
    SDL_free(buffer);
    return copied ? StorageRead::Copied : StorageRead::Failed;
}

StorageRead CopyUserStorageFileToLocal(const std::string& storageName, const std::string& localPath, uint64_t maxBytes)
{
    if (storageName.empty()) {
        return StorageRead::Failed;
    }
    ReadyStorage user(OpenUserStorage());
    if (!user.storage) {
        return StorageRead::Failed;
    }
    return CopyStorageFileToLocal(user.storage, storageName, localPath, maxBytes);
}

bool KeepUserStorageBackup(const std::string& storageName)
{
    ReadyStorage user(OpenUserStorage());
    return !storageName.empty() && user.Ready()
        && SDL_CopyStorageFile(user.storage, storageName.c_str(), (storageName + ".bak").c_str());
}

std::string PrefFilePath(const std::string& fileName)
{
    if (fileName.empty()) {
        return {};
    }
    char* folder = SDL_GetPrefPath(StorageOrganization, StorageApplication);
    if (!folder) {
        return {};
    }
    std::string path = folder;
    SDL_free(folder);
    if (path.empty()) {
        return {};
    }
    if (path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path + fileName;
}

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const size_t length = (end == std::string::npos ? path.size() : end) - start;
        if ((length == 1 && path[start] == '.') || (length == 2 && path.compare(start, 2, "..") == 0)) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

bool LoadLocalIniFile(const std::string& path, qorINI::qorINIStream& document, uint64_t maxBytes)
{
    SDL_PathInfo info{};
    if (!SDL_GetPathInfo(path.c_str(), &info) || info.type != SDL_PATHTYPE_FILE || info.size > maxBytes) {
        return false;
    }
    try {
        return document.Load(path);
    } catch (const std::exception&) {
        // A damaged file is a file not loaded; what it left half-read is dropped.
        document = qorINI::qorINIStream();
        return false;
    }
}

bool LoadTitleStorageIni(const std::string& relativePath, qorINI::qorINIStream& document)
{
    if (!IsSafeRelativePath(relativePath)) {
        return false;
    }
    const std::string temporary = PrefFilePath(".TitleStorageRead.tmp");
    if (!temporary.empty()) {
        bool loaded = false;
        const char* titleRoot = CustomGameDataFolder.empty() ? nullptr : CustomGameDataFolder.c_str();
        if (SDL_Storage* title = SDL_OpenTitleStorage(titleRoot, 0)) {
            const bool copied =
                CopyStorageFileToLocal(title, relativePath, temporary, IniFileMaxBytes) == StorageRead::Copied;
            SDL_CloseStorage(title);
            if (copied) {
                loaded = LoadLocalIniFile(temporary, document, IniFileMaxBytes);
                SDL_RemovePath(temporary.c_str());
            }
        }
        if (loaded) {
            return true;
        }
    }
    const char* base = CustomGameDataFolder.empty() ? SDL_GetBasePath() : CustomGameDataFolder.c_str();
    if (!base || !*base) {
        return false;
    }
    std::string path = base;
    if (path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return LoadLocalIniFile(path + relativePath, document, IniFileMaxBytes);
}

void SetGameDataFolder(const std::string& folder)
{
    CustomGameDataFolder = folder;
}

void SetUserStorageOpener(UserStorageOpener opener)
{
    CustomUserStorageOpener = opener;
}
