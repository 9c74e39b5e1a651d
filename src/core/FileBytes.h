#pragma once

#include <wx/string.h>

#include <string>

// Reads a file whole; false when it cannot be opened or read.
bool ReadFileBytes(const wxString& fileName, std::string& bytes);
