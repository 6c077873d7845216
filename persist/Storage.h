#pragma once
// The only road to persistent files: the user storage (Config.ini, SaveState.bin), the read-only
// title storage (game data, with the program's folder as fallback) and local files in the
// preference folder that the parsers read and write.
#include <cstdint>
#include <string>

#include "ini/IniDocument.h"

struct SDL_Storage;

inline constexpr const char* StorageOrganization = "Ostrel";
inline constexpr const char* StorageApplication = "VelmoraQuell";
inline constexpr uint32_t StorageReadyTimeoutMilliseconds = 2000;

// Largest files read: anything bigger counts as damaged and is never copied.
inline constexpr uint64_t SaveFileMaxBytes = uint64_t(16) << 20;
inline constexpr uint64_t IniFileMaxBytes = uint64_t(1) << 20;

// A copy out of storage: only Absent means that the file is not there (or is empty).
enum class StorageRead { Copied, Absent, Failed };

// True when the storage reports ready within StorageReadyTimeoutMilliseconds; otherwise sets the
// SDL error "Timed out waiting for SDL user storage" and gives false.
bool WaitStorageReady(SDL_Storage* storage);

// Commits the complete local file into user storage under the name: its bytes are written under a
// temporary storage name and renamed over the old file, so the old file or the new one survives a
// crash at any instant. With keepOldAsBackup the old file is first copied to name + ".bak". An
// empty local file is never written. False on any failure; the old file is then untouched.
bool CopyLocalFileToUserStorage(const std::string& storageName, const std::string& localPath,
                                bool keepOldAsBackup = false);

// Copies the storage file to the local path; a file above maxBytes is Failed, unread.
StorageRead CopyStorageFileToLocal(SDL_Storage* storage, const std::string& storageName,
                                   const std::string& localPath, uint64_t maxBytes);

// CopyStorageFileToLocal on the user storage, opened and closed around the copy.
StorageRead CopyUserStorageFileToLocal(const std::string& storageName, const std::string& localPath,
                                       uint64_t maxBytes);

// Copies a user-storage file to name + ".bak" beside it; true when the copy exists afterwards.
bool KeepUserStorageBackup(const std::string& storageName);

// Path of the file in the preference folder, or empty text when there is none.
std::string PrefFilePath(const std::string& fileName);

// True when the path stays inside the folder it is joined to: not empty, not absolute, no ':' and
// no component that is exactly "." or "..", with '/' and '\' both counting as separators.
bool IsSafeRelativePath(const std::string& path);

// Loads the document from title storage, else from the program's folder. Files above
// IniFileMaxBytes and every error the INI library raises count as not loaded; the document is
// then left empty before the next source is tried.
bool LoadTitleStorageIni(const std::string& relativePath, qorINI::qorINIStream& document);

// qorINIStream::Load of a local file that is at most maxBytes long; false for a bigger file, a
// failed load or any error the INI library raises.
bool LoadLocalIniFile(const std::string& path, qorINI::qorINIStream& document, uint64_t maxBytes);

// Tests read the game data from another folder, both as title storage and as the program's
// folder; empty text restores the program's own folder.
void SetGameDataFolder(const std::string& folder);

// Tests replace how the user storage is opened, to make its calls fail; null restores SDL's own.
using UserStorageOpener = SDL_Storage* (*)();
void SetUserStorageOpener(UserStorageOpener opener);
