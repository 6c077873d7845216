/*
 * Searches and edits the INI document in memory: a document holds sections, a section holds
 * entries and an array entry holds elements, each level a vector in file order. Calls on the
 * document find the section first and hand the work to it; array work goes on from the section to
 * the entry. Names are the keys, matched exactly by a linear search in which the first match wins.
 * Comments and empty lines have names too, so the same search detects duplicates and finds
 * anchors. Adding can move a vector's storage, so iterators taken earlier must not be kept across
 * it.
 */
#include "ini/IniDocument.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qorINI {

namespace {

bool IsCSpace(char c)
{
    // The six characters std::isspace accepts in the "C" locale. Comparing directly also works for
    // negative char values, which std::isspace must not be given.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Entries>
auto FindByName(Entries& entries, const std::string& name)
{
    // The container type is deduced, so one body serves sections, entries and elements, and a
    // const container yields a const_iterator.
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
}

void InsertEntry(std::vector<qorINIData>& entries, qorINIData entry, qorINIInsertPosition position,
                 const std::optional<std::string>& anchor)
{
    // The anchor is resolved before anything is inserted, so both exceptions leave the entries
    // unchanged.
    switch (position) {
    case InsertFront:
        entries.insert(entries.begin(), std::move(entry));
        return;
    case InsertBefore:
    case InsertAfter: {
        const std::string& anchorName = anchor.value();
        auto at = FindByName(entries, anchorName);
        if (at == entries.end()) {
            throw std::runtime_error("\"" + anchorName + "\" could not be found!");
        }
        // Stepping past the last entry gives end(), where insert simply appends.
        if (position == InsertAfter) {
            ++at;
        }
        entries.insert(at, std::move(entry));
        return;
    }
    default:
        entries.push_back(std::move(entry));
        return;
    }
}

} // namespace

uint32_t AdvanceElementIndex(uint32_t index, const std::string& elementName)
{
    // Starting from index 0, the names "5", "3" and "-2" in turn give 6, 6 and 6, so the next
    // automatic element is "6". Text after the digits is ignored: "7x" counts as 7.
    size_t pos = 0;
    while (pos < elementName.size() && IsCSpace(elementName[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < elementName.size() && (elementName[pos] == '+' || elementName[pos] == '-')) {
        negative = elementName[pos] == '-';
        ++pos;
    }
    const size_t firstDigit = pos;
    // The magnitude may reach 2^31 for the smallest negative value.
    constexpr int64_t Limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    bool tooLarge = false;
    while (pos < elementName.size() && elementName[pos] >= '0' && elementName[pos] <= '9') {
        // Accumulation stops at the first value over the limit, so a name with any number of
        // digits cannot overflow the 64-bit magnitude; the remaining digits are only skipped.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (elementName[pos] - '0');
            tooLarge = magnitude > Limit;
        }
        ++pos;
    }
    if (pos == firstDigit) {
        throw std::invalid_argument("Array element name is not a number: \"" + elementName + "\"");
    }
    // "2147483648" is refused while "-2147483648" passes, just as in a signed 32-bit range.
    if (tooLarge || (!negative && magnitude == Limit)) {
        throw std::out_of_range("Array element name is out of range: \"" + elementName + "\"");
    }
    // A negative name never moves the index: it would wrap the next index around to 0 and let an
    // appended element overwrite an existing one.
    if (negative && magnitude != 0) {
        return index;
    }
    // "-0" also arrives here and counts as 0. The magnitude is at most 2147483647, so adding 1
    // still fits in 32 unsigned bits.
    const uint32_t number = static_cast<uint32_t>(magnitude);
    return number >= index ? number + 1 : index;
}

qorINIData::qorINIData(std::string name_, std::string value_, qorINIDataKind kind_, bool quoted_,
                       std::optional<std::string> comment_)
    : kind(kind_), name(std::move(name_)), value(std::move(value_)), comment(std::move(comment_)), quoted(quoted_)
{
}

void qorINIData::SetElement(std::string elementName, const std::string& newValue, bool newQuoted, bool hasComment,
                            const std::string& commentText)
{
    // The index is recomputed from all elements on each call, so elements named by hand are
    // respected: after "0" and "4" the new name is "5". This happens before any change, so an
    // exception from an unusable name leaves the array as it was.
    if (elementName.empty()) {
        uint32_t index = 0;
        for (const qorINIData& element : elements) {
            index = AdvanceElementIndex(index, element.name);
        }
        elementName = std::to_string(index);
    }
    auto existing = FindByName(elements, elementName);
    if (existing != elements.end()) {
        existing->value = newValue;
        // For an existing element the text alone decides: an empty one removes the comment it had.
        existing->SetComment(commentText);
        existing->quoted = newQuoted;
        return;
    }
    // The name is moved from here on, so elementName must not be read after this line. The
    // reference holds only until the vector grows again.
    qorINIData& element = elements.emplace_back(std::move(elementName), newValue, KeyValue, newQuoted);
    if (hasComment) {
        element.SetComment(commentText);
    }
}

void qorINIData::SetComment(const std::string& text)
{
    if (text.empty()) {
        comment.reset();
    } else {
        comment = text;
    }
}

std::vector<qorINIData>::iterator qorINIData::ArrayEnd()
{
    // Refusing other kinds keeps callers from walking the elements of an entry that is not an
    // array.
    if (kind != Array) {
        throw std::runtime_error("Data is not of type array!");
    }
    return elements.end();
}

std::vector<qorINIData>::const_iterator qorINIData::ArrayEnd() const
{
    if (kind != Array) {
        throw std::runtime_error("Data is not of type array!");
    }
    return elements.end();
}

bool qorINIData::operator==(const qorINIData& other) const
{
    // The elements comparison calls this operator again for each element, so arrays are equal only
    // with the same elements in the same order.
    return kind == other.kind && name == other.name && value == other.value && comment == other.comment &&
           quoted == other.quoted && rawComment == other.rawComment && namedElements == other.namedElements &&
           elements == other.elements;
}

qorINISection::qorINISection(std::string name_, std::optional<std::string> comment_, std::vector<qorINIData> entries_)
    : name(std::move(name_)), comment(std::move(comment_)), entries(std::move(entries_))
{
}

std::vector<qorINIData>::iterator qorINISection::FindData(const std::string& entryName)
{
    return FindByName(entries, entryName);
}

std::vector<qorINIData>::const_iterator qorINISection::FindData(const std::string& entryName) const
{
    return FindByName(entries, entryName);
}

void qorINISection::SetValue(const std::string& key, const std::string& value, bool quoted)
{
    auto existing = FindData(key);
    if (existing != entries.end()) {
        existing->value = value;
        existing->quoted = quoted;
        return;
    }
    // The section's entries are appended to in place, so a new key comes after any trailing
    // comments and empty lines.
    entries.emplace_back(key, value, KeyValue, quoted);
}

void qorINISection::SetArrayValue(const std::string& key, const std::string& value, bool quoted, bool hasComment,
                                  const std::string& commentText, const std::string& elementName,
                                  bool hasElementName)
{
    auto entry = FindData(key);
    if (entry == entries.end()) {
        entries.emplace_back(key, std::string(), Array);
        // emplace_back may have moved the storage and made the old iterator invalid, so the new
        // entry is located again from the end.
        entry = std::prev(entries.end());
    }
    // An empty name is the signal for SetElement to choose the automatic index.
    entry->SetElement(hasElementName ? elementName : std::string(), value, quoted, hasComment, commentText);
    // Once any element is named, every element is written with its name, so that none is renumbered
    // when the file is read again.
    if (hasElementName) {
        entry->namedElements = true;
    }
}

void qorINISection::SetComment(const std::string& text)
{
    if (text.empty()) {
        comment.reset();
    } else {
        comment = text;
    }
}

void qorINISection::AddComment(const std::string& entryName, const std::string& text, qorINIInsertPosition position,
                               const std::optional<std::string>& anchor, bool raw)
{
    // This test comes before the anchor is looked at, so a taken name returns quietly even when
    // the anchor is missing.
    if (FindData(entryName) != entries.end()) {
        return;
    }
    qorINIData entry(entryName, text, Comment);
    entry.rawComment = raw;
    InsertEntry(entries, std::move(entry), position, anchor);
}

void qorINISection::AddEmptyLine(const std::string& entryName, qorINIInsertPosition position,
                                 const std::optional<std::string>& anchor)
{
    if (FindData(entryName) != entries.end()) {
        return;
    }
    InsertEntry(entries, qorINIData(entryName, std::string(), EmptyLine), position, anchor);
}

bool qorINISection::operator==(const qorINISection& other) const
{
    // The counters take part, so two sections with the same visible content can still differ if
    // their counters do.
    return name == other.name && comment == other.comment && entries == other.entries &&
           commentCounter == other.commentCounter && emptyLineCounter == other.emptyLineCounter;
}

qorINIStream::qorINIStream()
{
    // Creates the global section at position 0, which the document relies on; later sections are
    // appended behind it.
    sections.emplace_back(GlobalSectionName);
}

qorINISection& qorINIStream::operator[](int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= sections.size()) {
        throw std::out_of_range("Index is out of range!");
    }
    return sections[static_cast<size_t>(index)];
}

const qorINISection& qorINIStream::operator[](int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= sections.size()) {
        throw std::out_of_range("Index is out of range!");
    }
    return sections[static_cast<size_t>(index)];
}

std::vector<qorINISection>::iterator qorINIStream::FindSection(const std::string& sectionName)
{
    return FindByName(sections, sectionName);
}

std::vector<qorINISection>::const_iterator qorINIStream::FindSection(const std::string& sectionName) const
{
    return FindByName(sections, sectionName);
}

bool qorINIStream::HasSection(const std::string& sectionName) const
{
    return FindSection(sectionName) != sections.end();
}

std::string qorINIStream::GetValue(const std::string& sectionName, const std::string& key,
                                   const std::string& defaultValue) const
{
    const auto section = FindSection(sectionName);
    if (section == sections.end()) {
        return defaultValue;
    }
    const auto entry = section->FindData(key);
    // The value comes back by copy, so it stays valid when the document is changed afterwards.
    return entry == section->entries.end() ? defaultValue : entry->value;
}

void qorINIStream::SetValue(const std::string& sectionName, const std::string& key, const std::string& value,
                            bool quoted)
{
    const auto section = FindSection(sectionName);
    if (section == sections.end()) {
        // The section is filled before it joins the document, so an exception while filling it
        // leaves no half-made section behind.
        qorINISection added(sectionName);
        added.SetValue(key, value, quoted);
        sections.push_back(std::move(added));
        return;
    }
    section->SetValue(key, value, quoted);
}

void qorINIStream::SetValue(const char* sectionName, const char* key, const std::string& value)
{
    // Neither pointer may be null, because a std::string is built from each.
    SetValue(std::string(sectionName), std::string(key), value, true);
}

void qorINIStream::AddEmptyLine(const std::string& sectionName)
{
    // An empty name is turned into the global one here, because FindSection compares names exactly
    // and would not do it.
    const auto section = FindSection(sectionName.empty() ? std::string(GlobalSectionName) : sectionName);
    if (section == sections.end()) {
        return;
    }
    // Incremented first, so a fresh section's first empty line is "QI_EL_1". The number keeps the
    // names apart, as AddEmptyLine on the section ignores a name already in use.
    ++section->emptyLineCounter;
    section->AddEmptyLine(EmptyLineNamePrefix + std::to_string(section->emptyLineCounter), InsertBack, std::nullopt);
}

std::vector<std::string> Split(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    if (!delimiter.empty()) {
        size_t pos = 0;
        // Here the delimiter acts as a set of characters, while the find below looks for it as a
        // whole string. With ",", the text "a,,b" gives "a" and "b": the run of commas is skipped,
        // so no piece in this loop is empty.
        while ((pos = text.find_first_not_of(delimiter, pos)) != std::string::npos) {
            const size_t next = text.find(delimiter, pos);
            pieces.push_back(text.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
            if (next == std::string::npos) {
                break;
            }
            // Left on the delimiter itself; the next search steps over it.
            pos = next;
        }
    }
    // Reached for an empty delimiter, an empty text or one such as ",," made of delimiter
    // characters alone, so callers can rely on at least one piece.
    if (pieces.empty()) {
        pieces.push_back(text);
    }
    return pieces;
}

} // namespace qorINI
