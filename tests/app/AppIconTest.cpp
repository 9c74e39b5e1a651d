// The application icon on the program's windows, and no fuss without it.

#include "Harness.h"

#include "app/AppIcon.h"
#include "search/ResultsFrame.h"

#include "BuildPaths.h"

#include <wx/image.h>

using AppIconTest = MainWindowTest;

TEST_F(AppIconTest, MainAndSearchWindowShowTheIcon)
{
    for (wxTopLevelWindow* window : {static_cast<wxTopLevelWindow*>(frame), static_cast<wxTopLevelWindow*>(ResultsFrame)})
    {
        SCOPED_TRACE(window->GetTitle().utf8_string());
        const wxIconBundle icons = window->GetIcons();
        for (int size : {16, 32, 48, 256})
        {
            // FALLBACK_NONE gives an invalid icon unless the bundle holds exactly this size, so a
            // missing size fails here instead of being answered by a neighbouring one.
            const wxIcon icon = icons.GetIcon(wxSize(size, size), wxIconBundle::FALLBACK_NONE);
            ASSERT_TRUE(icon.IsOk()) << size;
            EXPECT_EQ(icon.GetWidth(), size);
            // Drawn, not blank: the middle of the cover is opaque.
            const wxImage image = wxBitmap(icon).ConvertToImage();
            // Asking for alpha values needs an alpha channel, so the test stops here when there is
            // none.
            ASSERT_TRUE(image.HasAlpha());
            EXPECT_EQ(image.GetAlpha(size / 2, size / 2), 255) << size;
        }
    }
}

TEST(AppIcon, MissingOrBrokenFilesGiveNoIconAndNoMessage)
{
    TempDir temp;
    const wxString missing = ToWx(temp.Path("missing.svg"));
    const wxString empty = ToWx(temp.Write("empty.svg", ""));
    const wxString garbage = ToWx(temp.Write("garbage.svg", "not a picture <svg"));
    // Well-formed SVG with nothing to draw: being readable is not enough to count as an icon.
    const wxString noShapes = ToWx(temp.Write("blank.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
    // The last case puts a missing and an unreadable file before the good one, so a bad candidate
    // must be skipped, not end the search.
    const struct
    {
        const char* Name;
        std::vector<wxString> Candidates;
        bool Found;
    } cases[] = {
        {"nothing", {}, false},
        {"missing", {missing}, false},
        {"empty", {empty}, false},
        {"garbage", {garbage}, false},
        {"no shapes", {noShapes}, false},
        {"first usable one", {missing, garbage, KZV_SOURCE_ICON}, true},
    };
    // Has to exist before the loop, as it takes down only what is logged from then on; the checks
    // after the loop cover all cases together.
    LogCapture log;
    for (const auto& c : cases)
    {
        const wxIconBundle icons = LoadAppIcons(c.Candidates);
        EXPECT_EQ(!icons.IsEmpty(), c.Found) << c.Name;
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}
