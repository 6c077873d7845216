#pragma once
// Typed values from INI documents: whole decimal integers, switches and look-ups with defaults.
#include <cstdint>
#include <string>

#include "ini/IniDocument.h"

// A copy with the ASCII capitals A to Z lowered; every other byte unchanged.
std::string ToLower(const std::string& text);

// True when the whole text is an optional '-' and at least one decimal digit within the signed
// 32-bit range; `out` is set only then.
bool ParseInt(const std::string& text, int32_t& out);

// "1", "true", "yes", "on" give true and "0", "false", "no", "off" false, in any letter case;
// anything else gives the default.
bool ParseBool(const std::string& text, bool defaultValue);

// The key's value, or the default when the key is missing or its value is empty.
std::string IniGetString(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                         const std::string& defaultValue);

// The key's switch value, or the default when it is missing, empty or not a switch.
bool IniGetBool(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                bool defaultValue);

// The key's integer value, or the default when it is missing, empty or not a whole number.
int32_t IniGetInt(const qorINI::qorINIStream& document, const std::string& section, const std::string& key,
                  int32_t defaultValue);
