// Starts wx once for all tests; every fixture builds the real windows.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Each test keeps its recovery journals in a state folder of its own, which
// goes with the test: the journals that one test's edits leave are never
// offered to the next.
class OwnStateFolder : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        std::string folder = (std::filesystem::temp_directory_path() / "kzv-test-state-XXXXXX").string();
        if (::mkdtemp(folder.data()))
            ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (const char* folder = std::getenv("XDG_STATE_HOME"))
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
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
