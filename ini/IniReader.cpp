#include "ini/IniReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ini/IniEncoding.h"
#include "ini/IniFile.h"
#include "ini/IniLines.h"
#include "ini/IniMergeIndex.h"

namespace qorINI {

namespace {

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsCommentMarker(char c) { return c == ';' || c == '#'; }

// Position of the first character that is not a leading blank; the line's size when there is none.
size_t ContentStart(std::string_view line)
{
    size_t first = 0;
    while (first < line.size() && IsLeadingBlank(line[first])) {
        ++first;
    }
    return first;
}

// A set of bytes for the scans below, which take whole runs of ordinary bytes at once.
using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeByteSet(std::string_view bytes)
{
    ByteSet set{};
    for (const char c : bytes) {
        set[static_cast<unsigned char>(c)] = true;
    }
    return set;
}

// Bytes that end a run in a key and in a value outside quotes.
constexpr ByteSet KeyStops = MakeByteSet(" [];#");
constexpr ByteSet ValueStops = MakeByteSet(" []\"';#");

// The end of the run of bytes from `i` up to `end` that are not in the set.
size_t RunEnd(std::string_view text, size_t i, size_t end, const ByteSet& stops)
{
    while (i < end && !stops[static_cast<unsigned char>(text[i])]) {
        ++i;
    }
    return i;
}

// RunEnd inside quotes, where only the closing quote and a backslash stop a run: two library scans.
size_t QuotedRunEnd(std::string_view text, size_t i, char quote)
{
    const size_t closing = std::min(text.find(quote, i), text.size());
    return std::min(text.substr(0, closing).find('\\', i), closing);
}

// The prefix followed by the counter in decimal, built in place.
std::string CounterName(std::string_view prefix, uint32_t counter)
{
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, counter).ptr;
    std::string name;
    name.reserve(prefix.size() + size_t(end - digits));
    name.append(prefix).append(digits, end);
    return name;
}

// What a line is to the reader, seen from its content: the line without its leading blanks.
enum class LineStart { Blank, Comment, Header, Key };

LineStart StartOf(std::string_view content)
{
    if (content.empty()) {
        return LineStart::Blank;
    }
    return IsCommentMarker(content.front()) ? LineStart::Comment
        : content.front() == '['            ? LineStart::Header
                                            : LineStart::Key;
}

std::string_view ContentOf(std::string_view line)
{
    line.remove_prefix(ContentStart(line));
    return line;
}

// The rest of a line after a comment marker, without one leading space.
std::string CommentAfter(std::string_view content, size_t marker)
{
    std::string_view rest = content.substr(marker + 1);
    if (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    return std::string(rest);
}

class LineParser {
public:
    explicit LineParser(qorINIStream& document) : index_(document) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // One line as SplitIniLines gives it, without its line end.
    void Parse(std::string_view line)
    {
        // A decoded line feed inside the line is an ordinary character.
        const std::string_view content = ContentOf(line);
        switch (StartOf(content)) {
        case LineStart::Blank: AddEmptyLine(); break;
        case LineStart::Comment: AddComment(content); break;
        case LineStart::Header: ParseHeader(content); break;
        case LineStart::Key: ParseKeyLine(content); break;
        }
    }

    // The next section header is this many lines further on (or the text ends there), and this many
    // of them are key lines: room for as many entries is made in the section the lines go to, so
    // that its entry list grows once, and its name index is sized for the key lines, which look
    // names up (empty lines and comments need none).
    void ExpectLines(size_t count, size_t keyLines)
    {
        expectedLines_ = count;
        expectedKeyLines_ = keyLines;
    }

    void Finish() { index_.EnsureSection(current_); }

    // Room for as many more sections as the text has headers.
    void ExpectSections(size_t count) { index_.ReserveSections(count); }

private:
    // The section that the current lines go to, created when it is missing.
    size_t CurrentSection()
    {
        if (currentSection_ == std::string::npos) {
            currentSection_ = index_.EnsureSection(current_);
            if (currentSection_ >= counterNames_.size()) {
                counterNames_.resize(currentSection_ + 1, Unknown);
            }
            if (counterNames_[currentSection_] == Unknown) {
                counterNames_[currentSection_] = index_.Section(currentSection_).entries.empty() ? Free : Taken;
            }
            index_.ReserveEntries(currentSection_, expectedLines_, expectedKeyLines_);
        }
        return currentSection_;
    }

    // A counter name ("QI_EL_" or "QI_C_" and the next count) can only be in use in a section that
    // held entries before this file, or where this file stored a key of that form; elsewhere the
    // lookup is skipped, which keeps a file of a million empty lines cheap.
    bool CounterNameInUse(size_t section, const std::string& name)
    {
        return counterNames_[section] != Free && index_.FindEntry(section, name) != std::string::npos;
    }

    void NoteStoredKey(size_t section, std::string_view key)
    {
        if (key.starts_with(ReservedNamePrefix)) {
            counterNames_[section] = Taken;
        }
    }

    void AddEmptyLine()
    {
        const size_t section = CurrentSection();
        qorINISection& s = index_.Section(section);
        std::string name = CounterName(EmptyLineNamePrefix, ++s.emptyLineCounter);
        if (!CounterNameInUse(section, name)) {
            index_.AppendEntry(section, std::move(name), std::string(), EmptyLine);
        }
    }

    void AddComment(std::string_view content)
    {
        const size_t section = CurrentSection();
        qorINISection& s = index_.Section(section);
        std::string name = CounterName(CommentNamePrefix, ++s.commentCounter);
        if (!CounterNameInUse(section, name)) {
            index_.AppendEntry(section, std::move(name), CommentAfter(content, 0), Comment);
        }
    }

    void ParseHeader(std::string_view content)
    {
        current_.clear();
        currentSection_ = std::string::npos;
        bool closed = false;
        bool stopped = false;
        std::optional<std::string> headerComment;
        for (size_t i = 1; i < content.size() && !stopped; ++i) {
            const char c = content[i];
            if (c == '[') {
                error_ += "New section started within section tag!\n";
                if (!closed) {
                    error_ += "Section end tag was not found!\n";
                }
                stopped = true;
            } else if (c == ' ') {
                continue;
            } else if (c == ']') {
                closed = true;
            } else if (IsCommentMarker(c)) {
                if (closed) {
                    headerComment = CommentAfter(content, i);
                } else {
                    error_ += "Found comment tag within section tag!\n";
                    error_ += "Section end tag was not found!\n";
                }
                stopped = true;
            } else {
                current_.push_back(c);
            }
        }
        if (!stopped && !closed) {
            error_ += "Section end tag was not found!\n";
        }
        if (headerComment) {
            if (qorINISection* existing = index_.FindSection(current_)) {
                existing->SetComment(*headerComment);
            } else {
                index_.EnsureSection(current_, headerComment->empty() ? std::nullopt : headerComment);
            }
        }
    }

    void ParseKeyLine(std::string_view content)
    {
        // A colon counts only before the first equals sign.
        const size_t equals = content.find('=');
        const size_t colon = content.substr(0, equals).find(':');
        const size_t separator = std::min(equals, colon);
        if (separator == std::string_view::npos) {
            error_ += "No \"=\" or \":\" sign found!\n";
            return;
        }
        const char separatorChar = content[separator];

        // The form of the key, from the text before the separator without surrounding blanks.
        std::string_view before = content.substr(0, separator);
        while (!before.empty() && (before.front() == ' ' || before.front() == '\t')) {
            before.remove_prefix(1);
        }
        while (!before.empty() && (before.back() == ' ' || before.back() == '\t')) {
            before.remove_suffix(1);
        }
        enum class Form { Plain, Append, Named } form = Form::Plain;
        std::string elementName;
        if (before.size() > 1 && before.ends_with("[]")) {
            form = Form::Append;
        } else if (!before.empty() && before.front() != '[' && before.back() == ']' &&
                   before.find('[') != std::string_view::npos) {
            form = Form::Named;
            const std::vector<std::string> pieces = Split(std::string(before), "[");
            if (pieces.size() > 1 && !pieces[1].empty()) {
                elementName = pieces[1].substr(0, pieces[1].size() - 1);
            }
        }

        std::string key;
        bool keyError = false;
        for (size_t i = 0; i < separator && !keyError; ++i) {
            const size_t run = RunEnd(content, i, separator, KeyStops);
            key.append(content.data() + i, run - i);
            if (run == separator) {
                break;
            }
            i = run;
            const char c = content[i];
            if (c == ' ') {
                continue;
            }
            if (c == '[' && form != Form::Plain) {
                break;
            }
            if (c == '[' && form == Form::Plain) {
                error_ += "Start section tag within key tag!\n";
                keyError = true;
            } else if (c == ']' && form == Form::Plain) {
                error_ += "Close section tag within key tag!\n";
                keyError = true;
            } else if (IsCommentMarker(c)) {
                error_ += "Found comment tag within key tag!\n";
                keyError = true;
            } else {
                key.push_back(c);
            }
        }
        if (keyError || separator == 0) {
            error_ += "Key end tag (\"";
            error_ += separatorChar;
            error_ += "\" sign) was not found!\n";
            return;
        }

        std::string value;
        std::string lineComment;
        bool hasComment = false;
        bool inQuotes = false;
        char openQuote = 0;
        bool quoted = false;
        bool lastWasOrdinary = false; // inside quotes: the last character was appended as it stood
        bool stopped = false;
        for (size_t i = separator + 1; i < content.size() && !stopped; ++i) {
            const size_t run = inQuotes ? QuotedRunEnd(content, i, openQuote) : RunEnd(content, i, content.size(), ValueStops);
            if (run > i) {
                value.append(content.data() + i, run - i);
                lastWasOrdinary = inQuotes || lastWasOrdinary;
                if (run == content.size()) {
                    break;
                }
                i = run;
            }
            const char c = content[i];
            if (inQuotes) {
                if (c == openQuote) {
                    inQuotes = false;
                    quoted = true;
                } else if (c == '\\' && i + 1 < content.size() && (content[i + 1] == openQuote || content[i + 1] == '\\')) {
                    value.push_back(content[++i]);
                    lastWasOrdinary = false;
                } else {
                    value.push_back(c);
                    lastWasOrdinary = true;
                }
            } else if (c == ' ') {
                continue;
            } else if (c == '[') {
                error_ += "Start section tag within value tag!\n";
                return;
            } else if (c == ']') {
                error_ += "Close section tag within value tag!\n";
                return;
            } else if (c == '"' || c == '\'') {
                inQuotes = true;
                openQuote = c;
                lastWasOrdinary = false;
            } else if (IsCommentMarker(c)) {
                lineComment = CommentAfter(content, i);
                hasComment = true;
                stopped = true;
            } else {
                value.push_back(c);
            }
        }
        if (inQuotes) {
            if (lastWasOrdinary) {
                error_ += "String end tag not defined!\n";
            }
            error_ += "Value end tag (New line) was not found!\n";
            return;
        }

        const size_t section = CurrentSection();
        NoteStoredKey(section, key);
        if (form == Form::Plain) {
            size_t position = index_.FindEntry(section, key);
            if (position == std::string::npos) {
                index_.AppendEntry(section, std::move(key), std::move(value), KeyValue, quoted);
                position = index_.Section(section).entries.size() - 1;
            } else {
                qorINIData& existing = index_.Section(section).entries[position];
                existing.value = std::move(value);
                existing.quoted = quoted;
            }
            // As SetComment, without copying the text once more.
            std::optional<std::string>& comment = index_.Section(section).entries[position].comment;
            if (lineComment.empty()) {
                comment.reset();
            } else {
                comment = std::move(lineComment);
            }
        } else {
            index_.SetArrayValue(section, std::move(key), std::move(value), quoted, hasComment, lineComment, elementName,
                                 form == Form::Named);
        }
    }

    enum CounterNames : uint8_t { Unknown, Free, Taken };
    static constexpr std::string_view ReservedNamePrefix = "QI_";

    MergeIndex index_;
    std::vector<uint8_t> counterNames_; // CounterNames, by section position
    std::string current_ = GlobalSectionName;
    size_t currentSection_ = std::string::npos; // position of current_, once looked up
    size_t expectedLines_ = 0;
    size_t expectedKeyLines_ = 0;
    std::string error_;
};

} // namespace

bool LoadFromMemory(qorINIStream& document, std::string_view bytes)
{
    if (bytes.empty()) {
        std::cout << "INI file is empty!\n" << std::flush;
        return false;
    }
    if (bytes.size() < MinimumFileBytes) {
        std::cout << "INI file cannot be smaller than 6 bytes! (Size in bytes: " << bytes.size() << ")\n"
                  << std::flush;
        return false;
    }
    const DetectedEncoding detected = DetectEncoding(bytes);
    if (detected.markBytes > 0) {
        std::cout << "INI file starts with " << EncodingNoticeName(detected.encoding)
                  << " BOM! Please note that by default the BOM will be skipped, and removed in case the INI file "
                     "gets saved and the BOM was not specified!\n"
                  << std::flush;
    }
    // UTF-8 goes to the line pass as it is; only wider units are converted first.
    std::string_view text = bytes.substr(detected.markBytes);
    std::string converted;
    if (CodeUnitBytes(detected.encoding) > 1) {
        AppendAsUtf8(text, detected.encoding, converted);
        text = converted;
    }

    IniLines lines;
    SplitIniLines(text, lines);
    const size_t lineCount = lines.lines.size();
    // The stretches of lines between section headers, the first before any header: the line that
    // ends each (the next header, or lineCount) and how many key lines it holds.
    struct Stretch {
        size_t end = 0;
        size_t keyLines = 0;
    };
    std::vector<Stretch> stretches(1);
    for (size_t i = 0; i < lineCount; ++i) {
        const LineStart start = StartOf(ContentOf(lines.Text(i)));
        if (start == LineStart::Header) {
            stretches.back().end = i;
            stretches.emplace_back();
        } else if (start == LineStart::Key) {
            ++stretches.back().keyLines;
        }
    }
    stretches.back().end = lineCount;

    LineParser parser(document);
    parser.ExpectSections(stretches.size());
    parser.ExpectLines(stretches.front().end, stretches.front().keyLines);
    size_t stretch = 0;
    for (size_t i = 0; i < lineCount && !parser.Failed(); ++i) {
        if (i == stretches[stretch].end) {
            ++stretch;
            parser.ExpectLines(stretches[stretch].end - i - 1, stretches[stretch].keyLines);
        }
        parser.Parse(lines.Text(i));
    }
    if (parser.Failed()) {
        std::cout << "Error while reading INI file: " << parser.Error() << "\n" << std::flush;
    }
    parser.Finish();
    return true;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The whole file by its size at the end (so that a device without end reads as empty), read
// straight into the string: in one piece up to 64 MB, beyond that growing with what actually
// arrives, at most doubling, so that a size that lies costs no more than twice the bytes read.
// False when seeking or reading fails.
bool ReadWholeFile(std::FILE* file, std::string& bytes)
{
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    constexpr size_t FirstChunkBytes = size_t(64) << 20;
    const size_t total = static_cast<size_t>(size);
    size_t have = 0;
    while (have < total) {
        if (have == bytes.size()) {
            bytes.resize(std::min(total, std::max(FirstChunkBytes, 2 * have)));
        }
        const size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, file);
        if (got == 0) {
            break;
        }
        have += got;
    }
    bytes.resize(have);
    return std::ferror(file) == 0;
}

} // namespace

bool qorINIStream::Load(const std::string& path)
{
    std::string bytes;
    std::unique_ptr<std::FILE, FileCloser> file(OpenIniFile(path, "rb"));
    const bool readable = file && ReadWholeFile(file.get(), bytes);
    file.reset();
    if (!readable) {
        std::cout << "Unable to open INI file: " << path << "\n" << std::flush;
        return false;
    }
    return LoadFromMemory(*this, bytes);
}

} // namespace qorINI
