#pragma once
// The first pass of the reader: the text cut into lines at LF, CR LF and lone CR, with the \x
// escapes decoded into UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qorINI {

// The lines of a text, without their line ends. A line that reads as it stands is a view into the
// text; only a line whose escapes change it is copied, decoded, into `decoded`.
struct IniLines {
    // One for every line of the text, however short: two words each.
    struct Line {
        static constexpr size_t DecodedBit = ~(~size_t(0) >> 1);

        size_t start = 0; // in the text, or in `decoded` with DecodedBit set
        size_t size = 0;

        bool Decoded() const { return (start & DecodedBit) != 0; }
        size_t Start() const { return start & ~DecodedBit; }
    };

    std::string_view source;
    std::string decoded;
    std::vector<Line> lines;

    // The text of line i; valid while the source text and this record live unchanged.
    std::string_view Text(size_t i) const
    {
        const Line& line = lines[i];
        return (line.Decoded() ? std::string_view(decoded) : source).substr(line.Start(), line.size);
    }
};

// Cuts `text` into `out` (which must be empty). A backslash before anything but 'x' is kept with
// the next character, which then never ends a line. A broken \x escape is kept as text without its
// backslash. Throws std::runtime_error for an escape cut off by the end of the text and for a high
// surrogate escape followed by an escape that is not a low surrogate.
void SplitIniLines(std::string_view text, IniLines& out);

} // namespace qorINI
