// File names that are no valid UTF-8 (a Windows-1250 name from an old
// archive): kept byte for byte, shown with U+FFFD, read and written.

#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/SafeFileWriter.h"

#include <gtest/gtest.h>
#include <wx/strconv.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace
{
// "č" in Windows-1250, and the same name in UTF-8.
const std::string Cp1250Name = "\xE8" "aj.kzv";
const std::string Utf8Name = "\xC4\x8D" "aj.kzv";

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}
} // namespace

TEST(FileNames, EveryNameComesBackAsTheSameBytes)
{
    const std::string names[] = {
        Utf8Name, Cp1250Name, "a\xC3", "\xC0\x80", "\xED\xA0\x80",
        // Valid UTF-8 for the very characters that stand for kept bytes.
        "\xF4\x80\x83\xA8",
    };
    for (const std::string& name : names)
        EXPECT_EQ(FileNameBytes(FileNameFromBytes(name)), name) << name;
    std::mt19937 random(21);
    for (int i = 0; i < 20000; ++i)
    {
        std::string name(1 + random() % 8, ' ');
        for (char& c : name)
            c = static_cast<char>(1 + random() % 255);
        ASSERT_EQ(FileNameBytes(FileNameFromBytes(name)), name);
    }
    EXPECT_EQ(FileNameFromBytes(Utf8Name), Utf8(Utf8Name));
}

TEST(FileNames, KeptBytesShowAsReplacementCharacters)
{
    const struct
    {
        std::string Bytes;
        std::string Shown;
    } cases[] = {
        {Utf8Name, Utf8Name},
        {"/old/" + Cp1250Name, "/old/\xEF\xBF\xBD" "aj.kzv"},
        {"\xF4\x80\x83\xA8", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayFileName(FileNameFromBytes(c.Bytes)).utf8_string(), c.Shown) << c.Bytes;
}

// The first argument wx kept, as the bytes given, or else the first one it
// dropped; the arguments are converted as a UTF-8 locale and a plain "C"
// locale (byte by byte) convert them.
TEST(FileNames, CommandLineFileNameTakesTheArgumentsBytes)
{
    const wxCSConv latin1(wxFONTENCODING_ISO8859_1);
    const struct
    {
        const char* Case;
        std::vector<std::string> Raw;
        std::vector<wxString> Converted;
        const wxMBConv& Encoding;
        std::string Expected;
    } cases[] = {
        {"none", {"kzv"}, {"kzv"}, wxConvUTF8, ""},
        {"UTF-8 name", {"kzv", Utf8Name}, {"kzv", Utf8(Utf8Name)}, wxConvUTF8, Utf8Name},
        {"dropped name", {"kzv", Cp1250Name}, {"kzv"}, wxConvUTF8, Cp1250Name},
        {"UTF-8 name in the C locale", {"kzv", Utf8Name}, {"kzv", wxString(Utf8Name.c_str(), latin1)}, latin1,
         Utf8Name},
        {"after toolkit options", {"kzv", "--display", ":1", "x.kzv"}, {"kzv", "x.kzv"}, wxConvUTF8, "x.kzv"},
        {"dropped after toolkit options", {"kzv", "--display", ":1", Cp1250Name}, {"kzv"}, wxConvUTF8, Cp1250Name},
        {"toolkit options only", {"kzv", "--display", ":1"}, {"kzv"}, wxConvUTF8, ""},
    };
    for (const auto& c : cases)
    {
        wxArrayString converted;
        for (const wxString& argument : c.Converted)
            converted.push_back(argument);
        EXPECT_EQ(FileNameBytes(CommandLineFileName(converted, c.Raw, c.Encoding)), c.Expected) << c.Case;
    }
}

TEST(FileNames, RawProgramArgumentsStartWithTheProgram)
{
    const std::vector<std::string> arguments = RawProgramArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_EQ(std::filesystem::path(arguments[0]).filename(), "kzv_core_tests");
}

TEST(FileNames, FileWithNonUtf8NameIsWrittenAndRead)
{
    const auto folder = std::filesystem::temp_directory_path() / ("kzv-names-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const std::string path = folder.string() + "/" + Cp1250Name;
    const wxString name = FileNameFromBytes(path);

    wxString reason;
    ASSERT_TRUE(WriteFileSafely(name, "^_A\r\n", reason)) << reason;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "^_A\r\n");
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(name, bytes, reason)) << reason;
    EXPECT_EQ(bytes, "^_A\r\n");

    // A message names it readably.
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadFileBytes(name, bytes, reason));
    EXPECT_EQ(UnableToOpenMessage(name, reason), "Unable to open file " + Utf8(folder.string() + "/\xEF\xBF\xBD" "aj.kzv") +
                                                     ": " + reason);
    std::filesystem::remove_all(folder);
}
