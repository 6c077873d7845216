/*
 * Connects the save token reader and writer to local files. Reading pulls the whole file into the
 * reader's buffer and resets its position; writing hands an open file to the writer, whose
 * CloseSaveStream ends the work.
 */
#include "persist/SaveFiles.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "persist/LocalFiles.h"

bool ReadFileBytes(SaveStreamReader& reader, const std::string& path)
{
    std::string why;
    std::FILE* file = OpenLocalFile(path, LocalOpen::ReadOwn, why);
    if (!file) {
        std::fprintf(stderr, "Unable to read file: %s!\n", path.c_str());
        return false;
    }
    reader.data.clear();
    constexpr uint64_t Limit = std::numeric_limits<uint32_t>::max();
    if (std::fseek(file, 0, SEEK_END) != 0) {
        std::fputs("Error: Failed to seek to end of file, proceeding without reservation!\n", stderr);
    } else {
        // The size serves only to reserve memory; what the loop below reads decides the real
        // length.
        const long end = std::ftell(file);
        if (end < 1) {
            std::fputs("Warning: Unable to determine file size, proceeding without reservation!\n", stderr);
        } else if (uint64_t(end) <= Limit) {
            reader.data.reserve(size_t(end));
        }
        std::rewind(file);
    }
    reader.size = 0;
    reader.cursor = 0;
    reader.depth = 0;
    uint8_t chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) {
            // A read of nothing means either the end or an error, and ferror tells them apart.
            ok = !std::ferror(file);
            break;
        }
        // Tested before the chunk is added, so the buffer never outgrows the limit and the
        // narrowing to 32 bits below loses nothing.
        if (reader.data.size() + got > Limit) {
            ok = false;
            break;
        }
        reader.data.insert(reader.data.end(), chunk, chunk + got);
    }
    std::fclose(file);
    reader.size = uint32_t(reader.data.size());
    return ok;
}

bool OpenFileForWrite(SaveStreamWriter& writer, const std::string& path)
{
    std::string why;
    std::FILE* file = OpenLocalFile(path, LocalOpen::WriteOwn, why);
    if (!file) {
        std::fprintf(stderr, "Unable to write file: %s\n", path.c_str());
        return false;
    }
    // The old file is closed only once the new one is open, so a failed open leaves the writer as
    // it was.
    if (writer.file) {
        CloseSaveStream(writer);
    }
    writer.file = file;
    // Clears what the previous file left behind, so that neither its failure nor its pending bytes
    // reach the new one.
    writer.failed = false;
    writer.pending.clear();
    return true;
}
