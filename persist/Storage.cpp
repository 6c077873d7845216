/*
 * Moves whole files between SDL storage and memory. A read looks at an entry's type and size
 * before opening it, then passes the bytes on; a commit writes a temporary name, reads it back and
 * renames it. The local copy made beside a read is only a check, so its failure changes the
 * message and not the result. INI documents try title storage first and a plain folder second,
 * both through the same parser call. The opener, writer and data folder are globals without a
 * lock, so set them before the calls they are meant to affect.
 */
#include "persist/Storage.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <exception>
#include <utility>

#include "ini/IniReader.h"
#include "persist/LocalFiles.h"

namespace {

// Null selects the built-in way. Both pointers are looked up at each use, so a change takes effect
// from the next open or local copy.
UserStorageOpener CustomUserStorageOpener = nullptr;
LocalFileWriter CustomLocalFileWriter = nullptr;
std::string CustomGameDataFolder; // empty: the program's folder

// The caller owns the result and must close it. It may not be ready yet, so readiness has to be
// asked before anything is read or written.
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

// The error text of the SDL call that just failed; callers clear it before the call, so that it is
// never a stale one.
std::string SdlReason()
{
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

std::string Bytes(uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// Travels through SDL's userdata pointer. The name is borrowed, so the string behind it must
// outlive the listing.
struct EntrySearch {
    const char* name;
    bool found;
};

// SDL_ENUM_SUCCESS ends the listing early and still lets the enumerating call return true;
// SDL_ENUM_FAILURE would make a found name look like a folder that cannot be listed.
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
StorageRead MissingOrFailed(SDL_Storage* storage, const std::string& storageName, std::string& why)
{
    // Either separator splits the name: "a/b.ini" gives folder "a" and leaf "b.ini", while a name
    // without one leaves the folder empty, which stands for the storage's root.
    const size_t slash = storageName.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : storageName.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? storageName : storageName.substr(slash + 1);
    EntrySearch search{leaf.c_str(), false};
    SDL_ClearError();
    if (!SDL_EnumerateStorageDirectory(storage, folder.c_str(), FindEntry, &search)) {
        why = "its folder could not be listed: " + SdlReason();
        return StorageRead::Failed;
    }
    // A listed name must not pass for Absent: KeepStoredFileBackup takes Absent to mean nothing is
    // left to lose and lets the file be replaced.
    if (search.found) {
        why = "it is there, but nothing can be learnt about it";
        return StorageRead::Unreadable;
    }
    return StorageRead::Absent;
}

// The user storage, open and ready, closed when the holder goes.
struct ReadyUserStorage {
    SDL_Storage* storage = nullptr;
    // Doubles as the state Ready() tests: a storage that opened but timed out is not null, and
    // only this text marks it as unusable.
    std::string why;

    ReadyUserStorage()
    {
        SDL_ClearError();
        storage = OpenUserStorage();
        if (!storage) {
            why = "the user storage could not be opened: " + SdlReason();
        } else if (!WaitStorageReady(storage)) {
            why = "the user storage did not get ready within " + std::to_string(StorageReadyTimeoutMilliseconds)
                + " ms";
        }
    }
    ~ReadyUserStorage()
    {
        // Also closes a storage that timed out, since the constructor keeps its pointer.
        if (storage) {
            SDL_CloseStorage(storage);
        }
    }
    // A copy would close the same storage twice.
    ReadyUserStorage(const ReadyUserStorage&) = delete;
    ReadyUserStorage& operator=(const ReadyUserStorage&) = delete;
    bool Ready() const { return storage && why.empty(); }
};

// Whether the storage file holds exactly these bytes: its size first, then its content.
bool HoldsExactly(SDL_Storage* storage, const std::string& name, std::string_view bytes, std::string& why)
{
    SDL_PathInfo info{};
    if (!SDL_GetStoragePathInfo(storage, name.c_str(), &info) || info.type != SDL_PATHTYPE_FILE) {
        why = name + " is not there after writing it";
        return false;
    }
    if (info.size != bytes.size()) {
        why = name + " holds " + Bytes(info.size) + " of the " + Bytes(bytes.size()) + " written";
        return false;
    }
    // SDL_ReadStorageFile expects a length equal to the file's own, which the size comparison
    // above has settled.
    std::string stored(bytes.size(), '\0');
    SDL_ClearError();
    if (!SDL_ReadStorageFile(storage, name.c_str(), stored.data(), stored.size())) {
        why = name + " cannot be read back: " + SdlReason();
        return false;
    }
    if (stored != bytes) {
        why = name + " does not hold the bytes written";
        return false;
    }
    return true;
}

// Whether the local file, read back whole, holds exactly the bytes meant for it.
bool LocalFileHolds(const std::string& localPath, std::string_view meant, std::string& why)
{
    std::string bytes;
    std::string readWhy;
    // The expected length serves as the cap, because a longer file could not match anyway.
    if (!ReadLocalFile(localPath, LocalOpen::ReadOwn, meant.size(), bytes, readWhy)) {
        why = "it cannot be read back: " + readWhy;
        return false;
    }
    if (bytes.size() != meant.size()) {
        why = "it holds " + Bytes(bytes.size()) + " of the " + Bytes(meant.size()) + " meant for it";
        return false;
    }
    if (bytes != meant) {
        why = "it does not hold the bytes meant for it";
        return false;
    }
    return true;
}

// Whether the storage lists the name in its folder.
bool Listed(SDL_Storage* storage, const std::string& storageName)
{
    std::string why;
    // Unreadable is what MissingOrFailed gives for a name it found. A folder that cannot be listed
    // gives Failed and so counts as not listed.
    return MissingOrFailed(storage, storageName, why) == StorageRead::Unreadable;
}

// Needs a ready storage and bytes that are not empty, both settled by CommitToUserStorage. The
// real name is first touched by the rename, after the temporary has been read back.
bool CommitBytes(SDL_Storage* storage, const std::string& storageName, std::string_view bytes, std::string& why)
{
    const std::string temporary = StorageTemporaryName(storageName);
    // The name is the game's own: whatever is there (a file left by a crash, a link, a FIFO) goes
    // first, so that the write never opens through it.
    SDL_RemoveStoragePath(storage, temporary.c_str());
    // The removal's result is ignored because there is usually nothing to remove, so this look
    // decides instead. A folder with something in it, for example, survives the removal and stops
    // the commit here.
    SDL_PathInfo info{};
    if (SDL_GetStoragePathInfo(storage, temporary.c_str(), &info)) {
        why = temporary + " is in the way and cannot be removed";
        return false;
    }
    SDL_ClearError();
    // The write's own result is not enough: a full disk can leave a short file behind a success.
    bool committed = SDL_WriteStorageFile(storage, temporary.c_str(), bytes.data(), bytes.size());
    if (!committed) {
        why = "writing " + temporary + " failed: " + SdlReason();
    } else if (HoldsExactly(storage, temporary, bytes, why)) {
        SDL_ClearError();
        committed = SDL_RenameStoragePath(storage, temporary.c_str(), storageName.c_str());
        if (!committed) {
            why = "renaming " + temporary + " over " + storageName + " failed: " + SdlReason();
        }
    } else {
        // HoldsExactly has already filled in why. The flag still carries the write's success and
        // must be dropped, or the cleanup would be skipped and true returned.
        committed = false;
    }
    if (!committed) {
        SDL_RemoveStoragePath(storage, temporary.c_str());
    }
    return committed;
}

} // namespace

// Blocks the calling thread and polls about once a millisecond. Readiness is asked before the
// clock, so a storage that got ready during the last sleep is still accepted.
bool WaitStorageReady(SDL_Storage* storage)
{
    const uint64_t start = SDL_GetTicks();
    for (;;) {
        if (SDL_StorageReady(storage)) {
            return true;
        }
        // Measured from the start: begun at tick 500, it gives up at the first unready poll at
        // tick 2500 or later.
        if (SDL_GetTicks() - start >= StorageReadyTimeoutMilliseconds) {
            break;
        }
        SDL_Delay(1);
    }
    SDL_SetError("Timed out waiting for SDL user storage");
    return false;
}

bool CommitToUserStorage(const std::string& storageName, std::string_view bytes, std::string& why)
{
    // Turned away before the storage is opened, so these cases cost no wait.
    if (storageName.empty() || bytes.empty()) {
        why = storageName.empty() ? "no file name" : "nothing to write";
        return false;
    }
    ReadyUserStorage user;
    if (!user.Ready()) {
        why = user.why;
        return false;
    }
    return CommitBytes(user.storage, storageName, bytes, why);
}

bool CheckLocalCopy(const std::string& localPath, std::string_view bytes, std::string& why)
{
    const bool written = CustomLocalFileWriter ? CustomLocalFileWriter(localPath, bytes, why)
                                               : WriteLocalFile(localPath, bytes, why);
    // A failed write skips the read-back, which keeps the writer's own reason in why.
    const bool held = written && LocalFileHolds(localPath, bytes, why);
    // Runs after a failed write or comparison too, so that a partial copy is not left behind.
    RemoveLocalFile(localPath);
    return held;
}

StorageRead CopyStorageFileToLocal(SDL_Storage* storage, const std::string& storageName, const std::string& localPath,
                                   uint64_t maxBytes, std::string& bytes, std::string& why)
{
    // Cleared first and filled only at the end, so bytes holds something only when the result is
    // Copied.
    bytes.clear();
    why.clear();
    if (!storage || storageName.empty()) {
        why = "no storage or no file name";
        return StorageRead::Failed;
    }
    if (!WaitStorageReady(storage)) {
        why = "the storage did not get ready within " + std::to_string(StorageReadyTimeoutMilliseconds) + " ms";
        return StorageRead::Failed;
    }
    SDL_PathInfo info{};
    if (!SDL_GetStoragePathInfo(storage, storageName.c_str(), &info)) {
        return MissingOrFailed(storage, storageName, why);
    }
    // Refused files are never opened: a FIFO would hold the game up, a huge file the first frame.
    if (info.type != SDL_PATHTYPE_FILE) {
        why = "it is not a regular file";
        return StorageRead::Refused;
    }
    // The cap itself is allowed: with IniFileMaxBytes, 131072 bytes are read and 131073 are
    // refused.
    if (info.size > maxBytes) {
        why = "it is " + Bytes(info.size) + ", more than the " + Bytes(maxBytes) + " read";
        return StorageRead::Refused;
    }
    // Comes after the type check, so that something other than a regular file is refused whatever
    // size it reports, and never passes for absent.
    if (info.size == 0) {
        return StorageRead::Absent; // an empty file holds nothing to lose
    }
    // The cap has bounded this allocation. Reading into a local string keeps a failed read from
    // leaving half-filled bytes with the caller.
    std::string stored(size_t(info.size), '\0');
    SDL_ClearError();
    if (!SDL_ReadStorageFile(storage, storageName.c_str(), stored.data(), info.size)) {
        why = "reading it failed: " + SdlReason();
        return StorageRead::Unreadable;
    }
    // The parsers read these bytes: a local copy that cannot be made (no room, a read-only folder)
    // is told, and costs nothing that was read.
    std::string localWhy = "there is no preference folder for it";
    // An empty path skips the copy and leaves the preset reason standing.
    if (localPath.empty() || !CheckLocalCopy(localPath, stored, localWhy)) {
        why = "its local copy failed: " + localWhy;
    }
    // Moved only now, because the local check above still compares against it.
    bytes = std::move(stored);
    return StorageRead::Copied;
}

StorageRead CopyUserStorageFileToLocal(const std::string& storageName, const std::string& localPath, uint64_t maxBytes,
                                       std::string& bytes, std::string& why)
{
    bytes.clear();
    if (storageName.empty()) {
        why = "no file name";
        return StorageRead::Failed;
    }
    SDL_ClearError();
    SDL_Storage* user = OpenUserStorage();
    if (!user) {
        why = "the user storage could not be opened: " + SdlReason();
        return StorageRead::Failed;
    }
    // This call does the waiting for readiness, so the storage is handed over just as it was
    // opened.
    const StorageRead read = CopyStorageFileToLocal(user, storageName, localPath, maxBytes, bytes, why);
    SDL_CloseStorage(user);
    return read;
}

// No content passes through memory, so this also serves files above the read cap, which
// KeepStoredFileBackup moves aside this way.
bool RenameInUserStorage(const std::string& from, const std::string& to, std::string& why)
{
    ReadyUserStorage user;
    if (!user.Ready()) {
        why = user.why;
        return false;
    }
    SDL_ClearError();
    if (!SDL_RenameStoragePath(user.storage, from.c_str(), to.c_str())) {
        why = "renaming " + from + " to " + to + " failed: " + SdlReason();
        return false;
    }
    return true;
}

void RemoveStaleCommitTemporaries(std::span<const std::string> storageNames)
{
    SDL_Storage* storage = OpenUserStorage();
    if (!storage) {
        return;
    }
    if (SDL_StorageReady(storage)) {
        for (const std::string& name : storageNames) {
            const std::string temporary = StorageTemporaryName(name);
            // Looking at an entry follows a link: a link to a file shows as a file, one that leads
            // nowhere cannot be looked at although its folder lists it.
            SDL_PathInfo info{};
            const bool seen = SDL_GetStoragePathInfo(storage, temporary.c_str(), &info);
            // The folder is listed only when the look failed. A name neither seen nor listed is
            // simply not there, and a folder under that name is left alone.
            if ((seen && info.type == SDL_PATHTYPE_FILE) || (!seen && Listed(storage, temporary))) {
                SDL_RemoveStoragePath(storage, temporary.c_str());
            }
        }
    }
    SDL_CloseStorage(storage);
}

std::string PrefFilePath(const std::string& fileName)
{
    // An empty name would otherwise give the folder itself, which callers would take for the path
    // of a file.
    if (fileName.empty()) {
        return {};
    }
    char* folder = SDL_GetPrefPath(StorageOrganization, StorageApplication);
    if (!folder) {
        return {};
    }
    // Copied before the release, since SDL_GetPrefPath hands over a buffer that the caller must
    // free.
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
    // A colon is refused anywhere, as "C:x" would name a drive on Windows without starting with a
    // separator.
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // Walks the components: in "a/../b" the second starts at 2 with length 2 and is refused, while
    // "a..b" is one component of length 4 and passes. After a trailing separator, start equals the
    // size, the length is 0 and the walk ends.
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

bool LoadIniFromBytes(const std::string& bytes, qorINI::qorINIStream& document)
{
    try {
        return qorINI::LoadFromMemory(document, bytes);
    } catch (const std::exception&) {
        // The parser may have stored entries before it threw; a fresh document keeps them from
        // mixing with the next source.
        document = qorINI::qorINIStream();
        return false;
    }
}

bool LoadLocalIniFile(const std::string& path, qorINI::qorINIStream& document, uint64_t maxBytes)
{
    std::string bytes;
    std::string why;
    if (!ReadLocalFile(path, LocalOpen::ReadData, maxBytes, bytes, why)) {
        std::printf("Unable to open INI file: %s\n", path.c_str());
        // Flushed at once, since stdout can be fully buffered when it goes to a file or pipe.
        std::fflush(stdout);
        return false;
    }
    return LoadIniFromBytes(bytes, document);
}

bool LoadTitleStorageIni(const std::string& relativePath, qorINI::qorINIStream& document)
{
    // Checked once for both sources, as the same path is joined to the plain folder further down.
    if (!IsSafeRelativePath(relativePath)) {
        return false;
    }
    const std::string temporary = PrefFilePath(TitleStorageTemporary);
    // Without a preference folder, title storage is passed over and the plain folder is the only
    // source.
    if (!temporary.empty()) {
        bool loaded = false;
        // Null lets SDL choose its default root. The pointer borrows from the global string, which
        // must not change during the load.
        const char* titleRoot = CustomGameDataFolder.empty() ? nullptr : CustomGameDataFolder.c_str();
        if (SDL_Storage* title = SDL_OpenTitleStorage(titleRoot, 0)) {
            std::string bytes;
            std::string why;
            const bool copied = CopyStorageFileToLocal(title, relativePath, temporary, IniFileMaxBytes, bytes, why)
                == StorageRead::Copied;
            // The bytes are already in memory, so the storage can close before they are parsed.
            SDL_CloseStorage(title);
            loaded = copied && LoadIniFromBytes(bytes, document);
        }
        if (loaded) {
            return true;
        }
    }
    // Unlike the preference path, the text from SDL_GetBasePath stays SDL's own and is not freed
    // here.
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

void SetLocalFileWriter(LocalFileWriter writer)
{
    CustomLocalFileWriter = writer;
}
