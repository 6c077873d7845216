#include "ini/IniLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// The next position of one byte at or after a point that only moves forward. Each search starts
// where the last one ended, so that all the searches of one text read it once: a text of lone
// carriage returns, where no line feed follows, costs no more than one of line feeds.
class NextByte {
public:
    NextByte(std::string_view text, char byte) : text_(text), byte_(byte) {}

    // The first position at or after `from` that holds the byte, or the text's size.
    size_t From(size_t from)
    {
        if (!searched_ || at_ < from) {
            const void* found =
                from < text_.size() ? std::memchr(text_.data() + from, byte_, text_.size() - from) : nullptr;
            at_ = found ? size_t(static_cast<const char*>(found) - text_.data()) : text_.size();
            searched_ = true;
        }
        return at_;
    }

private:
    std::string_view text_;
    char byte_;
    size_t at_ = 0;
    bool searched_ = false;
};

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

// The line ends in the text (line feeds, and carriage returns before anything else), found with
// the library scan rather than byte by byte.
size_t CountLineEnds(std::string_view text)
{
    size_t count = 0;
    NextByte feeds(text, '\n');
    for (size_t at = feeds.From(0); at < text.size(); at = feeds.From(at + 1)) {
        ++count;
    }
    NextByte returns(text, '\r');
    for (size_t at = returns.From(0); at < text.size(); at = returns.From(at + 1)) {
        count += at + 1 < text.size() && text[at + 1] == '\n' ? 0 : 1;
    }
    return count;
}

} // namespace

void SplitIniLines(std::string_view text, IniLines& out)
{
    out.source = text;
    out.lines.reserve(CountLineEnds(text) + 1);
    // The line being cut: text[lineStart, verbatimEnd) while it reads as it stands, else the tail
    // of `decoded` from decodedStart.
    size_t lineStart = 0;
    size_t verbatimEnd = 0;
    bool decoding = false;
    size_t decodedStart = 0;
    const auto startDecoding = [&] {
        if (!decoding) {
            decodedStart = out.decoded.size();
            out.decoded.append(text.data() + lineStart, verbatimEnd - lineStart);
            decoding = true;
        }
    };
    const auto keep = [&](size_t from, size_t to) {
        if (decoding) {
            out.decoded.append(text.data() + from, to - from);
        } else {
            verbatimEnd = to;
        }
    };
    const auto closeLine = [&](size_t next) {
        if (decoding) {
            out.lines.push_back({decodedStart | IniLines::Line::DecodedBit, out.decoded.size() - decodedStart});
        } else {
            out.lines.push_back({lineStart, verbatimEnd - lineStart});
        }
        decoding = false;
        lineStart = verbatimEnd = next;
    };
    NextByte feeds(text, '\n');
    NextByte returns(text, '\r');
    NextByte backslashes(text, '\\');
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t feedAt = feeds.From(pos);
        const size_t returnAt = returns.From(pos);
        const size_t backslashAt = backslashes.From(pos);
        // Most lines hold neither an escape nor a carriage return of their own: they are taken whole.
        if (pos == lineStart && feedAt < text.size()) {
            const size_t contentEnd = feedAt > pos && text[feedAt - 1] == '\r' ? feedAt - 1 : feedAt;
            if (backslashAt >= contentEnd && returnAt >= contentEnd) {
                verbatimEnd = contentEnd;
                closeLine(feedAt + 1);
                pos = feedAt + 1;
                continue;
            }
        }
        // The run of ordinary bytes up to the next line end or backslash, in one go.
        const size_t run = std::min({feedAt, returnAt, backslashAt});
        keep(pos, run);
        pos = run;
        if (pos >= text.size()) {
            break;
        }
        const char c = text[pos];
        if (c == '\n') {
            closeLine(pos + 1);
            ++pos;
        } else if (c == '\r') {
            if (pos + 1 >= text.size()) {
                ++pos; // a carriage return at the very end is dropped
            } else {
                pos += text[pos + 1] == '\n' ? 2 : 1;
                closeLine(pos);
            }
        } else if (pos + 1 >= text.size()) {
            ++pos; // a backslash at the very end is dropped
        } else if (text[pos + 1] != 'x') {
            keep(pos, pos + 2); // kept as it is, never a line end or escape
            pos += 2;
        } else {
            const size_t digitsStart = pos + 2;
            size_t cursor = digitsStart;
            uint32_t codePoint = 0;
            size_t read = 0;
            startDecoding();
            if (!ReadHexQuad(text, cursor, codePoint, read)) {
                // Not an escape after all: drop the backslash, keep 'x' and the digits read so far.
                out.decoded.append(text.data() + pos + 1, 1 + read);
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
            AppendCodePointUtf8(codePoint, out.decoded);
            pos = cursor;
        }
    }
    if (decoding ? out.decoded.size() > decodedStart : verbatimEnd > lineStart) {
        closeLine(text.size());
    }
}

} // namespace qorINI
