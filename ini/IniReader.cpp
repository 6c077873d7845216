#include "ini/IniReader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "ini/IniFile.h"

namespace qorINI {

namespace {

// ---- Line ends and escapes ------------------------------------------------------------------

// The decoded text as one buffer; every line ends with a line feed at lineEnds[i] - 1.
struct DecodedLines {
    std::string text;
    std::vector<size_t> lineEnds;
};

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

void DecodeLines(std::string_view text, DecodedLines& out)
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
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF && cursor + 1 < text.size() && text[cursor] == '\\' &&
                text[cursor + 1] == 'x') {
                cursor += 2;
                uint32_t low = 0;
                if (!ReadHexQuad(text, cursor, low, read)) {
                    throw std::runtime_error("Invalid code point for UTF-16 low surrogate pair!");
                }
                if (low < 0xDC00 || low > 0xDFFF) {
                    throw std::runtime_error("Invalid code point range for UTF-16 low surrogate pair!");
                }
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            }
            line.append(CodePointToUtf8(codePoint));
            pos = cursor;
        }
    }
    if (line.size() > lineStart) {
        closeLine();
    }
}

// ---- Lookups while merging --------------------------------------------------------------------

// Positions of the first item of each name in a list that only grows (sections, entries or
// elements): an open-addressing table of positions that compares against the list's own names, so
// nothing is copied. Items appended to the list are taken in on the next lookup.
class NameIndex {
public:
    template <typename List>
    size_t Find(const List& list, std::string_view name)
    {
        if (list.size() <= LinearLimit) {
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].name == name) {
                    return i;
                }
            }
            return std::string::npos;
        }
        Sync(list);
        for (size_t slot = Hash(name) & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot] == 0) {
                return std::string::npos;
            }
            if (list[slots_[slot] - 1].name == name) {
                return slots_[slot] - 1;
            }
        }
    }

private:
    static constexpr size_t LinearLimit = 8;

    static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }

    template <typename List>
    void Sync(const List& list)
    {
        if (indexed_ == list.size()) {
            return;
        }
        if (slots_.size() < 2 * list.size()) {
            size_t capacity = 64;
            while (capacity < 2 * list.size()) {
                capacity *= 2;
            }
            slots_.assign(capacity, 0);
            indexed_ = 0;
        }
        for (; indexed_ < list.size(); ++indexed_) {
            Insert(list, indexed_);
        }
    }

    template <typename List>
    void Insert(const List& list, size_t position)
    {
        const std::string& name = list[position].name;
        for (size_t slot = Hash(name) & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot] == 0) {
                slots_[slot] = position + 1;
                return;
            }
            if (list[slots_[slot] - 1].name == name) {
                return; // the earlier item of that name stays the one found
            }
        }
    }

    std::vector<size_t> slots_; // position + 1; 0 is free
    size_t indexed_ = 0;
};

// Name indexes over the document for the length of one Load, so that merging a large file does not
// scan every list once per line. Lookups give the first item of a name, as the linear search does;
// Load only appends, so positions stay valid.
class MergeIndex {
public:
    explicit MergeIndex(qorINIStream& document) : document_(document) {}

    qorINISection* FindSection(const std::string& name)
    {
        const size_t found = sectionNames_.Find(document_.sections, name);
        return found == std::string::npos ? nullptr : &document_.sections[found];
    }

    size_t EnsureSection(const std::string& name, std::optional<std::string> comment = std::nullopt)
    {
        const size_t found = sectionNames_.Find(document_.sections, name);
        if (found != std::string::npos) {
            return found;
        }
        document_.sections.emplace_back(name, std::move(comment));
        return document_.sections.size() - 1;
    }

    qorINISection& Section(size_t section) { return document_.sections[section]; }

    // Position of the first entry of that name in the section, or npos.
    size_t FindEntry(size_t section, const std::string& name)
    {
        return Indexes(section).entryNames.Find(Section(section).entries, name);
    }

    void AppendEntry(size_t section, qorINIData entry) { Section(section).entries.push_back(std::move(entry)); }

    // qorINISection::SetArrayValue with indexed element lookups and a running automatic index.
    void SetArrayValue(size_t section, const std::string& key, const std::string& value, bool quoted, bool hasComment,
                       const std::string& commentText, const std::string& elementName, bool hasElementName)
    {
        size_t position = FindEntry(section, key);
        if (position == std::string::npos) {
            AppendEntry(section, qorINIData(key, std::string(), Array));
            position = Section(section).entries.size() - 1;
        }
        qorINIData& entry = Section(section).entries[position];
        ArrayIndex& array = Indexes(section).arrays[position];
        std::string name = hasElementName ? elementName : std::string();
        if (name.empty()) {
            array.CatchUp(entry.elements);
            if (array.failure) {
                std::rethrow_exception(array.failure);
            }
            name = std::to_string(array.nextIndex);
        }
        const size_t found = array.elementNames.Find(entry.elements, name);
        if (found != std::string::npos) {
            qorINIData& element = entry.elements[found];
            element.value = value;
            element.SetComment(commentText);
            element.quoted = quoted;
        } else {
            qorINIData& element = entry.elements.emplace_back(std::move(name), value, KeyValue, quoted);
            if (hasComment) {
                element.SetComment(commentText);
            }
        }
        if (hasElementName) {
            entry.namedElements = true;
        }
    }

private:
    // The automatic index over the elements taken in so far, as qorINIData::SetElement computes it.
    struct ArrayIndex {
        NameIndex elementNames;
        uint32_t nextIndex = 0;
        size_t counted = 0;
        std::exception_ptr failure; // what the automatic index raises from here on

        void CatchUp(const std::vector<qorINIData>& elements)
        {
            for (; counted < elements.size() && !failure; ++counted) {
                try {
                    nextIndex = AdvanceElementIndex(nextIndex, elements[counted].name);
                } catch (const std::logic_error&) {
                    failure = std::current_exception();
                }
            }
        }
    };

    struct SectionIndexes {
        NameIndex entryNames;
        std::unordered_map<size_t, ArrayIndex> arrays; // by entry position
    };

    SectionIndexes& Indexes(size_t section)
    {
        if (sectionIndexes_.size() <= section) {
            sectionIndexes_.resize(document_.sections.size());
        }
        return sectionIndexes_[section];
    }

    qorINIStream& document_;
    NameIndex sectionNames_;
    std::vector<SectionIndexes> sectionIndexes_;
};

// ---- Grammar --------------------------------------------------------------------------------

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsCommentMarker(char c) { return c == ';' || c == '#'; }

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

    // One line as it comes from DecodeLines, with its final line feed.
    void Parse(std::string_view line)
    {
        size_t first = 0;
        while (first < line.size() && IsLeadingBlank(line[first])) {
            ++first;
        }
        if (first == line.size()) {
            AddEmptyLine();
            return;
        }
        // Scans stop at the line's own line feed; a decoded line feed inside it is an ordinary character.
        const std::string_view content = line.substr(first, line.size() - first - 1);
        if (IsCommentMarker(content.front())) {
            AddComment(content);
        } else if (content.front() == '[') {
            ParseHeader(content);
        } else {
            ParseKeyLine(content);
        }
    }

    void Finish() { index_.EnsureSection(current_); }

private:
    void AddEmptyLine()
    {
        const size_t section = index_.EnsureSection(current_);
        qorINISection& s = index_.Section(section);
        const std::string name = EmptyLineNamePrefix + std::to_string(++s.emptyLineCounter);
        if (index_.FindEntry(section, name) == std::string::npos) {
            index_.AppendEntry(section, qorINIData(name, std::string(), EmptyLine));
        }
    }

    void AddComment(std::string_view content)
    {
        const size_t section = index_.EnsureSection(current_);
        qorINISection& s = index_.Section(section);
        const std::string name = CommentNamePrefix + std::to_string(++s.commentCounter);
        if (index_.FindEntry(section, name) == std::string::npos) {
            index_.AppendEntry(section, qorINIData(name, CommentAfter(content, 0), Comment));
        }
    }

    void ParseHeader(std::string_view content)
    {
        current_.clear();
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
        const size_t equals = content.find('=');
        const size_t colon = content.find(':');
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
        std::optional<std::string> lineComment;
        bool inQuotes = false;
        char openQuote = 0;
        bool quoted = false;
        bool lastWasOrdinary = false; // inside quotes: the last character was appended as it stood
        bool stopped = false;
        for (size_t i = separator + 1; i < content.size() && !stopped; ++i) {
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

        const size_t section = index_.EnsureSection(current_);
        const std::string commentText = lineComment.value_or(std::string());
        if (form == Form::Plain) {
            size_t position = index_.FindEntry(section, key);
            if (position == std::string::npos) {
                index_.AppendEntry(section, qorINIData(key, value, KeyValue, quoted));
                position = index_.Section(section).entries.size() - 1;
            } else {
                qorINIData& existing = index_.Section(section).entries[position];
                existing.value = value;
                existing.quoted = quoted;
            }
            index_.Section(section).entries[position].SetComment(commentText);
        } else {
            index_.SetArrayValue(section, key, value, quoted, lineComment.has_value(), commentText, elementName,
                                 form == Form::Named);
        }
    }

    MergeIndex index_;
    std::string current_ = GlobalSectionName;
    std::string error_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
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
    std::string text;
    AppendAsUtf8(bytes.substr(detected.markBytes), detected.encoding, text);

    DecodedLines lines;
    DecodeLines(text, lines);
    text = std::string();

    LineParser parser(document);
    size_t start = 0;
    for (const size_t end : lines.lineEnds) {
        if (parser.Failed()) {
            break;
        }
        parser.Parse(std::string_view(lines.text).substr(start, end - start));
        start = end;
    }
    if (parser.Failed()) {
        std::cout << "Error while reading INI file: " << parser.Error() << "\n" << std::flush;
    }
    parser.Finish();
    return true;
}

bool qorINIStream::Load(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenIniFile(path, "rb"));
    std::string bytes;
    bool readable = file != nullptr;
    if (readable) {
        char buffer[1 << 16];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
            bytes.append(buffer, got);
        }
        readable = std::ferror(file.get()) == 0;
        file.reset();
    }
    if (!readable) {
        std::cout << "Unable to open INI file: " << path << "\n" << std::flush;
        return false;
    }
    return LoadFromMemory(*this, bytes);
}

} // namespace qorINI
