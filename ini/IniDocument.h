#pragma once
// The INI document: sections of entries (empty lines, comments, key/value lines and arrays) kept
// in file order, with lookup and editing. Reading is in IniReader, writing in IniWriter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ini/IniEncoding.h"

namespace qorINI {

// Name of the section that holds the lines before the first header; written without a header.
inline constexpr const char* GlobalSectionName = "QI_Global";
// Entry names of comments and empty lines: the prefix and the section's counter in decimal.
inline constexpr const char* CommentNamePrefix = "QI_C_";
inline constexpr const char* EmptyLineNamePrefix = "QI_EL_";

enum qorINIDataKind : uint8_t {
    EmptyLine = 0,
    Comment = 1,
    KeyValue = 2,
    Array = 3,
};

// Where AddComment and AddEmptyLine put a new entry; every other value means InsertBack.
enum qorINIInsertPosition : uint8_t {
    InsertFront = 0,
    InsertBack = 1,
    InsertBefore = 2,
    InsertAfter = 3,
};

// One entry: a line, or an array with its element lines.
struct qorINIData {
    qorINIDataKind kind = KeyValue;
    std::string name;
    std::string value; // unescaped, unquoted; comment text for Comment; empty for EmptyLine and Array
    std::optional<std::string> comment; // comment after the value on the same line
    bool quoted = false;
    bool rawComment = false;    // Comment: the writer leaves double quotes and backslashes unescaped
    bool namedElements = false; // Array: the writer puts each element's name between the brackets
    std::vector<qorINIData> elements; // Array: KeyValue elements named by element name

    qorINIData(std::string name, std::string value, qorINIDataKind kind, bool quoted = false,
               std::optional<std::string> comment = std::nullopt);

    // Sets the element of that name, appending it when missing; an empty name takes the automatic
    // index. Throws std::invalid_argument / std::out_of_range from the automatic index, unchanged.
    void SetElement(std::string elementName, const std::string& value, bool quoted, bool hasComment,
                    const std::string& commentText);
    // Empty text removes the comment, any other text replaces it.
    void SetComment(const std::string& text);
    // End of `elements`; throws std::runtime_error "Data is not of type array!" for other kinds.
    std::vector<qorINIData>::iterator ArrayEnd();
    std::vector<qorINIData>::const_iterator ArrayEnd() const;

    bool operator==(const qorINIData&) const;
};

// One section with its entries in file order.
struct qorINISection {
    std::string name; // without brackets
    std::optional<std::string> comment; // comment on the header line
    std::vector<qorINIData> entries;
    uint32_t commentCounter = 0;   // largest n used in a "QI_C_" + n entry name
    uint32_t emptyLineCounter = 0; // largest n used in a "QI_EL_" + n entry name

    explicit qorINISection(std::string name, std::optional<std::string> comment = std::nullopt,
                           std::vector<qorINIData> entries = {});

    // The first entry of exactly that name, or entries.end().
    std::vector<qorINIData>::iterator FindData(const std::string& entryName);
    std::vector<qorINIData>::const_iterator FindData(const std::string& entryName) const;
    // Updates value and quoted flag of the entry of that name (any kind), or appends a KeyValue.
    void SetValue(const std::string& key, const std::string& value, bool quoted);
    // Sets an element of the array `key` (created when missing); without an element name the
    // element takes the automatic index. Throws like qorINIData::SetElement.
    void SetArrayValue(const std::string& key, const std::string& value, bool quoted, bool hasComment,
                       const std::string& commentText, const std::string& elementName, bool hasElementName);
    // Empty text removes the header comment, any other text replaces it.
    void SetComment(const std::string& text);
    // Adds a Comment entry unless the name is taken. InsertBefore/InsertAfter throw
    // std::runtime_error "\"<anchor>\" could not be found!" for a missing anchor entry and
    // std::bad_optional_access for no anchor; nothing is added then.
    void AddComment(const std::string& entryName, const std::string& text, qorINIInsertPosition position,
                    const std::optional<std::string>& anchor, bool raw);
    // Adds an EmptyLine entry unless the name is taken; anchors as for AddComment.
    void AddEmptyLine(const std::string& entryName, qorINIInsertPosition position,
                      const std::optional<std::string>& anchor);

    bool operator==(const qorINISection&) const;
};

// The document. Load merges a file into it; nothing ever removes a section or entry.
struct qorINIStream {
    std::string newline = "\r\n"; // written before each line
    char commentChar = ';';
    char quoteChar = '"';
    char separatorChar = '=';
    std::vector<qorINISection> sections; // the first is always the global section

    // One empty global section.
    qorINIStream();

    // Reads the file at the UTF-8 path and merges it in. False when it cannot be opened or read or
    // is shorter than 6 bytes; true otherwise, also after a syntax error (printed on standard
    // output). Throws std::range_error for invalid UTF-16/UTF-32, std::runtime_error for a bad
    // \x escape and std::invalid_argument / std::out_of_range from an automatic array index.
    bool Load(const std::string& path);
    // Writes the document to the UTF-8 path in the encoding, compact or spaced. False when the text
    // cannot be encoded (the file is not touched then) or the file cannot be created or a write,
    // flush or close fails. Throws std::runtime_error
    // "Invalid UTF-8 sequence!" before touching the file when a text is not UTF-8.
    bool Save(const std::string& path, bool spaced, qorINIEncoding encoding) const;

    // The section at that position; std::out_of_range "Index is out of range!" outside.
    qorINISection& operator[](int32_t index);
    const qorINISection& operator[](int32_t index) const;
    // The first section of exactly that name, or sections.end().
    std::vector<qorINISection>::iterator FindSection(const std::string& sectionName);
    std::vector<qorINISection>::const_iterator FindSection(const std::string& sectionName) const;
    bool HasSection(const std::string& sectionName) const;
    // The entry's value (whatever its kind), or the default when section or entry is missing.
    std::string GetValue(const std::string& sectionName, const std::string& key,
                         const std::string& defaultValue) const;
    // Sets the key's value and quoted flag, creating the section at the end and the key at the end
    // of its section when missing; an existing entry keeps its place, kind and comment.
    void SetValue(const std::string& sectionName, const std::string& key, const std::string& value,
                  bool quoted);
    // The same with the value quoted.
    void SetValue(const char* sectionName, const char* key, const std::string& value);
    // Appends an empty line "QI_EL_" + n to the section ("" means the global one); a missing
    // section is ignored.
    void AddEmptyLine(const std::string& sectionName);
};

// Pieces of `text` between occurrences of `delimiter`, skipping characters of the delimiter before
// each piece; the whole text as the only piece when there is none (or the delimiter is empty).
std::vector<std::string> Split(const std::string& text, const std::string& delimiter);

// The automatic array index after taking an element named `elementName` into account. Names are
// read as base-10 numbers like std::stoi; a negative number leaves the index unchanged. Throws
// std::invalid_argument for a name that does not begin with a number and std::out_of_range for
// one outside the signed 32-bit range.
uint32_t AdvanceElementIndex(uint32_t index, const std::string& elementName);

} // namespace qorINI
