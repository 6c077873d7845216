#pragma once
// Save file bytes spelled out token by token, independently of the game's encoder.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace savebytes {

inline std::string Le(uint64_t bits, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += char(uint8_t(bits >> (8 * i)));
    }
    return out;
}

inline const std::string Obj = "\x0a";
inline const std::string Arr = "\x09";
inline const std::string End = "\x01";

inline std::string Str(std::string_view text) { return "\x08" + Le(text.size(), 4) + std::string(text); }
inline std::string Bool(bool v) { return std::string("\x02") + char(v ? 1 : 0); }
inline std::string I32(int32_t v) { return "\x03" + Le(uint32_t(v), 4); }
inline std::string U32(uint32_t v) { return "\x04" + Le(v, 4); }
inline std::string I64(int64_t v) { return "\x05" + Le(uint64_t(v), 8); }
inline std::string U64(uint64_t v) { return "\x06" + Le(v, 8); }
inline std::string Dbl(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return "\x07" + Le(bits, 8);
}
// One member: the key, then its value's bytes.
inline std::string Key(std::string_view key, const std::string& value) { return Str(key) + value; }

// A root object with the high score, the run flag and a RunState object holding runMembers.
inline std::string SaveFile(int64_t highScore, bool hasRun, const std::string& runMembers)
{
    return Obj + Key("FormatVersion", I32(1)) + Key("HighScore", I64(highScore)) + Key("HasRunState", Bool(hasRun))
        + Key("RunState", Obj + runMembers + End) + End;
}

} // namespace savebytes
