#include "ini/IniLines.h"

#include <cstdint>
#include <stdexcept>

#include "ini/IniEncoding.h"

namespace qorINI {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

const char* const EscapeBeyondEndMessage = "Read beyond end of file, and found invalid unicode escape sequence!";

// Reads the four hex digits after "\x" at `pos`. Returns false at the first non-hex character,
// leaving `pos` on it and the digits read so far in `read`.
bool ReadHexQuad(std::string_view text, size_t& pos, uint32_t& value, size_t& read)
{
    value = 0;
    for (read = 0; read < 4; ++read, ++pos) {
        if (pos >= text.size()) {
            throw std::runtime_error(EscapeBeyondEndMessage);
        }
        const int digit = HexValue(text[pos]);
        if (digit < 0) {
            return false;
        }
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return true;
}

} // namespace

void SplitIniLines(std::string_view text, IniLines& out)
{
    std::string& line = out.text;
    line.reserve(text.size() + 1);
    size_t lineStart = 0;
    const auto closeLine = [&] {
        line.push_back('\n');
        out.lineEnds.push_back(line.size());
        lineStart = line.size();
    };
    size_t pos = 0;
    while (pos < text.size()) {
        // Copy the run of ordinary bytes in one go.
        size_t run = pos;
        while (run < text.size() && text[run] != '\n' && text[run] != '\r' && text[run] != '\\') {
            ++run;
        }
        line.append(text.data() + pos, run - pos);
        pos = run;
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        if (c == '\n') {
            closeLine();
            ++pos;
        } else if (c == '\r') {
            if (pos + 1 >= text.size()) {
                ++pos; // a carriage return at the very end is dropped
            } else {
                closeLine();
                pos += text[pos + 1] == '\n' ? 2 : 1;
            }
        } else if (pos + 1 >= text.size()) {
            ++pos; // a backslash at the very end is dropped
        } else if (text[pos + 1] != 'x') {
            line.append(text.data() + pos, 2); // kept as it is, never a line end or escape
            pos += 2;
        } else {
            const size_t digitsStart = pos + 2;
            size_t cursor = digitsStart;
            uint32_t codePoint = 0;
            size_t read = 0;
            if (!ReadHexQuad(text, cursor, codePoint, read)) {
                // Not an escape after all: drop the backslash, keep 'x' and the digits read so far.
                line.append(text.data() + pos + 1, 1 + read);
                pos = cursor;
                continue;
            }
            if (IsHighSurrogate(codePoint) && cursor + 1 < text.size() && text[cursor] == '\\' &&
                text[cursor + 1] == 'x') {
                cursor += 2;
                uint32_t low = 0;
                if (!ReadHexQuad(text, cursor, low, read)) {
                    throw std::runtime_error("Invalid code point for UTF-16 low surrogate pair!");
                }
                if (!IsLowSurrogate(low)) {
                    throw std::runtime_error("Invalid code point range for UTF-16 low surrogate pair!");
                }
                codePoint = JoinSurrogates(codePoint, low);
            }
            line.append(CodePointToUtf8(codePoint));
            pos = cursor;
        }
    }
    if (line.size() > lineStart) {
        closeLine();
    }
}

} // namespace qorINI
