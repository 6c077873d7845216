#pragma once
// The save file's binary tokens: one type byte, then a payload whose size the type fixes. Objects
// and arrays open with a begin token and close with TokenEnd, so any value can be walked or skipped.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum SaveTokenType : uint8_t {
    TokenInvalid = 0,
    TokenEnd = 1,
    TokenBool = 2,
    TokenInt32 = 3,
    TokenUInt32 = 4,
    TokenInt64 = 5,
    TokenUInt64 = 6,
    TokenDouble = 7,
    TokenString = 8,
    TokenBeginArray = 9,
    TokenBeginObject = 10,
};

// One decoded or to-be-encoded token. depth is the reader's depth after a decoded begin token, else 0.
struct SaveValue {
    uint32_t depth = 0;
    SaveTokenType type = TokenInvalid;
    std::variant<std::string, uint64_t, int64_t, double, uint32_t, int32_t, std::monostate, bool> value =
        std::monostate{};
};

// A whole file held in memory for decoding; the cursor only moves forward.
struct SaveStreamReader {
    std::vector<uint8_t> data;
    uint32_t size = 0;
    uint32_t cursor = 0;
    uint32_t depth = 0; // raised by begin tokens, lowered by TokenEnd, read or skipped
};

// Owns one open file that tokens are encoded into. Tokens gather in pending and go to the file
// in large writes; any failed write is remembered. When copy is set, it receives every byte meant
// for the file, so that the file can be checked against it afterwards; with a copy and no file,
// the tokens are encoded into the copy alone.
struct SaveStreamWriter {
    std::FILE* file = nullptr;
    bool failed = false;
    std::vector<uint8_t> pending;
    std::string* copy = nullptr;

    SaveStreamWriter() = default;
    ~SaveStreamWriter();
    SaveStreamWriter(const SaveStreamWriter&) = delete;
    SaveStreamWriter& operator=(const SaveStreamWriter&) = delete;
};

// Writes what is pending, flushes and closes the writer's file; true when it was open and every
// write, the flush and the close succeeded. A writer with a copy alone hands it what is pending.
bool CloseSaveStream(SaveStreamWriter& writer);

// Encodes one token into the writer's file. A value kind that does not match the type, or a text
// longer than 32 bits can count, throws std::logic_error.
void EncodeToken(SaveStreamWriter& writer, const SaveValue& value);
void WriteBeginObject(SaveStreamWriter& writer);
void WriteBeginArray(SaveStreamWriter& writer);
void WriteEnd(SaveStreamWriter& writer);
// One TokenString; every object key is written with it.
void WriteString(SaveStreamWriter& writer, std::string_view text);

// Takes n bytes at the cursor (into destination when given); false, moving nothing, when fewer remain.
bool ReadStreamBytes(SaveStreamReader& reader, void* destination, uint32_t n);

// Decodes the next token; TokenInvalid for an unknown type byte, a short payload or the end of data.
SaveValue DecodeToken(SaveStreamReader& reader);

// The next member of the object opened at depth, or the next element of the array opened at
// depth. What is left unread of a nested value is skipped first. False at the container's end or
// at an unreadable token.
bool ReadNextMember(SaveStreamReader& reader, uint32_t depth, SaveValue& key, SaveValue& value);
bool ReadNextValue(SaveStreamReader& reader, uint32_t depth, SaveValue& value);

// Typed reads: each changes the output only when the token converts. Conversions to integers
// saturate; a double that is not finite (or, for ReadFloat, not finite as a float) converts to
// nothing, so NaN and infinity count as missing in integer, boolean and float fields alike.
bool ReadString(const SaveValue& value, std::string& out);
bool ReadInt32(const SaveValue& value, int32_t& out);
void ReadBool(const SaveValue& value, bool& out);
void ReadInt64(const SaveValue& value, int64_t& out);
void ReadFloat(const SaveValue& value, float& out);
