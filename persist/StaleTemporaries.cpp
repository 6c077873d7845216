/*
 * Hands both stored files to one call, so the user storage is opened once for them.
 */
#include "persist/StaleTemporaries.h"

#include "persist/LocalFiles.h"
#include "persist/OptionsFile.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "persist/StoredFile.h"

void RemoveStaleTemporaries()
{
    const StoredFile files[] = {OptionsStoredFile, SaveStoredFile};
    RemoveStaleStoredFileTemporaries(files);
    RemoveStaleLocalFile(PrefFilePath(TitleStorageTemporary));
}
