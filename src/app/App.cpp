#include "app/App.h"

#include "app/MainFrame.h"
#include "app/ProgramPaths.h"

#include "BuildPaths.h"
#include "core/FileNames.h"

#include <wx/clipbrd.h>
#include <wx/log.h>

std::unique_ptr<wxLocale> InitLocale()
{
    auto locale = std::make_unique<wxLocale>();
    {
        // A system language the toolkit does not know (the plain "C" locale
        // of a server, say) is no error: the texts stay in English.
        wxLogNull quiet;
        locale->Init(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    }
    AddCatalogLookupPaths();
    locale->AddCatalog("kzv");
    return locale;
}

void AddCatalogLookupPaths()
{
    wxLocale::AddCatalogLookupPathPrefix(BesideProgram(KZV_RELATIVE_LOCALE_DIR));
    wxLocale::AddCatalogLookupPathPrefix(KZV_BUILD_LOCALE_DIR);
    wxLocale::AddCatalogLookupPathPrefix(KZV_INSTALL_LOCALE_DIR);
}

bool MyApp::OnInit()
{
    // No wxApp::OnInit: the only argument is a file name, not options. wx
    // converted the arguments with the locale's encoding and dropped a name
    // it could not convert; the name is taken as the bytes given.
    Locale = InitLocale();
    StartMainWindow(CommandLineFileName(argv.GetArguments(), RawProgramArguments(), wxConvLocal));
    return true;
}

int MyApp::OnExit()
{
    // An export pasted after the program has closed must still be there:
    // hand the clipboard's content to the desktop's clipboard keeper, where
    // there is one.
    wxTheClipboard->Flush();
    return wxApp::OnExit();
}

MyApp::~MyApp() = default;
