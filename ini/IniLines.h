#pragma once
// The first pass of the reader: the text cut into lines at LF, CR LF and lone CR, with the \x
// escapes decoded into UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qorINI {

// All lines in one buffer; line i ends with a line feed at lineEnds[i] - 1 and starts at
// lineEnds[i - 1] (0 for the first).
struct IniLines {
    std::string text;
    std::vector<size_t> lineEnds;
};

// Appends the lines of `text` to `out`. A backslash before anything but 'x' is kept with the next
// character, which then never ends a line. A broken \x escape is kept as text without its
// backslash. Throws std::runtime_error for an escape cut off by the end of the text and for a high
// surrogate escape followed by an escape that is not a low surrogate.
void SplitIniLines(std::string_view text, IniLines& out);

} // namespace qorINI
