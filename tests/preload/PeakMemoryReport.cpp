// Preloaded with the scripted player: when the program ends, its own peak resident memory (VmHWM,
// in KiB) is written to the file that VQ_PEAK_MEMORY_FILE names. Read from outside, the figure is
// gone with the process, and wait4's ru_maxrss of a spawned child starts at its parent's peak.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The number after "VmHWM:" in the status text, as its digits; empty when there is none.
size_t PeakDigits(const char* status, const char*& digits)
{
    const char* line = std::strstr(status, "VmHWM:");
    if (!line) {
        return 0;
    }
    digits = line + std::strlen("VmHWM:");
    while (*digits == ' ' || *digits == '\t') {
        ++digits;
    }
    size_t count = 0;
    while (digits[count] >= '0' && digits[count] <= '9') {
        ++count;
    }
    return count;
}

__attribute__((destructor)) void ReportPeakMemory()
{
    const char* path = std::getenv("VQ_PEAK_MEMORY_FILE");
    if (!path || !*path) {
        return;
    }
    char status[8192];
    const int in = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    const ssize_t got = read(in, status, sizeof status - 1);
    close(in);
    if (got <= 0) {
        return;
    }
    status[got] = '\0';
    const char* digits = nullptr;
    const size_t count = PeakDigits(status, digits);
    const int out = count > 0 ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (out >= 0) {
        [[maybe_unused]] const ssize_t written = write(out, digits, count);
        close(out);
    }
}

} // namespace
