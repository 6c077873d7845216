/*
 * Turns a document in memory into INI text, encodes that text and writes it to a file. A Formatter
 * walks the sections and their entries in order and appends to one output string, with names,
 * values and comments passing through AppendEscaped. EncodeFile then puts the encoding's mark in
 * front of the encoded text, and WriteFileBytes stores the result. Saving to memory and saving to
 * a file share the formatting and encoding steps and differ only in the last one. Text that is not
 * valid UTF-8 stops the work with an exception while formatting, before a file is opened.
 */
#include "ini/IniWriter.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "ini/IniEncoding.h"
#include "ini/IniFile.h"

namespace qorINI {

namespace {

const char* const HexDigits = "0123456789abcdef";

// "\x" and the value in lower-case hex, at least four digits.
void AppendHexEscape(uint32_t value, std::string& out)
{
    // Eight places are enough for a 32-bit value, which has at most eight hex digits.
    char digits[8];
    int count = 0;
    // Digits come out lowest first, so they are collected here and written backwards below. 0xE9
    // gives '9', 'e', then two padding zeros, and is written as \x00e9. The do loop makes zero
    // yield a digit too.
    do {
        digits[count++] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count < 4) {
        digits[count++] = '0';
    }
    out += "\\x";
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

// Must not return: after a bad lead byte the length in AppendEscaped is still 0, so carrying on
// would never move past that byte.
[[noreturn]] void ThrowInvalidUtf8() { throw std::runtime_error("Invalid UTF-8 sequence!"); }

void AppendEscaped(std::string_view text, std::string& out)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
            case 0x08: out += "\\b"; break;
            case 0x09: out += "\\t"; break;
            case 0x0A: out += "\\n"; break;
            case 0x0B: out += "\\v"; break;
            case 0x0C: out += "\\f"; break;
            case 0x0D: out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (byte < 0x1F) {
                    AppendHexEscape(byte, out);
                } else {
                    out.push_back(static_cast<char>(byte));
                }
                break;
            }
            ++i;
            continue;
        }
        // The lead byte gives the sequence length and the top bits of the code point; each
        // following byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 0xE9.
        size_t length = 0;
        uint32_t codePoint = 0;
        if (byte >= 0xC0 && byte <= 0xDF) {
            length = 2;
            codePoint = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            codePoint = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF7) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            // Bytes 0x80 to 0xBF only continue a sequence and 0xF8 to 0xFF never occur in UTF-8,
            // so neither can start one.
            ThrowInvalidUtf8();
        }
        for (size_t k = 1; k < length; ++k) {
            // Checked before the read, so a sequence cut off at the end of the text throws instead
            // of reading past it.
            if (i + k >= text.size()) {
                ThrowInvalidUtf8();
            }
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ThrowInvalidUtf8();
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // A \x escape here carries one UTF-16 unit, so a larger code point needs two: U+1F600
        // becomes \xd83d\xde00.
        if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
            const SurrogatePair pair = SplitSurrogates(codePoint);
            AppendHexEscape(pair.high, out);
            AppendHexEscape(pair.low, out);
        } else {
            AppendHexEscape(codePoint, out);
        }
        i += length;
    }
}

// A raw comment keeps its double quotes and backslashes: undo those two escapes.
void AppendUnescapedQuotes(std::string_view escaped, std::string& out)
{
    // Takes each backslash together with the character after it, so the second half of an escaped
    // backslash is not mistaken for the start of another escape. Escapes such as \n or \x00e9 stay
    // as they are, which keeps the comment on one line.
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\\' && i + 1 < escaped.size()) {
            if (escaped[i + 1] != '"' && escaped[i + 1] != '\\') {
                out.push_back('\\');
            }
            out.push_back(escaped[++i]);
        } else {
            out.push_back(escaped[i]);
        }
    }
}

// Entries of a section with either of these names are written without a [name] line above them.
bool IsHeaderless(const qorINISection& section)
{
    return section.name == GlobalSectionName || section.name == "qi_global";
}

// Line breaks go in front of a line, not after it, so the first line of the file must leave its
// break out and compact text ends without one. Holds a reference to the document, which must
// outlive it.
class Formatter {
public:
    Formatter(const qorINIStream& document, bool spaced) : document_(document), spaced_(spaced) {}

    std::string Run()
    {
        for (size_t s = 0; s < document_.sections.size(); ++s) {
            Section(document_.sections[s], s == 0);
        }
        // Moves the text out, so a Formatter is good for one run.
        return std::move(out_);
    }

private:
    void Section(const qorINISection& section, bool first)
    {
        const bool headerless = IsHeaderless(section);
        if (!headerless) {
            if (!first && !out_.empty()) {
                out_ += document_.newline;
            }
            out_.push_back('[');
            AppendEscaped(section.name, out_);
            out_.push_back(']');
            if (section.comment) {
                CommentPart(*section.comment);
            }
            // In the spaced layout this break and the one before the next header together make a
            // blank line. With entries present, the check after the loop adds it instead.
            if (spaced_ && section.entries.empty()) {
                out_ += document_.newline;
            }
        }
        for (size_t e = 0; e < section.entries.size(); ++e) {
            const bool atFileStart = headerless && e == 0 && out_.empty();
            Entry(section.entries[e], atFileStart);
        }
        if (spaced_ && !section.entries.empty()) {
            const qorINIData& last = section.entries.back();
            // An empty line at the end already separates the sections, and an array without
            // elements has written no line to follow.
            if (last.kind != EmptyLine && (last.kind != Array || !last.elements.empty())) {
                out_ += document_.newline;
            }
        }
    }

    void Entry(const qorINIData& entry, bool atFileStart)
    {
        if (entry.kind == Array) {
            // Each element becomes a line of its own that repeats the array's name, as in
            // name[key]=value, or name[]=value when elements are unnamed.
            for (size_t i = 0; i < entry.elements.size(); ++i) {
                const qorINIData& element = entry.elements[i];
                if (i > 0 || !atFileStart) {
                    out_ += document_.newline;
                }
                AppendEscaped(entry.name, out_);
                out_.push_back('[');
                if (entry.namedElements) {
                    AppendEscaped(element.name, out_);
                }
                out_.push_back(']');
                Separator();
                ValuePart(element);
                if (element.comment) {
                    CommentPart(*element.comment);
                }
            }
            return;
        }
        // For an empty line this break is the whole output, unless the entry has a comment.
        if (!atFileStart) {
            out_ += document_.newline;
        }
        if (entry.kind == Comment) {
            out_.push_back(document_.commentChar);
            out_.push_back(' ');
            if (entry.rawComment) {
                std::string escaped;
                AppendEscaped(entry.value, escaped);
                AppendUnescapedQuotes(escaped, out_);
            } else {
                AppendEscaped(entry.value, out_);
            }
        } else if (entry.kind == KeyValue) {
            AppendEscaped(entry.name, out_);
            Separator();
            ValuePart(entry);
        }
        if (entry.comment) {
            CommentPart(*entry.comment);
        }
    }

    void Separator()
    {
        if (spaced_) {
            out_.push_back(' ');
        }
        out_.push_back(document_.separatorChar);
        if (spaced_) {
            out_.push_back(' ');
        }
    }

    void ValuePart(const qorINIData& data)
    {
        if (data.quoted) {
            out_.push_back(document_.quoteChar);
        }
        AppendEscaped(data.value, out_);
        if (data.quoted) {
            out_.push_back(document_.quoteChar);
        }
    }

    void CommentPart(const std::string& comment)
    {
        if (spaced_) {
            out_.push_back(' ');
        }
        out_.push_back(document_.commentChar);
        out_.push_back(' ');
        AppendEscaped(comment, out_);
    }

    const qorINIStream& document_;
    bool spaced_;
    std::string out_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WriteAll(std::FILE* file, std::string_view bytes)
{
    // An empty view may hold a null pointer, so it counts as written without calling fwrite.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Creates or truncates the file and writes the bytes; false when opening, a write, the flush or
// the close fails.
bool WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenIniFile(path, "wb"));
    if (!file) {
        return false;
    }
    bool ok = WriteAll(file.get(), bytes);
    // The flush stands before "&& ok" so that it runs even after a failed write, while the earlier
    // failure is still kept.
    ok = std::fflush(file.get()) == 0 && ok;
    // Releasing the pointer first keeps FileCloser from closing the file a second time, and
    // closing by hand lets a failed close be reported.
    return std::fclose(file.release()) == 0 && ok;
}

// The file's bytes: the encoding's mark, then the text in the encoding. False (with only the mark
// in `bytes`) when the text cannot be encoded.
bool EncodeFile(std::string_view text, qorINIEncoding encoding, std::string& bytes)
{
    bytes.assign(ByteOrderMark(encoding));
    return AppendEncoded(text, encoding, bytes);
}

} // namespace

std::string EscapeIniValue(std::string_view text)
{
    std::string out;
    // Escaping never shortens the text, so its size is a lower bound for the output.
    out.reserve(text.size());
    AppendEscaped(text, out);
    return out;
}

std::string FormatIniText(const qorINIStream& document, bool spaced)
{
    return Formatter(document, spaced).Run();
}

std::string SaveToMemory(const qorINIStream& document, bool spaced, qorINIEncoding encoding)
{
    std::string bytes;
    EncodeFile(FormatIniText(document, spaced), encoding, bytes);
    return bytes;
}

// Returns false and prints a message when encoding or writing fails; an exception from formatting
// passes to the caller without that message.
bool qorINIStream::Save(const std::string& path, bool spaced, qorINIEncoding encoding) const
{
    // Formatting may throw and encoding may fail; doing both first leaves an existing file untouched then.
    std::string bytes;
    const bool ok = EncodeFile(FormatIniText(*this, spaced), encoding, bytes) && WriteFileBytes(path, bytes);
    if (!ok) {
        std::cout << "Unable to write INI file: " << path << "\n" << std::flush;
    }
    return ok;
}

} // namespace qorINI
