// Draws the editor on a thesaurus into a PNG for the README: the real main
// window in the session's language, every heading open and one of them
// current, as a user sees it. Run by scripts/screenshot.sh under Xvfb.
//
//   kzv_screenshot THESAURUS OUTPUT.png CZECH-LABEL

#include "app/App.h"
#include "app/MainFrame.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/LabelLookup.h"
#include "model/TreeClasses.h"
#include "model/TreeSync.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <cstdio>

class ScreenshotApp : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc != 4)
        {
            std::fprintf(stderr, "usage: kzv_screenshot THESAURUS OUTPUT.png CZECH-LABEL\n");
            return false;
        }
        Locale = InitLocale();
        wxImage::AddHandler(new wxPNGHandler);
        StartMainWindow(argv[1]);

        CzTree->ContextItem = CzTree->GetRootItem();
        wxCommandEvent expandAll(wxEVT_MENU, ID_ExpandAll);
        CzTree->ProcessWindowEvent(expandAll);
        const wxTreeItemId current = LinkToCzId(CzTree, argv[3], true);
        if (!current.IsOk())
        {
            std::fprintf(stderr, "no heading %s\n", static_cast<const char*>(argv[3].utf8_str()));
            return false;
        }
        SynchronizeTrees(current);
        CzTree->SetFocus();

        // Time for the toolkit to map and paint the window.
        Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Grab(); });
        Timer.StartOnce(1500);
        return true;
    }

    int OnRun() override
    {
        wxApp::OnRun();
        return ExitCode;
    }

private:
    void Grab()
    {
        const wxRect area = MainFrame->GetScreenRect();
        wxBitmap picture(area.GetSize(), 24);
        {
            wxScreenDC screen;
            wxMemoryDC memory(picture);
            memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
        }
        if (picture.SaveFile(argv[2], wxBITMAP_TYPE_PNG))
            ExitCode = 0;
        MainFrame->Close(true);
    }

    std::unique_ptr<wxLocale> Locale;
    wxTimer Timer;
    int ExitCode = 1;
};

wxIMPLEMENT_APP(ScreenshotApp);
