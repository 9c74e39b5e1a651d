// A large document's memory goes back to the system once the document is
// gone: after New, after Load of a smaller file, and after closing.

#include "Harness.h"

#include <fstream>
#include <malloc.h>
#include <sstream>

namespace
{

// Resident anonymous memory: the heap, where the tree items live, and the
// record arena's chunks; not the pages of libraries and other files.
size_t ResidentAnonymous()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stoull(line.substr(8)) * 1024;
    return 0;
}

// A thesaurus of some tens of thousands of headings, a few levels deep.
std::string LargeThesaurus(int headings)
{
    std::ostringstream text;
    for (int i = 0; i < headings; ++i)
    {
        text << (i % 4 == 0 ? "" : i % 4 == 1 ? "^." : "^.^.") << "^_Heading " << i << "^aSee " << i
             << "^bHeading " << (i + 7) % headings << "^cEnglish heading " << i << "\r\n";
    }
    return text.str();
}

} // namespace

using FreedMemoryTest = MainWindowTest;

TEST_F(FreedMemoryTest, LargeDocumentsMemoryGoesBackToTheSystem)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in quarantine";
#endif
    const auto large = temp.Write("large.kzv", LargeThesaurus(60000));
    const auto small = temp.Write("small.kzv", "^_A\r\n");
    const struct
    {
        const char* Case;
        std::function<void()> Drop;
    } cases[] = {
        {"New", [&] { Command(ID_New); }},
        {"Load of a smaller file",
         [&] {
             AnswerFileDialogs({ToWx(small)});
             Command(ID_Load);
         }},
        {"closing", [&] { CloseMainWindow(); }},
    };
    for (const auto& c : cases)
    {
        Restart(wxString());
        // From memory given back, as in a program just started.
        malloc_trim(0);
        const size_t empty = ResidentAnonymous();
        AnswerFileDialogs({ToWx(large)});
        Command(ID_Load);
        ASSERT_EQ(CzTree->GetCount(), 60001u) << c.Case;
        const size_t loaded = ResidentAnonymous();
        ASSERT_GT(loaded, empty + 20'000'000) << c.Case;

        c.Drop();
        const size_t after = ResidentAnonymous();
        // What stays is a small part of what the document took.
        EXPECT_LT(after, empty + (loaded - empty) / 4)
            << c.Case << ": " << empty / 1024 << " KB empty, " << loaded / 1024 << " KB loaded, " << after / 1024
            << " KB after";
    }
}
