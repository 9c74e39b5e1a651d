// The file dialogs of Load and Save As, as the toolkit builds them and as a
// user answers them.

#include "Harness.h"

#include "core/FileNames.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <dlfcn.h>
#include <fstream>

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

// Drives the GTK chooser of the next file dialog as a user does: opens a
// folder, picks a file listed in it or types a new name, and presses the
// accept button.
class ChooserDriver : public wxModalDialogHook
{
public:
    enum Action
    {
        Pick,
        Type
    };

    ChooserDriver(std::string folder, std::string name, Action action)
        : folder(std::move(folder)), name(std::move(name)), action(action)
    {
        Register();
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    }
    ~ChooserDriver() override { Unregister(); }

    bool Accepted() const { return accepted; }

protected:
    int Enter(wxDialog* shown) override
    {
        dialog = wxDynamicCast(shown, wxFileDialog);
        if (dialog)
            timer.Start(50);
        return wxID_NONE; // shown for real
    }
    void Exit(wxDialog*) override
    {
        timer.Stop();
        dialog = nullptr;
    }

private:
    template <typename Function>
    static Function Gtk(const char* symbol)
    {
        auto* function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, symbol));
        EXPECT_NE(function, nullptr) << symbol;
        return function;
    }

    std::string Chosen(void* chooser) const
    {
        char* bytes = Gtk<char* (*)(void*)>("gtk_file_chooser_get_filename")(chooser);
        const std::string chosen = bytes ? bytes : "";
        Gtk<void (*)(void*)>("g_free")(bytes);
        return chosen;
    }

    void Step()
    {
        void* chooser = dialog->GetHandle();
        const std::string path = folder + "/" + name;
        if (++steps > 200)
        {
            ADD_FAILURE() << "the chooser was not accepted with " << path << ", it holds " << Chosen(chooser);
            dialog->EndModal(wxID_CANCEL);
        }
        else if (steps == 1)
            Gtk<int (*)(void*, const char*)>("gtk_file_chooser_set_current_folder")(chooser, folder.c_str());
        else if (Chosen(chooser) == path)
        {
            // Pressed again while the dialog stays open: the save chooser
            // looks at the folder in the background first and may let the
            // first press go.
            if (!accepted || steps % 20 == 0)
                Gtk<void (*)(void*, int)>("gtk_dialog_response")(chooser, -3 /* GTK_RESPONSE_ACCEPT */);
            accepted = true;
        }
        // The folder is read in the background: a file can be picked once it
        // is listed.
        else if (action == Pick)
            Gtk<int (*)(void*, const char*)>("gtk_file_chooser_select_filename")(chooser, path.c_str());
        else
            Gtk<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name")(chooser, name.c_str());
    }

    std::string folder, name;
    Action action;
    wxFileDialog* dialog = nullptr;
    wxTimer timer;
    int steps = 0;
    bool accepted = false;
};

} // namespace

using FileDialogsTest = MainWindowTest;

TEST_F(FileDialogsTest, LoadAndSaveAsShowFilesWithoutADot)
{
    // The real dialogs, not the answers of the fixture.
    SetFileDialogAnswer({});
    LoadLines("^_A\n");
    const wxString name = CurrentDocument->FileName();
    for (const int command : {ID_Load, ID_SaveAs})
        wxTEST_DIALOG(Command(command), ShowsEveryFile());
    // Cancelled: nothing changed.
    EXPECT_EQ(CurrentDocument->FileName(), name);
    EXPECT_TRUE(Cz("A").IsOk());
}

// A name that is no UTF-8 (Windows-1250 from an old archive), picked in
// Load's chooser, opens; Save As into a folder of such a name saves there.
TEST_F(FileDialogsTest, NamesThatAreNoUtf8GoThroughTheChooser)
{
    SetFileDialogAnswer({});
    const std::string folder = temp.Path("\xE8" "aje").string(); // "čaje"
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/\xE8" "aj.kzv", std::ios::binary) << "^_A\r\n";
    const wxString shownFolder = wxString::FromUTF8(temp.Path("\xEF\xBF\xBD" "aje").string());
    {
        ChooserDriver driver(folder, "\xE8" "aj.kzv", ChooserDriver::Pick);
        Command(ID_Load);
        EXPECT_TRUE(driver.Accepted());
    }
    ASSERT_TRUE(Cz("A").IsOk());
    EXPECT_EQ(FileNameBytes(CurrentDocument->FileName()), folder + "/\xE8" "aj.kzv");
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + shownFolder + wxString::FromUTF8("/\xEF\xBF\xBD" "aj.kzv"));

    {
        ChooserDriver driver(folder, "copy.kzv", ChooserDriver::Type);
        Command(ID_SaveAs);
        EXPECT_TRUE(driver.Accepted());
    }
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(ReadBytes(folder + "/copy.kzv"), "^_A\r\n");
    EXPECT_EQ(FileNameBytes(CurrentDocument->FileName()), folder + "/copy.kzv");
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + shownFolder + "/copy.kzv");
}
