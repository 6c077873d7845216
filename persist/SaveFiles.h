#pragma once
// The save file's two local file helpers; paths are UTF-8. Only regular files are opened, never
// through a symbolic link.
#include <string>

#include "persist/SaveTokens.h"

// Reads the whole file into the reader (size, cursor and depth start at 0). False, after one line
// on standard error and with the reader untouched, when the file cannot be opened; false too when
// reading fails part-way or the file is too big for the reader's 32-bit size.
bool ReadFileBytes(SaveStreamReader& reader, const std::string& path);

// Creates (or truncates) the file for binary writing and hands it to the writer, which closes the
// file it held before. False, after one line on standard error, when it cannot be opened.
bool OpenFileForWrite(SaveStreamWriter& writer, const std::string& path);
