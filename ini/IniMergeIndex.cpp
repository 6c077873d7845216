/*
 * Merges parsed lines into a document through name lookups that give list positions instead of
 * scanning the lists for each line. Callers turn a section name into a position first, then pass
 * that position to the entry and array methods. The indexes sit beside the document and are filled
 * lazily: an item appended to a list is taken in by a later lookup. Positions stay good as long as
 * the lists only grow, while references into them may not outlive an append.
 */
#include "ini/IniMergeIndex.h"

#include <algorithm>
#include <stdexcept>

namespace qorINI {

namespace {

constexpr size_t FirstElementRoom = 4;

} // namespace

qorINISection* MergeIndex::FindSection(const std::string& name)
{
    const size_t found = sectionNames_.Find(document_.sections, name);
    return found == std::string::npos ? nullptr : &document_.sections[found];
}

// The comment is used only for a newly appended section; one that already exists keeps its own.
size_t MergeIndex::EnsureSection(const std::string& name, std::optional<std::string> comment)
{
    const size_t found = sectionNames_.Find(document_.sections, name);
    if (found != std::string::npos) {
        return found;
    }
    document_.sections.emplace_back(name, std::move(comment));
    return document_.sections.size() - 1;
}

void MergeIndex::ReserveEntries(size_t section, size_t more, size_t lookups)
{
    std::vector<qorINIData>& entries = Section(section).entries;
    if (entries.capacity() - entries.size() < more) {
        // Growing to at least twice the capacity keeps a section reopened by many headers from
        // being copied each time: with 100 entries in a full list and 3 more expected, room is
        // made for 200, not 103.
        entries.reserve(std::max(entries.size() + more, 2 * entries.capacity()));
    }
    Indexes(section).entryNames.Reserve(entries, entries.size() + lookups);
}

void MergeIndex::ReserveSections(size_t more)
{
    document_.sections.reserve(document_.sections.size() + more);
    sectionIndexes_.reserve(document_.sections.size() + more);
}

size_t MergeIndex::FindEntry(size_t section, const std::string& name)
{
    return Indexes(section).entryNames.Find(Section(section).entries, name);
}

void MergeIndex::SetArrayValue(size_t section, std::string key, std::string value, bool quoted,
                               bool hasComment, const std::string& commentText, const std::string& elementName,
                               bool hasElementName)
{
    size_t position = FindEntry(section, key);
    if (position == std::string::npos) {
        // Room for a few elements at once: arrays seldom stay at one.
        AppendEntry(section, std::move(key), std::string(), Array).elements.reserve(FirstElementRoom);
        // The key was moved into the new entry, so its position comes from the list's size, not
        // from a second lookup.
        position = Section(section).entries.size() - 1;
    }
    // Taken only after the possible append, which may move the entries.
    qorINIData& entry = Section(section).entries[position];
    ArrayIndex& array = ArrayAt(Indexes(section), position);
    std::string name = hasElementName ? elementName : std::string();
    const bool automatic = name.empty();
    if (automatic) {
        array.CatchUp(entry.elements);
        if (array.failure) {
            std::rethrow_exception(array.failure);
        }
        name = std::to_string(array.nextIndex);
    }
    // No element holds the automatic name: every element named by a number counts below it.
    const size_t found = automatic ? std::string::npos : array.elementNames.Find(entry.elements, name);
    if (found != std::string::npos) {
        qorINIData& element = entry.elements[found];
        element.value = std::move(value);
        // Set even without hasComment, so that a replaced value does not keep the comment of the
        // old one.
        element.SetComment(commentText);
        element.quoted = quoted;
    } else {
        qorINIData& element = entry.elements.emplace_back(std::move(name), std::move(value), KeyValue, quoted);
        if (hasComment) {
            element.SetComment(commentText);
        }
    }
    // As qorINISection::SetArrayValue: a named element makes the whole array written with names.
    if (hasElementName) {
        entry.namedElements = true;
    }
}

void MergeIndex::ArrayIndex::CatchUp(const std::vector<qorINIData>& elements)
{
    for (; counted < elements.size() && !failure; ++counted) {
        try {
            nextIndex = AdvanceElementIndex(nextIndex, elements[counted].name);
        } catch (const std::logic_error&) {
            // Kept rather than thrown, so each later automatic name in this array raises it again,
            // while elements with a name of their own can still be stored.
            failure = std::current_exception();
        }
    }
}

MergeIndex::ArrayIndex& MergeIndex::ArrayAt(SectionIndexes& indexes, size_t position)
{
    if (indexes.arrayOfEntry.size() <= position) {
        indexes.arrayOfEntry.resize(position + 1, 0);
    }
    uint32_t& slot = indexes.arrayOfEntry[position];
    if (slot == 0) {
        indexes.arrays.emplace_back();
        // Stored one-based, since 0 means no index yet: the first array gets 1 and is found at
        // arrays[0].
        slot = uint32_t(indexes.arrays.size());
    }
    return indexes.arrays[slot - 1];
}

MergeIndex::SectionIndexes& MergeIndex::Indexes(size_t section)
{
    if (sectionIndexes_.size() <= section) {
        // Sized for all present sections at once; `section` must already be in the document.
        sectionIndexes_.resize(document_.sections.size());
    }
    return sectionIndexes_[section];
}

} // namespace qorINI
