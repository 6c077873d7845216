#pragma once
// Name lookups for the reader while it merges a file into a document.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ini/IniDocument.h"

namespace qorINI {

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

    // Makes room for a list of `count` items, so that growing to that many rebuilds nothing.
    template <typename List>
    void Reserve(const List& list, size_t count)
    {
        if (count > LinearLimit && slots_.size() < 2 * count) {
            Rebuild(list, count);
        }
    }

private:
    static constexpr size_t LinearLimit = 8;

    template <typename List>
    void Rebuild(const List& list, size_t count)
    {
        size_t capacity = 64;
        while (capacity < 2 * count) {
            capacity *= 2;
        }
        slots_.assign(capacity, 0);
        for (indexed_ = 0; indexed_ < list.size(); ++indexed_) {
            Insert(list, indexed_);
        }
    }

    // FNV-1a: names are short, so a simple inline hash beats a general one.
    static size_t Hash(std::string_view name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return static_cast<size_t>(hash ^ (hash >> 29));
    }

    template <typename List>
    void Sync(const List& list)
    {
        if (indexed_ == list.size()) {
            return;
        }
        if (slots_.size() < 2 * list.size()) {
            Rebuild(list, list.size());
            return;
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

    // The first section of that name, or null.
    qorINISection* FindSection(const std::string& name);
    // Position of the first section of that name, appended (with the comment) when missing.
    size_t EnsureSection(const std::string& name, std::optional<std::string> comment = std::nullopt);
    qorINISection& Section(size_t section) { return document_.sections[section]; }
    // Makes room for `more` entries in the section's list, and in its index for as many entries as
    // the list will hold once `lookups` more are appended. Entries that never look a name up (empty
    // lines and comments of a section new to the document) are left out of the index's room: when a
    // lookup comes after all, the index grows then.
    void ReserveEntries(size_t section, size_t more, size_t lookups);
    // Makes room for `more` sections in the document and the indexes.
    void ReserveSections(size_t more);
    // Position of the first entry of that name in the section, or npos.
    size_t FindEntry(size_t section, const std::string& name);
    // Builds the entry at the end of the section from qorINIData's constructor arguments.
    template <typename... Args>
    qorINIData& AppendEntry(size_t section, Args&&... args)
    {
        return Section(section).entries.emplace_back(std::forward<Args>(args)...);
    }
    // qorINISection::SetArrayValue with indexed element lookups and a running automatic index.
    void SetArrayValue(size_t section, std::string key, std::string value, bool quoted, bool hasComment,
                       const std::string& commentText, const std::string& elementName, bool hasElementName);

private:
    // The automatic index over the elements counted so far, as qorINIData::SetElement computes it.
    struct ArrayIndex {
        NameIndex elementNames;
        uint32_t nextIndex = 0;
        size_t counted = 0;
        std::exception_ptr failure; // what the automatic index raises from here on

        void CatchUp(const std::vector<qorINIData>& elements);
    };

    struct SectionIndexes {
        NameIndex entryNames;
        std::vector<uint32_t> arrayOfEntry; // by entry position: 1 + the index in `arrays`, 0 for none yet
        std::vector<ArrayIndex> arrays;
    };

    SectionIndexes& Indexes(size_t section);
    // The automatic index of the array entry at that position, made when it is first asked for.
    static ArrayIndex& ArrayAt(SectionIndexes& indexes, size_t position);

    qorINIStream& document_;
    NameIndex sectionNames_;
    std::vector<SectionIndexes> sectionIndexes_;
};

} // namespace qorINI
