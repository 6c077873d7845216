/*
 * Opens, reads, writes and removes files by path, with a Windows and a POSIX version of the
 * functions that touch the system directly. ReadLocalFile and WriteLocalFile are common to both
 * and go through OpenLocalFile. On POSIX that wraps a descriptor from OpenDescriptor, which checks
 * the opened file itself, so the entry checked is the entry used. A failed open, read or write
 * comes back as null or false with a short reason in why.
 */
#include "persist/LocalFiles.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <filesystem>
#include <system_error>

#include "ini/IniFile.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string ErrnoText()
{
    return std::strerror(errno);
}

#ifndef _WIN32

// What an entry that is not a regular file is, for the log.
std::string KindOf(mode_t mode)
{
    // Only an lstat result can be a link here; stat and fstat describe the target instead.
    if (S_ISLNK(mode)) {
        return "it is a symbolic link";
    }
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket";
    }
    return "it is not a regular file";
}

// Why an open failed: the kind of entry in the way, or the system's own reason.
std::string OpenFailure(const std::string& path, LocalOpen how)
{
    // Taken first, because the stat or lstat below may overwrite errno.
    const std::string reason = ErrnoText();
    struct stat st{};
    const int found = how == LocalOpen::ReadData ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    if (found == 0 && !S_ISREG(st.st_mode)) {
        return KindOf(st.st_mode);
    }
    return reason;
}

// A descriptor of a regular file opened as asked, or -1. Opened without waiting, so that a FIFO
// never holds the caller up, and only then checked.
int OpenDescriptor(const std::string& path, LocalOpen how, std::string& why)
{
    // c_str() would end the path at an embedded zero byte, so "a", zero, "b" would open "a"
    // instead.
    if (path.empty() || path.find('\0') != std::string::npos) {
        why = "no usable path";
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO, O_NOCTTY keeps a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of programs started later.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (how) {
    case LocalOpen::ReadData:
        flags |= O_RDONLY;
        break;
    case LocalOpen::ReadOwn:
        flags |= O_RDONLY | O_NOFOLLOW;
        break;
    case LocalOpen::WriteOwn:
        flags |= O_WRONLY | O_CREAT | O_NOFOLLOW; // truncated once it is known to be a regular file
        break;
    case LocalOpen::CreateFresh:
        if (!RemoveLocalFile(path)) {
            why = "it is in the way and cannot be removed";
            return -1;
        }
        // With O_EXCL the open fails if something new has appeared at the path since the removal.
        flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
        break;
    }
    int fd = -1;
    // A signal can interrupt the open before it does anything, so EINTR means try again.
    do {
        fd = open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        why = OpenFailure(path, how);
        return -1;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = S_ISREG(st.st_mode) ? ErrnoText() : KindOf(st.st_mode);
        close(fd);
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; the stream made from this descriptor
    // expects ordinary blocking reads and writes.
    const int status = fcntl(fd, F_GETFL);
    const bool blocking = status >= 0 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    if (!blocking || (how == LocalOpen::WriteOwn && ftruncate(fd, 0) != 0)) {
        why = ErrnoText();
        close(fd);
        return -1;
    }
    return fd;
}

#endif

} // namespace

#ifdef _WIN32

std::FILE* OpenLocalFile(const std::string& path, LocalOpen how, std::string& why)
{
    if (how == LocalOpen::CreateFresh && !RemoveLocalFile(path)) {
        why = "it is in the way and cannot be removed";
        return nullptr;
    }
    const bool reading = how == LocalOpen::ReadData || how == LocalOpen::ReadOwn;
    std::FILE* file = qorINI::OpenIniFile(path, reading ? "rb" : "wb");
    if (!file) {
        why = ErrnoText();
    }
    return file;
}

void RemoveStaleLocalFile(const std::string& path)
{
    std::error_code error;
    // Going through u8string makes the path count as UTF-8 rather than as text in the system's
    // code page.
    const std::filesystem::path native(std::u8string(path.begin(), path.end()));
    const std::filesystem::file_status status = std::filesystem::symlink_status(native, error);
    if (!error && (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) {
        std::filesystem::remove(native, error);
    }
}

bool RemoveLocalFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path native(std::u8string(path.begin(), path.end()));
    // The removal's own error is not the answer: the result comes from looking again, so a path
    // that was already empty gives true.
    std::filesystem::remove(native, error);
    return !std::filesystem::exists(std::filesystem::symlink_status(native, error));
}

#else

std::FILE* OpenLocalFile(const std::string& path, LocalOpen how, std::string& why)
{
    const int fd = OpenDescriptor(path, how, why);
    if (fd < 0) {
        return nullptr;
    }
    const bool reading = how == LocalOpen::ReadData || how == LocalOpen::ReadOwn;
    // fdopen does not truncate even with "wb"; OpenDescriptor has already emptied the file. From
    // here the stream owns the descriptor and fclose closes both, but when fdopen fails the
    // descriptor is still ours to close.
    std::FILE* file = fdopen(fd, reading ? "rb" : "wb");
    if (!file) {
        why = ErrnoText();
        close(fd);
    }
    return file;
}

bool RemoveLocalFile(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    if (unlink(path.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    // unlink refuses a folder with EISDIR or EPERM, depending on the system. rmdir takes only an
    // empty one, so a folder with contents stays and the result is false.
    if ((errno == EISDIR || errno == EPERM) && rmdir(path.c_str()) == 0) {
        return true;
    }
    struct stat st{};
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void RemoveStaleLocalFile(const std::string& path)
{
    struct stat st{};
    if (!path.empty() && lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        unlink(path.c_str());
    }
}

#endif

bool ReadLocalFile(const std::string& path, LocalOpen how, uint64_t maxBytes, std::string& bytes, std::string& why)
{
    std::FILE* file = OpenLocalFile(path, how, why);
    if (!file) {
        return false;
    }
    // Cleared only after a successful open: a failed open leaves the caller's bytes as they were,
    // while a later failure leaves the part read so far.
    bytes.clear();
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) {
            ok = !std::ferror(file);
            if (!ok) {
                why = ErrnoText();
            }
            break;
        }
        // Checked before appending, so bytes never grows past the limit. With maxBytes 100000, a
        // chunk of 65536 and one of 34464 are accepted, and one byte more fails the read.
        if (bytes.size() + got > maxBytes) {
            why = "it is larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
            break;
        }
        bytes.append(chunk, got);
    }
    std::fclose(file);
    return ok;
}

bool WriteLocalFile(const std::string& path, std::string_view bytes, std::string& why)
{
    std::FILE* file = OpenLocalFile(path, LocalOpen::CreateFresh, why);
    if (!file) {
        return false;
    }
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Buffered data may reach the system only now, so a full disk can show here although fwrite
    // reported every byte. The reason is saved before fclose can change errno.
    const bool flushed = std::fflush(file) == 0;
    const std::string flushError = flushed ? std::string() : ErrnoText();
    const bool closed = std::fclose(file) == 0;
    if (written == bytes.size() && flushed && closed) {
        return true;
    }
    why = written != bytes.size() ? "only " + std::to_string(written) + " of " + std::to_string(bytes.size())
                                        + " bytes could be written"
                                  : (flushed ? ErrnoText() : flushError);
    // A partly written file is not left behind for a later read.
    RemoveLocalFile(path);
    return false;
}
