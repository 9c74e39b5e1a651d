#pragma once

#include <wx/string.h>

// A path relative to the folder of the running program: an installed copy
// finds its own data there, whatever prefix it was installed into.
wxString BesideProgram(const wxString& relative);
