/*
 * Reads and replaces a stored file as a whole, and holds back the replacement while an unusable
 * older one still needs a backup. The caller owns that state as a keepBackup flag: reading or
 * KeepUnusableStoredFile sets it, and KeepStoredFileBackup clears it. The write functions do not
 * look at the flag, so KeepStoredFileBackup has to be called, and return true, before
 * WriteStoredFile or CommitStoredFile.
 */
#include "persist/StoredFile.h"

#include <SDL3/SDL.h>

#include <utility>

#include "persist/LocalFiles.h"

namespace {

std::string BackupName(const StoredFile& file)
{
    return std::string(file.name) + ".bak";
}

void LogNotReplaced(const StoredFile& file, const std::string& why)
{
    SDL_Log("%s was not replaced: %s", file.name, why.c_str());
}

// The stored file read whole through its local temporary.
StorageRead CopyStoredFileOut(const StoredFile& file, std::string& bytes, std::string& why)
{
    const std::string temporary = StoredFileTemporary(file);
    if (temporary.empty()) {
        // The copy below would clear the bytes itself; this early return never reaches it.
        bytes.clear();
        why = "there is no preference folder for its local copy";
        return StorageRead::Failed;
    }
    return CopyUserStorageFileToLocal(file.name, temporary, file.maxBytes, bytes, why);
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
    if (read == StorageRead::Refused || read == StorageRead::Failed) {
        // The flag is only ever set here, so a good read does not clear a mark the caller already
        // holds.
        keepBackup = true;
        SDL_Log("%s %s (%s); it is not replaced before %s holds it", file.name,
                read == StorageRead::Refused ? "is refused" : "could not be read", why.c_str(),
                BackupName(file).c_str());
    }
    return read;
}

void KeepUnusableStoredFile(const StoredFile& file, const char* why, bool& keepBackup)
{
    keepBackup = true;
    SDL_Log("%s could not be read (%s); it is not replaced before %s holds it", file.name, why,
            BackupName(file).c_str());
}

bool KeepStoredFileBackup(const StoredFile& file, bool& keepBackup, std::string& previous)
{
    previous.clear();
    if (!keepBackup) {
        return true;
    }
    const std::string backup = BackupName(file);
    std::string why;
    std::string bytes;
    // The file is read afresh instead of relying on the earlier outcome: one that failed at
    // start-up may be readable now, or gone.
    switch (CopyStoredFileOut(file, bytes, why)) {
    case StorageRead::Absent:
        keepBackup = false; // nothing is left to lose
        return true;
    case StorageRead::Copied:
        // An older backup is replaced only by a whole one.
        if (!CommitToUserStorage(backup, bytes, why)) {
            // Leaving the switch keeps the mark set and returns false, so the next attempt tries
            // the backup again.
            break;
        }
        keepBackup = false;
        previous = std::move(bytes);
        SDL_Log("The unreadable %s was kept as %s", file.name, backup.c_str());
        return true;
    case StorageRead::Refused:
        // Never read, so never copied: moved aside whole, however large.
        if (!RenameInUserStorage(file.name, backup, why)) {
            break;
        }
        keepBackup = false;
        SDL_Log("The refused %s was kept as %s by renaming it", file.name, backup.c_str());
        return true;
    case StorageRead::Failed:
        break;
    }
    SDL_Log("%s is not replaced: no backup of it could be made (%s)", file.name, why.c_str());
    return false;
}

bool CommitStoredFile(const StoredFile& file, const std::string& temporary, std::string_view meant)
{
    std::string why;
    const bool committed = CopyLocalFileToUserStorage(file.name, temporary, meant, why);
    RemoveLocalFile(temporary);
    if (!committed) {
        LogNotReplaced(file, why);
    }
    return committed;
}

bool WriteStoredFile(const StoredFile& file, std::string_view meant)
{
    const std::string temporary = StoredFileTemporary(file);
    // This text survives only when the path is empty, as the condition then stops before
    // WriteLocalFile can put its own reason there.
    std::string why = "there is no preference folder for its local temporary";
    if (temporary.empty() || !WriteLocalFile(temporary, meant, why)) {
        LogNotReplaced(file, "its local temporary could not be written: " + why);
        return false;
    }
    return CommitStoredFile(file, temporary, meant);
}
