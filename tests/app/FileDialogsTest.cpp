// The file dialogs of Load and Save As, as the toolkit builds them.

#include "Harness.h"

#include <wx/filedlg.h>
#include <wx/testing.h>

#include <dlfcn.h>

namespace
{

// Whether the filter that the GTK file chooser applies lets a file of this
// name be seen. GTK's own functions are looked up in the running process:
// wx has loaded the library, its headers are not needed for two calls.
bool ChooserShows(wxFileDialog* dialog, const char* name)
{
    struct FilterInfo // GtkFileFilterInfo
    {
        int Contains;
        const char* FileName;
        const char* Uri;
        const char* DisplayName;
        const char* MimeType;
    };
    using GetFilter = void* (*)(void*);
    using Filter = int (*)(void*, const FilterInfo*);
    const auto getFilter = reinterpret_cast<GetFilter>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filter"));
    const auto filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    if (!getFilter || !filter)
    {
        ADD_FAILURE() << "GTK file chooser functions not found";
        return false;
    }
    void* current = getFilter(dialog->GetHandle());
    if (!current)
        return true; // no filter: every file is shown
    const std::string path = "/tmp/" + std::string(name);
    const std::string uri = "file://" + path;
    const FilterInfo info{1 | 2 | 4 | 8, path.c_str(), uri.c_str(), name, "text/plain"};
    return filter(current, &info) != 0;
}

class ShowsEveryFile : public wxExpectModalBase<wxFileDialog, ShowsEveryFile>
{
protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        for (const char* name : {"thesaurus", "sample.kzv"})
            EXPECT_TRUE(ChooserShows(dialog, name)) << dialog->GetMessage() << ": " << name;
        return wxID_CANCEL;
    }
};

} // namespace

using FileDialogsTest = MainWindowTest;

TEST_F(FileDialogsTest, LoadAndSaveAsShowFilesWithoutADot)
{
    // The real dialogs, not the answers of the fixture.
    SetFileDialogAnswer({});
    LoadLines("^_A\n");
    const wxString name = frame->FileName;
    for (const int command : {ID_Load, ID_SaveAs})
        wxTEST_DIALOG(Command(command), ShowsEveryFile());
    // Cancelled: nothing changed.
    EXPECT_EQ(frame->FileName, name);
    EXPECT_TRUE(Cz("A").IsOk());
}
