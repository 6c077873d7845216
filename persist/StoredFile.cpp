#include "persist/StoredFile.h"

#include <SDL3/SDL.h>

#include <utility>
#include <vector>

#include "persist/LocalFiles.h"

namespace {

std::string BackupName(const StoredFile& file)
{
    return std::string(file.name) + ".bak";
}

// The stored file read whole, through its local temporary where there is one.
StorageRead CopyStoredFileOut(const StoredFile& file, std::string& bytes, std::string& why)
{
    return CopyUserStorageFileToLocal(file.name, StoredFileTemporary(file), file.maxBytes, bytes, why);
}

// Moves the file aside whole as its backup; logged once it is there.
bool RenameToBackup(const StoredFile& file, const char* kind, std::string& why)
{
    const std::string backup = BackupName(file);
    if (!RenameInUserStorage(file.name, backup, why)) {
        return false;
    }
    SDL_Log("The %s %s was kept as %s by renaming it", kind, file.name, backup.c_str());
    return true;
}

} // namespace

std::string StoredFileTemporary(const StoredFile& file)
{
    return PrefFilePath(file.localTemporary);
}

StorageRead ReadStoredFile(const StoredFile& file, std::string& bytes, bool& keepBackup)
{
    std::string why;
    const StorageRead read = CopyStoredFileOut(file, bytes, why);
    switch (read) {
    case StorageRead::Copied:
        if (!why.empty()) {
            SDL_Log("%s was read whole, but %s; the bytes read are used", file.name, why.c_str());
        }
        break;
    case StorageRead::Absent:
        break;
    case StorageRead::Refused:
    case StorageRead::Unreadable:
    case StorageRead::Failed:
        keepBackup = true;
        SDL_Log("%s %s (%s); it is not replaced before %s holds it", file.name,
                read == StorageRead::Refused ? "is refused" : "could not be read", why.c_str(),
                BackupName(file).c_str());
        break;
    }
    return read;
}

void KeepUnusableStoredFile(const StoredFile& file, const char* why, bool& keepBackup)
{
    keepBackup = true;
    SDL_Log("%s could not be read (%s); it is not replaced before %s holds it", file.name, why,
            BackupName(file).c_str());
}

bool KeepStoredFileBackup(const StoredFile& file, bool& keepBackup, std::string& previous, std::string& why)
{
    previous.clear();
    if (!keepBackup) {
        return true;
    }
    const std::string backup = BackupName(file);
    std::string reason;
    std::string bytes;
    switch (CopyStoredFileOut(file, bytes, reason)) {
    case StorageRead::Absent:
        keepBackup = false; // nothing is left to lose
        return true;
    case StorageRead::Copied:
        // An older backup is replaced only by a whole one.
        if (!CommitToUserStorage(backup, bytes, reason)) {
            break;
        }
        keepBackup = false;
        previous = std::move(bytes);
        SDL_Log("The unreadable %s was kept as %s", file.name, backup.c_str());
        return true;
    case StorageRead::Refused:
        // Never read, so never copied: moved aside whole, however large.
        if (!RenameToBackup(file, "refused", reason)) {
            break;
        }
        keepBackup = false;
        return true;
    case StorageRead::Unreadable: {
        // It cannot be copied, but it may still be moved aside whole.
        std::string renameWhy;
        if (!RenameToBackup(file, "unreadable", renameWhy)) {
            reason += "; " + renameWhy;
            break;
        }
        keepBackup = false;
        return true;
    }
    case StorageRead::Failed:
        break;
    }
    why = "no backup of it could be made: " + reason;
    return false;
}

bool WriteStoredFile(const StoredFile& file, std::string_view meant, std::string& why)
{
    const std::string temporary = StoredFileTemporary(file);
    std::string localWhy = "there is no preference folder for it";
    // The local temporary is gone again before the commit, which goes on from the bytes and is
    // checked on its own: room for one copy beside the old file is enough.
    const bool local = !temporary.empty() && CheckLocalCopy(temporary, meant, localWhy);
    if (CommitToUserStorage(file.name, meant, why)) {
        return true;
    }
    if (!local) {
        why += "; its local temporary failed too: " + localWhy;
    }
    return false;
}

void RemoveStaleStoredFileTemporaries(std::span<const StoredFile> files)
{
    std::vector<std::string> committed;
    for (const StoredFile& file : files) {
        RemoveStaleLocalFile(StoredFileTemporary(file));
        committed.push_back(file.name);
        committed.push_back(BackupName(file));
    }
    RemoveStaleCommitTemporaries(committed);
}
