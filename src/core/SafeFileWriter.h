#pragma once

#include <wx/string.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The file a name (as bytes) leads to through symbolic links, which need not
// exist yet: saving creates it and keeps the links. The system follows the
// links of the folders on the way; those of the last part are followed here,
// relative ones from the folder of the link. False, with why, for a loop or
// a link that cannot be read.
bool FollowLinks(std::string path, std::string& followed, wxString& reason);

// The file a name leads to as a save would write it, its symbolic links
// followed (the last one as well, where it leads to no file yet) and made
// absolute.
std::filesystem::path ResolvedPath(const wxString& name);

// Whether two names lead to the same file: through other paths, links or
// hard links, or, where it does not exist yet, by name.
bool SameFile(const wxString& a, const wxString& b);

// Writes bytes into a temporary file in the target's folder, flushes it to
// disk and only then renames it over the target, which replaces the old file
// in one step: until then the old file stays as it was, and on any failure it
// is not touched at all. Gives false with the reason when something fails.
// Symbolic links are followed and kept: the file at the end of the chain is
// replaced, or created where it does not exist yet; a chain that never ends
// (a loop) is refused. The old file's permissions, owner and group are kept,
// and a file that may not be written is refused, and so is anything that
// exists but is not a regular file (a FIFO, a device): nothing is written
// then. Temporary files that earlier saves of the same file left behind when
// they were killed are removed once they are an hour old.
bool WriteFileSafely(const wxString& target, const std::string& bytes, wxString& reason);

// The same for a text made piece by piece, which never needs to be held
// whole: produce hands each piece to the writer it is given, which gives
// false once the file refuses one. When produce gives false (the writer
// failed, or making the text did), the target is not touched.
// beforeReplacing, when given, runs once the new file is whole and on disk,
// just before it replaces the target: what must be kept only with the file
// (another file it goes with) is kept there; when it gives false, with its
// reason, the target is not touched either.
using PieceWriter = std::function<bool(std::string_view piece)>;
bool WriteFileSafely(const wxString& target, const std::function<bool(const PieceWriter& write)>& produce,
                     wxString& reason, const std::function<bool(wxString& reason)>& beforeReplacing = {});

// Removes the temporary files that writes of the target (a path in the
// system's bytes) left behind, whatever their age: for a target whose only
// writer is known to be gone.
void RemoveTemporariesOf(const std::string& target);
