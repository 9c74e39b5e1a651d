// The byte order of a document's file, used by every sort of texts.

#include "core/TextEncoding.h"

#include <gtest/gtest.h>

TEST(CompareInFileOrder, FollowsTheFileBytesOfEachEncoding)
{
    const char* sCaron = "\xC5\xA0"; // Š: U+0160, 0x8A in Windows-1250
    const char* aAcute = "\xC3\xA1"; // á: U+00E1, 0xE1 in Windows-1250
    const char* euro = "\xE2\x82\xAC"; // €: U+20AC, 0x80 in Windows-1250
    const char* alpha = "\xCE\xB1";   // α: not in Windows-1250
    struct Case
    {
        std::string A, B;
        FileEncoding Encoding;
        bool Fold;
        int Expected;
    };
    const Case cases[] = {
        {sCaron, aAcute, FileEncoding::Windows1250, false, -1},
        {sCaron, aAcute, FileEncoding::Utf8, false, 1},
        {euro, sCaron, FileEncoding::Windows1250, false, -1},
        {euro, sCaron, FileEncoding::Utf8, false, 1},
        {alpha, aAcute, FileEncoding::Windows1250, false, 1}, // after every byte
        {"z", sCaron, FileEncoding::Windows1250, false, -1},  // ASCII first
        {"B", "a", FileEncoding::Windows1250, false, -1},
        {"B", "a", FileEncoding::Windows1250, true, 1},
        {"b", "B", FileEncoding::Utf8, true, 0},
        {"ab", "abc", FileEncoding::Utf8, false, -1},
        {std::string("x") + aAcute, "x", FileEncoding::Windows1250, false, 1},
        {"", "", FileEncoding::Windows1250, false, 0},
    };
    for (const Case& c : cases)
    {
        const int result = CompareInFileOrder(c.A, c.B, c.Encoding, c.Fold);
        EXPECT_EQ((result > 0) - (result < 0), c.Expected)
            << c.A << " vs " << c.B << " encoding " << static_cast<int>(c.Encoding) << " fold " << c.Fold;
    }
}

TEST(FileOrderPrefix, NeverContradictsTheFileOrder)
{
    const char* dotAbove = "\xCB\x99"; // ˙: U+02D9, 0xFF in Windows-1250
    const char* alpha = "\xCE\xB1";    // α: not in Windows-1250
    const char* sCaron = "\xC5\xA0";   // Š: 0x8A in Windows-1250
    const std::vector<std::string> texts{
        "",
        "a",
        std::string("a\0", 2),
        std::string("a\0b", 3),
        "ab",
        "B",
        "sixteen bytes ab",
        "sixteen bytes abc",
        "sixteen bytes abd",
        std::string("x") + dotAbove,
        std::string("x") + dotAbove + dotAbove,
        std::string("x") + alpha,
        std::string("x") + alpha + "a",
        std::string("x") + sCaron,
        "x\xC3\xA1", // á: 0xE1 in Windows-1250
    };
    for (FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Windows1250})
    {
        for (const std::string& a : texts)
            for (const std::string& b : texts)
            {
                const auto pa = FileOrderPrefix(a, encoding), pb = FileOrderPrefix(b, encoding);
                if (pa == pb)
                    continue;
                EXPECT_EQ(pa < pb, CompareInFileOrder(a, b, encoding) < 0)
                    << a << " vs " << b << " encoding " << static_cast<int>(encoding);
            }
        // Only texts alike in their first 16 bytes are left to a comparison.
        EXPECT_NE(FileOrderPrefix("sixteen bytes ab", encoding), FileOrderPrefix("sixteen bytes aa", encoding));
        EXPECT_EQ(FileOrderPrefix("sixteen bytes abc", encoding), FileOrderPrefix("sixteen bytes abd", encoding));
    }
}
