#pragma once

#include <wx/iconbndl.h>

#include <vector>

// The program's icon in the sizes desktops ask for, drawn from the first of
// the files that exists and holds a picture; empty when none does.
wxIconBundle LoadAppIcons(const std::vector<wxString>& candidates);

// The same from where the program's icon lies: beside an installed program,
// under the install prefix it was built for, in the source tree.
wxIconBundle AppIcons();
