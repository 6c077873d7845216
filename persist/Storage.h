#pragma once
// The only road to persistent files: the user storage (Config.ini, SaveState.bin), the read-only
// title storage (game data, with the program's folder as fallback) and the local temporaries in the
// preference folder. Every file is read whole into memory and the parsers read those bytes; each
// transfer is also copied through a local temporary and checked where that works, but a local
// temporary that cannot be written never costs a file that was read, nor a write.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ini/IniDocument.h"

struct SDL_Storage;

inline constexpr const char* StorageOrganization = "Ostrel";
inline constexpr const char* StorageApplication = "VelmoraQuell";
inline constexpr uint32_t StorageReadyTimeoutMilliseconds = 2000;

// Largest files read: anything bigger counts as damaged and is never copied.
inline constexpr uint64_t SaveFileMaxBytes = uint64_t(16) << 20;
// The game's INI files hold a few KiB. A document keeps an entry of about 150 bytes for every line,
// so a file of nothing but line ends at this size still reads in a small multiple of a normal
// start's memory.
inline constexpr uint64_t IniFileMaxBytes = uint64_t(128) << 10;

// The local temporary of the title-storage reads, in the preference folder.
inline constexpr const char* TitleStorageTemporary = ".TitleStorageRead.tmp";

// A copy out of storage.
enum class StorageRead {
    Copied,     // the whole file, in memory
    Absent,     // not there, or empty
    Refused,    // there, but never opened: not a regular file, or larger than the cap
    Unreadable, // there, but it cannot be read: the read failed, or nothing can be learnt about it
    Failed,     // the storage itself failed: not opened, not ready, its folder not listed
};

// True when the storage reports ready within StorageReadyTimeoutMilliseconds; otherwise sets the
// SDL error "Timed out waiting for SDL user storage" and gives false.
bool WaitStorageReady(SDL_Storage* storage);

// Commits the bytes into user storage under the name: they are written as name + ".new" (whatever
// was there before removed first), checked to be exactly these bytes, and renamed over the old
// file, so that the old file or the new one survives any failure or crash. Empty bytes are never
// written. False, with why, on any failure: the old file is then untouched and no ".new" is left.
bool CommitToUserStorage(const std::string& storageName, std::string_view bytes, std::string& why);

// Writes the bytes as a fresh local file, reads it back whole and removes it: true when it held
// exactly them; false, with why, when it could not be written or came back otherwise.
bool CheckLocalCopy(const std::string& localPath, std::string_view bytes, std::string& why);

// Reads the storage file whole into bytes, then copies them to the local path (empty: none) and
// checks that copy, which is removed afterwards. A file read whole is Copied whether or not its
// local copy worked; why then says how the local copy failed, and is empty when it did not. A file
// that is not a regular file or is above maxBytes is Refused, unread; why says what went wrong.
StorageRead CopyStorageFileToLocal(SDL_Storage* storage, const std::string& storageName, const std::string& localPath,
                                   uint64_t maxBytes, std::string& bytes, std::string& why);

// CopyStorageFileToLocal on the user storage, opened and closed around the copy.
StorageRead CopyUserStorageFileToLocal(const std::string& storageName, const std::string& localPath,
                                       uint64_t maxBytes, std::string& bytes, std::string& why);

// Renames a user-storage file over whatever has the new name; false, with why, when it failed.
bool RenameInUserStorage(const std::string& from, const std::string& to, std::string& why);

// Removes what an earlier run left of the commits of these user-storage files (their name +
// ".new"), when it is a regular file or a link, which goes itself, never what it points at. Other
// things are left to the next commit of that name. Nothing is waited for: storage that is not
// ready at once is left as it is.
void RemoveStaleCommitTemporaries(std::span<const std::string> storageNames);

// Path of the file in the preference folder, or empty text when there is none.
std::string PrefFilePath(const std::string& fileName);

// True when the path stays inside the folder it is joined to: not empty, not absolute, no ':' and
// no component that is exactly "." or "..", with '/' and '\' both counting as separators.
bool IsSafeRelativePath(const std::string& path);

// Loads the document from title storage, else from the program's folder. Files above
// IniFileMaxBytes and every error the INI library raises count as not loaded; the document is
// then left empty before the next source is tried.
bool LoadTitleStorageIni(const std::string& relativePath, qorINI::qorINIStream& document);

// Loads the bytes of a whole file into the document; every error the INI library raises counts
// as not loaded, and what it left half-read is dropped.
bool LoadIniFromBytes(const std::string& bytes, qorINI::qorINIStream& document);

// Loads a regular local file of at most maxBytes (links followed: it is game data) into the
// document; false for anything else, a failed load or any error the INI library raises.
bool LoadLocalIniFile(const std::string& path, qorINI::qorINIStream& document, uint64_t maxBytes);

// Tests read the game data from another folder, both as title storage and as the program's
// folder; empty text restores the program's own folder.
void SetGameDataFolder(const std::string& folder);

// Tests replace how the user storage is opened, to make its calls fail; null restores SDL's own.
using UserStorageOpener = SDL_Storage* (*)();
void SetUserStorageOpener(UserStorageOpener opener);

// Tests replace how local copies are written, to make them fail or come back otherwise; null
// restores WriteLocalFile.
using LocalFileWriter = bool (*)(const std::string& path, std::string_view bytes, std::string& why);
void SetLocalFileWriter(LocalFileWriter writer);
