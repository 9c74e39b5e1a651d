// Starts wx once for all tests; every fixture builds the real windows.
#include "OwnStateFolder.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new OwnStateFolder);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "Cannot start wx: is there a display? Run under xvfb-run -a.\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    // An assert (an unmet dialog expectation, say) fails the test instead of
    // opening a dialog that nobody would answer.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE_AT(file.utf8_str(), line) << "wx assert in " << func.utf8_string() << ": "
                                              << cond.utf8_string() << " " << msg.utf8_string();
    });
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
