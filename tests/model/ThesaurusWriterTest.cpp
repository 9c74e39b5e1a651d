// Writing thesaurus files: byte-exact round trips in every encoding the
// reader accepts, and saves that fail without harm.

#include "Harness.h"

#include "BuildPaths.h"

#include "core/ThesaurusFormat.h"
#include "model/ThesaurusFile.h"

#include <wx/treectrl.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace
{

// Looks for a part of a message, so that a test need not depend on its whole wording.
bool Contains(const std::vector<wxString>& texts, const wxString& part)
{
    for (const wxString& text : texts)
        if (text.find(part) != wxString::npos)
            return true;
    return false;
}

// Lists the names directly in a folder, which shows a temporary file that a save left behind. They
// are sorted because the directory iterator promises no order, and the callers compare whole
// vectors.
std::vector<std::string> FolderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// --- Whole files --------------------------------------------------------------

class ThesaurusWriterTest : public MainWindowTest
{
protected:
    // Loads a file the way the Load command does, so that the document is
    // named after it.
    fs::path LoadFile(const std::string& name, const std::string& bytes)
    {
        const fs::path path = temp.Write(name, bytes);
        // The answer has to be in place before the command runs, since the command asks for the
        // file name while it runs.
        AnswerFileDialogs({ToWx(path)});
        Command(ID_Load);
        EXPECT_TRUE(log->Errors().empty());
        return path;
    }

    // Leaves the outcome unchecked, because the tests of failing saves go through it too.
    void SaveAs(const fs::path& path)
    {
        AnswerFileDialogs({ToWx(path)});
        Command(ID_SaveAs);
    }
};

struct RoundTripCase
{
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* Name;
    std::string Input;
    std::string Output = {}; // empty: the same bytes as the input
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case's name instead of its raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.Name;
}

class WriterRoundTrip : public ThesaurusWriterTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

// Goes through load and save twice. The first pass shows how the input is brought into the
// writer's form; the second starts from that form and must leave it as it is.
TEST_P(WriterRoundTrip, ReadAndWrittenAgainGivesExpectedBytes)
{
    const RoundTripCase& c = GetParam();
    // Because an empty Output stands for "same as the input", a case cannot ask for an empty file
    // this way.
    const std::string expected = c.Output.empty() ? c.Input : c.Output;
    const fs::path in = LoadFile("in.txt", c.Input);

    const fs::path out = temp.Path("out.txt");
    SaveAs(out);
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(ReadBytes(out), expected);
    // A successful Save As renames the document.
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(out));

    // And once more from what was written.
    AnswerFileDialogs({ToWx(out)});
    Command(ID_Load);
    // The document was just loaded from out.txt, so a plain Save writes to that same file.
    Command(ID_Save);
    EXPECT_TRUE(log->Errors().empty());
    EXPECT_EQ(ReadBytes(out), expected);
}

// An empty record is written as its depth marks alone: "^.^.^." is a heading without labels at
// depth 3, and a blank line is one at depth 0. Blanks inside a value and around a label stay, but
// those beside a break between list values go: "^aP ^a Q" becomes "^aP^aQ". In the line "_X" the
// underscore is lost as the skipped character, X is then an unknown tag, and an empty record
// remains, written as a blank line.
INSTANTIATE_TEST_SUITE_P(
    Files, WriterRoundTrip,
    ::testing::Values(
        RoundTripCase{"NestedAsciiWithListsAndEmptyRecords",
                      "^_Alpha^aSee  one^aSee two^bBeta^cAlpha EN^dS^eBeta EN\r\n"
                      "^.^_Beta^bAlpha^b^bGamma^cBeta EN\r\n"
                      "^.^.^_Gamma\r\n"
                      "^.^.^.\r\n"
                      "^.^_ Spaced  label ^c Spaced \r\n"
                      "\r\n"
                      "^_Delta^cDelta\r\n"
                      "^.\r\n"},
        // Not valid UTF-8, so read as Windows-1250: č, ý, ř, š, í, the euro
        // sign and bytes the code page leaves undefined come back as they were.
        RoundTripCase{"Windows1250Czech",
                      "^_\xE8" "esk\xFD^a\xF8" "e\x9A" "en\xED^c\x8A" "koda\r\n"
                      "^.^_\x80\x81\x98\xA0\xFF^e\xE8" "aj\r\n"},
        RoundTripCase{"Utf8Czech",
                      "^_\xC4\x8D" "esk\xC3\xBD^a\xC5\x99" "e\xC5\xA1" "en\xC3\xAD^c\xE4\xB8\xAD\xE6\x96\x87\r\n"
                      "^.^_\xE2\x82\xAC\r\n"},
        RoundTripCase{"Utf8WithSignature", "\xEF\xBB\xBF^_\xC4\x8D" "aj\r\n^.^_B\r\n"},
        RoundTripCase{"LineFeedsBecomeCrLf", "^_A\n^.^_B\n^_C\n", "^_A\r\n^.^_B\r\n^_C\r\n"},
        RoundTripCase{"CarriageReturnsBecomeCrLf", "^_A\r^.^_B\r", "^_A\r\n^.^_B\r\n"},
        RoundTripCase{"LastLineGetsItsEnd", "^_A\r\n^_B", "^_A\r\n^_B\r\n"},
        RoundTripCase{"BlanksAroundBreaksDropped", "^_A^aP ^a Q\r\n", "^_A^aP^aQ\r\n"},
        // What else the writer puts into its own form.
        RoundTripCase{"FieldsInWriterOrder", "^eE^cC^dD^bB^aA^_L\r\n", "^_L^aA^bB^cC^dD^eE\r\n"},
        RoundTripCase{"LastLabelFieldKept", "^_X^cY^_Z^cW\r\n", "^_Z^cW\r\n"},
        RoundTripCase{"UnknownTagsAndEmptyFieldsDropped", "^_X^^xJunk^a^cY\r\n", "^_X^cY\r\n"},
        RoundTripCase{"EarlyDeepLineWrittenOneLevelUp", "^.^_B\r\n^_A\r\n", "^_B\r\n^_A\r\n"},
        RoundTripCase{"LineWithoutCaretLosesItsFirstCharacter", "_X\r\n^_Y\r\n", "\r\n^_Y\r\n"},
        // The file a new user opens first comes back as it is.
        RoundTripCase{"BundledSample", ReadBytes(KZV_EXAMPLES_DIR "/sample.kzv")}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.Name); });

// A round trip can give the right bytes even if the characters in between are wrong, so this test
// looks at the characters themselves.
TEST_F(ThesaurusWriterTest, Windows1250FileIsDecodedAsCzech)
{
    LoadFile("cz.txt", "^_\xE8" "esk\xFD^a\xF8" "e\x9A" "en\xED\r\n");
    ItemData* record = Rec(L"\u010Desk\u00FD");
    // The lookup goes by the decoded label, so a wrongly decoded label already ends the test here.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CzSee, wxString(L"\u0159e\u0161en\u00ED"));
}

TEST_F(ThesaurusWriterTest, OnlyRootsWritesEmptyFile)
{
    // The file loaded first has a byte order mark and a heading; after New neither may show up in
    // the saved file.
    LoadFile("signed.txt", "\xEF\xBB\xBF^_A\r\n");
    Command(ID_New);
    const fs::path out = temp.Path("empty.txt");
    SaveAs(out);
    // A document without headings still makes a file, so its existence is checked apart from its
    // content.
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(ReadBytes(out), "");
    EXPECT_TRUE(log->Errors().empty());
}

TEST_F(ThesaurusWriterTest, FollowsCzechTreeOrderAndRecordLabels)
{
    LoadFile("order.txt", "^_B^cZ\r\n^_A^cY\r\n^.^_A1^cX\r\n");
    // The English tree may be sorted on its own, and an item's text may lag
    // behind its record; neither shows in the file.
    EnTree->SortChildren(EnTree->GetRootItem());
    // Makes sure that the sort really changed the English order from Z, Y to Y, Z; otherwise the
    // comparison at the end would prove nothing about it.
    ASSERT_EQ(EnChildren(EnTree->GetRootItem()), (std::vector<wxString>{"Y", "Z"}));
    // Changes the item's text but not its record, while the next line changes a record but not its
    // item. The file must show "A1" and "Y2", both from the records.
    CzTree->SetItemText(Cz("A1"), "stale");
    Rec("A")->EnLabel = "Y2";

    const fs::path out = temp.Path("out.txt");
    SaveAs(out);
    EXPECT_EQ(ReadBytes(out), "^_B^cZ\r\n^_A^cY2\r\n^.^_A1^cX\r\n");
}

TEST_F(ThesaurusWriterTest, SuccessfulSaveReportsOverwrittenAndKeepsPermissions)
{
    const fs::path doc = LoadFile("doc.txt", "^_A\r\n");
    ::chmod(doc.c_str(), 0640);
    Rec("A")->CzSee = "new";
    // The record was changed directly, past the windows, so the test sets the modified state
    // itself. The later tests do the same.
    CurrentDocument->SetModified(true);
    // Clears what loading logged, so that the status text found below comes from the save.
    log->Clear();

    Command(ID_Save);
    EXPECT_EQ(ReadBytes(doc), "^_A^anew\r\n");
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_TRUE(Contains(log->Texts(wxLOG_Status), "File " + ToWx(doc) + " overwritten"));
    struct stat info{};
    ASSERT_EQ(::stat(doc.c_str(), &info), 0);
    // The mask drops the file type from the mode and keeps the permission bits, including the
    // set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The temporary file is gone once it has replaced the document.
    EXPECT_EQ(FolderEntries(doc.parent_path()), (std::vector<std::string>{"doc.txt"}));
}

// --- Saves that fail -----------------------------------------------------------

struct BadTarget
{
    // Used in the test's name, so letters and digits only.
    const char* Name;
    // Prepares the target in the test's folder and gives its path; an empty
    // path when this system does not let the test make one.
    std::function<fs::path(const TempDir&)> Make;
    // Null means that the wording of the reason is not checked.
    const char* Reason = nullptr; // the reason the error must give, where it matters
};

void PrintTo(const BadTarget& c, std::ostream* os)
{
    *os << c.Name;
}

class FailedSaveAs : public ThesaurusWriterTest, public ::testing::WithParamInterface<BadTarget>
{
};

// A failed Save As may leave one error message and nothing else: the document keeps its name,
// title, modified state and old file, and the target stays what it was.
TEST_P(FailedSaveAs, KeepsOldFileNameAndModifiedState)
{
    const std::string original = "^_A\r\n";
    const fs::path doc = LoadFile("doc.txt", original);
    Rec("A")->CzSee = "changed";
    CurrentDocument->SetModified(true);
    const wxString title = frame->GetTitle();
    // Made after the document is loaded, in the same folder, so the listing below already includes
    // the target where one was created.
    const fs::path target = GetParam().Make(temp);
    if (target.empty())
        GTEST_SKIP() << "cannot make this kind of file here";
    // The status is taken without following links. A missing target has a type of its own, "not
    // found", so the comparison at the end also shows that no file appeared.
    const fs::file_type typeBefore = fs::symlink_status(target).type();
    const auto entriesBefore = FolderEntries(doc.parent_path());
    log->Clear();

    SaveAs(target);

    const auto errors = log->Errors();
    // Stops the test here, because the lines below read the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ToWx(target)), wxString::npos) << errors[0];
    if (GetParam().Reason)
    {
        EXPECT_NE(errors[0].find(GetParam().Reason), wxString::npos) << errors[0];
    }
    EXPECT_FALSE(Contains(log->Texts(wxLOG_Status), "overwritten"));
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_EQ(ReadBytes(doc), original);
    // Equal listings mean that no temporary file was left and no target was added.
    EXPECT_EQ(FolderEntries(doc.parent_path()), entriesBefore);
    EXPECT_EQ(fs::symlink_status(target).type(), typeBefore);

    // The document can still be saved where it came from.
    Command(ID_Save);
    // Shows two things at once: the edit survived the failed save, and Save still goes to doc.txt
    // rather than to the refused target.
    EXPECT_EQ(ReadBytes(doc), "^_A^achanged\r\n");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedSaveAs,
    ::testing::Values(BadTarget{"FolderDoesNotExist",
                                [](const TempDir& dir) { return dir.Path("missing") / "out.txt"; }},
                      BadTarget{"TargetIsFolder",
                                [](const TempDir& dir) {
                                    fs::create_directory(dir.Path("folder.txt"));
                                    // With a file inside, the folder cannot be taken away by a
                                    // plain remove to make room for the new file.
                                    dir.Write("folder.txt/inside.txt", "keep");
                                    return dir.Path("folder.txt");
                                }},
                      // Replacing them would leave a plain file where a reader waits.
                      BadTarget{"TargetIsFifo",
                                [](const TempDir& dir) {
                                    const fs::path fifo = dir.Path("fifo.txt");
                                    // An empty path tells the test to skip itself, for file
                                    // systems that have no FIFOs.
                                    return ::mkfifo(fifo.c_str(), 0666) == 0 ? fifo : fs::path();
                                },
                                "not a regular file"},
                      // Made in the test's folder, not taken from /dev, so that a
                      // fault could never replace the system's own node.
                      BadTarget{"TargetIsDevice",
                                [](const TempDir& dir) {
                                    const fs::path device = dir.Path("null.txt");
                                    // Creating a device node usually needs special rights; without
                                    // them mknod fails and the test is skipped.
                                    return ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? device
                                                                                                        : fs::path();
                                },
                                "not a regular file"}),
    [](const ::testing::TestParamInfo<BadTarget>& info) { return std::string(info.param.Name); });

// The same failure for a plain Save, where the target is the document's own path and not one
// chosen in a dialog.
TEST_F(ThesaurusWriterTest, SaveOverFolderLeavesItAndStaysModified)
{
    const fs::path doc = LoadFile("doc.txt", "^_A\r\n");
    // The document's file was replaced by a folder behind the program's back.
    fs::remove(doc);
    fs::create_directory(doc);
    temp.Write("doc.txt/inside.txt", "keep");
    Rec("A")->CzSee = "changed";
    CurrentDocument->SetModified(true);
    log->Clear();

    Command(ID_Save);

    const auto errors = log->Errors();
    // One failure gives one message, and the checks below rely on there being a first one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(ToWx(doc)), wxString::npos) << errors[0];
    EXPECT_TRUE(CurrentDocument->IsModified());
    EXPECT_NE(frame->GetTitle().find(" (modified)"), wxString::npos);
    EXPECT_TRUE(fs::is_directory(doc));
    // The folder's content must survive as well as the folder itself.
    EXPECT_EQ(ReadBytes(doc / "inside.txt"), "keep");
    // The test's folder holds just the document's path again, so no temporary file stayed beside
    // it.
    EXPECT_EQ(FolderEntries(temp.Path("")), (std::vector<std::string>{"doc.txt"}));
}

struct EncodingCase
{
    const char* Name;
    // Its bytes also choose the encoding of the save: a file that is not valid UTF-8 is loaded as
    // Windows-1250 and written back as such.
    std::string File;       // the document as loaded
    const wchar_t* Added;   // put into a reference list of the child heading
    // Where it is not empty, the added text appears as a ^d field, the tag of the English "see"
    // list.
    std::string Saved;      // the file afterwards; empty when the save must fail
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class EncodingOnSave : public ThesaurusWriterTest, public ::testing::WithParamInterface<EncodingCase>
{
};

// Puts one character into a loaded document and saves it in the encoding it was loaded in. Either
// the character is written in that encoding, or the whole save is refused and the old file stays.
TEST_P(EncodingOnSave, WritesOrRefusesCharacter)
{
    const EncodingCase& c = GetParam();
    const fs::path doc = LoadFile("doc.txt", c.File);
    // The child, not its parent, holds the character.
    ItemData* child = CzTree->Record(ChildrenOf(*CzTree, ChildrenOf(*CzTree, CzTree->GetRootItem())[0])[0]);
    ASSERT_NE(child, nullptr);
    // The x in front can be encoded in both encodings, so a refusal is due to the added character,
    // and a successful save shows both in order.
    child->EnSee = wxString(L"x") + c.Added;
    CurrentDocument->SetModified(true);
    log->Clear();

    Command(ID_Save);

    if (c.Saved.empty())
    {
        const auto errors = log->Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(ToWx(doc)), wxString::npos) << errors[0];
        // The message must quote the child's label. Its parent has another one, so naming the
        // wrong heading would be noticed.
        EXPECT_NE(errors[0].find("\"" + child->CzLabel + "\""), wxString::npos) << errors[0];
        // The refusal has to come before the document's file is touched, or the old content would
        // be lost.
        EXPECT_EQ(ReadBytes(doc), c.File);
        EXPECT_TRUE(CurrentDocument->IsModified());
        EXPECT_EQ(FolderEntries(doc.parent_path()), (std::vector<std::string>{"doc.txt"}));
    }
    else
    {
        EXPECT_TRUE(log->Errors().empty());
        EXPECT_EQ(ReadBytes(doc), c.Saved);
        EXPECT_FALSE(CurrentDocument->IsModified());
    }
}

// The Chinese character has no byte in Windows-1250, so that save must fail. The euro sign has
// one, 0x80, and is written as "^dx\x80". In UTF-8 the Chinese character fits, as the three bytes
// E4 B8 AD.
INSTANTIATE_TEST_SUITE_P(
    Characters, EncodingOnSave,
    ::testing::Values(
        EncodingCase{"ChineseRefusedInWindows1250", "^_\xE8" "aj\r\n^.^_\xE8" "ern\xFD\r\n", L"\u4E2D", ""},
        EncodingCase{"EuroFitsWindows1250", "^_\xE8" "aj\r\n^.^_\xE8" "ern\xFD\r\n", L"\u20AC",
                     "^_\xE8" "aj\r\n^.^_\xE8" "ern\xFD^dx\x80\r\n"},
        EncodingCase{"ChineseFitsUtf8", "^_\xC4\x8D" "aj\r\n^.^_B\r\n", L"\u4E2D",
                     "^_\xC4\x8D" "aj\r\n^.^_B^dx\xE4\xB8\xAD\r\n"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.Name); });

// A new file name does not bring a new encoding: the document was loaded as Windows-1250, so Save
// As refuses the character just as Save does.
TEST_F(ThesaurusWriterTest, UnencodableCharacterInSaveAsKeepsOldName)
{
    const fs::path doc = LoadFile("doc.txt", "^_\xE8" "aj\r\n");
    // The character sits in the English label, so the Czech one can still name the heading in the
    // message.
    Rec(L"\u010Daj")->EnLabel = L"\u4E2D";
    CurrentDocument->SetModified(true);
    log->Clear();

    const fs::path target = temp.Path("other.txt");
    SaveAs(target);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find(L"\"\u010Daj\""), wxString::npos) << log->Errors()[0];
    // The target did not exist before, and a refused save must not leave an empty or partial file
    // there.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(doc));
    EXPECT_TRUE(CurrentDocument->IsModified());
}

// A raw break inside a value would split the record in two when the file is read again, so each
// break has to become the start of a new field.
TEST_F(ThesaurusWriterTest, LineBreaksOfEveryKindInAListNeverReachTheFile)
{
    const fs::path doc = LoadFile("doc.txt", "^_A^cEa\r\n^_B\r\n");
    // Holds a CR LF pair and a lone CR. The pair counts as one break, so the values are P, Q and R
    // with no empty one between P and Q.
    Rec("A")->CzSee = "P\r\nQ\rR"; // as text pasted from elsewhere can bring it
    CurrentDocument->SetModified(true);
    Command(ID_Save);
    EXPECT_EQ(ReadBytes(doc), "^_A^aP^aQ^aR^cEa\r\n^_B\r\n");
}

TEST_F(ThesaurusWriterTest, SaveThroughSymbolicLinkReplacesTheFileItNames)
{
    const fs::path real = temp.Write("real.txt", "^_A\r\n");
    const fs::path link = temp.Path("link.txt");
    fs::create_symlink(real, link);
    // The document is opened under the link's name, so the save has to find the real file through
    // it.
    AnswerFileDialogs({ToWx(link)});
    Command(ID_Load);
    Rec("A")->EnLabel = "Ea";
    CurrentDocument->SetModified(true);

    Command(ID_Save);
    EXPECT_TRUE(log->Errors().empty());
    // Renaming a new file over the link itself would turn it into a plain file and leave real.txt
    // with the old content. This check and the next one rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "^_A^cEa\r\n");
    EXPECT_FALSE(CurrentDocument->IsModified());
}

// A heading without a Czech label is named by its English one, and the line number helps to find
// it in the file.
TEST_F(ThesaurusWriterTest, UnencodableCharacterNamesHeadingByALabelItHasAndItsLine)
{
    LoadFile("doc.txt", "^_\xE8" "aj\r\n^.^cTea\r\n");
    // Reached through its parent, since it has no Czech label to look it up by.
    ItemData* child = CzTree->Record(ChildrenOf(*CzTree, Cz(L"\u010Daj"))[0]);
    child->EnSee = L"\u4E2D";
    CurrentDocument->SetModified(true);
    log->Clear();
    Command(ID_Save);
    const auto errors = log->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Tea\" (line 2 of the file)"), wxString::npos) << errors[0];
    EXPECT_TRUE(CurrentDocument->IsModified());
}
