#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

class wxMBConv;

// A file name is bytes; the toolkit's text is Unicode. A name is read as
// UTF-8, as GLib reads it, and each byte that is not part of valid UTF-8 is
// kept as a private-use character (U+100000 plus the byte), the mapping wx
// itself uses for file names under GTK. So any name, a Windows-1250 one from
// an old archive too, goes to text and back to the same bytes, in the editor
// and in kzvtool alike, whatever the locale.
wxString FileNameFromBytes(std::string_view bytes);
std::string FileNameBytes(const wxString& name);

// The name as people read it: each byte kept above shows as U+FFFD.
wxString DisplayFileName(const wxString& name);

// The file named on the command line. wx hands the program the arguments it
// could convert with the locale's encoding (argumentEncoding), less the
// toolkit's own options, and drops a name it cannot convert; raw holds the
// arguments as the process received them. Gives the first argument wx kept,
// as the bytes the user gave, or else the first one it dropped; empty when
// there is none.
wxString CommandLineFileName(const wxArrayString& converted, const std::vector<std::string>& raw,
                             const wxMBConv& argumentEncoding);

// The arguments of this process as it received them, program name first.
std::vector<std::string> RawProgramArguments();
