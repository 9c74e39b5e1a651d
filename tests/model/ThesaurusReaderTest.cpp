#include "Harness.h"

#include "core/RecordArena.h"
#include "model/ThesaurusFile.h"
#include "model/TreeSync.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"


#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

// The tree below an item as indented labels, "Czech|English" per heading.
std::string Outline(const wxTreeItemId& czItem, int indent = 0)
{
    std::string text;
    for (const wxTreeItemId& child : ChildrenOf(*CzTree, czItem))
    {
        const ItemData* record = CzTree->Record(child);
        text += std::string(indent * 2, ' ') + std::string(record->CzLabel.View()) + "|" +
                EnTree->GetItemText(record->EnId).utf8_string() + "\n";
        text += Outline(child, indent + 1);
    }
    return text;
}

} // namespace

using ThesaurusReaderTest = MainWindowTest;

TEST_F(ThesaurusReaderTest, PlacesHeadingsByDepth)
{
    struct Case
    {
        const char* File;
        const char* Outline;
        std::vector<wxString> Errors;
        int Lines;
    };
    const Case cases[] = {
        {"^_Alpha\n^.^_Beta\n^.^.^_Gamma\n^_Delta\n", "Alpha|\n  Beta|\n    Gamma|\nDelta|\n", {}, 4},
        {"^_Alpha\n^.^.^_Gamma\n", "Alpha|\n", {"Invalid item _Gamma skipped."}, 2},
        // A deeper line before any heading of its level is placed one level up.
        {"^.^_Beta\n^_Alpha\n", "Beta|\nAlpha|\n", {}, 2},
        {"^_A\n^.^_B\n^.^.^.^_skip\n^.^.^_C\n^_D\n", "A|\n  B|\n    C|\nD|\n", {"Invalid item _skip skipped."}, 5},
        {"\n^_X^cY\n", "|\nX|Y\n", {}, 2},
        {"_X\n", "|\n", {}, 1},
        {"", "", {}, 0},
    };
    for (const Case& c : cases)
    {
        log->Clear();
        LoadLines(c.File);
        EXPECT_EQ(Outline(CzTree->GetRootItem()), c.Outline) << c.File;
        EXPECT_EQ(log->Errors(), c.Errors) << c.File;
        EXPECT_EQ(CurrentDocument->LinesRead, static_cast<uint32_t>(c.Lines)) << c.File;
        EXPECT_EQ(Status(), wxString::Format("%d lines", c.Lines)) << c.File;
    }
}

// The file is parsed on a second thread while the trees are built: over
// many batches, every heading lands where a one-thread reading puts it, and
// the skipped lines are reported in the file's order.
TEST_F(ThesaurusReaderTest, ALargeFileLoadsAsItsLinesSay)
{
    const int depths[] = {0, 1, 2, 3, 2, 1, 2, 0};
    const auto prefix = [](int depth) {
        std::string text;
        for (int d = 0; d < depth; ++d)
            text += "^.";
        return text;
    };
    std::string file, kept;
    std::vector<wxString> errors;
    int bad = 0;
    for (int i = 0; i < 40'000; ++i)
    {
        const int depth = depths[i % std::size(depths)];
        const std::string line = prefix(depth) + "^_heading " + std::to_string(i) + "^c" + std::to_string(i) + "\r\n";
        file += line;
        kept += line;
        if (i % 97 == 3)
        {
            // Two levels deeper than the line before: skipped.
            const std::string rest = "_bad " + std::to_string(bad++);
            file += prefix(depth + 2) + "^" + rest + "\r\n";
            if (errors.size() < 100)
                errors.push_back("Invalid item " + rest + " skipped.");
        }
    }
    errors.push_back(wxString::Format("%d more lines were skipped.", bad - 100));

    log->Clear();
    LoadFile("large.txt", file);
    EXPECT_EQ(log->Errors(), errors);
    EXPECT_EQ(CurrentDocument->LinesRead, static_cast<uint32_t>(40'000 + bad));
    const fs::path out = temp.Path("out.txt");
    AnswerFileDialogs({ToWx(out)});
    Command(ID_SaveAs);
    EXPECT_EQ(ReadBytes(out), kept);
    const ItemData* last = Rec("heading 39999");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(EnTree->GetItemText(last->EnId), "39999");
    EXPECT_EQ(EnTree->Record(last->EnId), last);
}

TEST_F(ThesaurusReaderTest, EveryLineEndReadsTheSame)
{
    for (const char* file : {"^_A^cEa\r\n^.^_B^cEb\r\n^_C^cEc\r\n", "^_A^cEa\n^.^_B^cEb\n^_C^cEc",
                             "^_A^cEa\r^.^_B^cEb\r^_C^cEc\r"})
    {
        LoadLines(file);
        EXPECT_EQ(Outline(CzTree->GetRootItem()), "A|Ea\n  B|Eb\nC|Ec\n");
        EXPECT_EQ(CurrentDocument->LinesRead, 3u);
    }
}

TEST_F(ThesaurusReaderTest, CzechLabelsInBothEncodings)
{
    const std::string utf8 = "^_\xC4\x8C\x65\x73k\xC3\xA1 republika^cCzech Republic^b\xC5\xBDi\xC5\xBEkov\r\n";
    const std::string cp1250 = "^_\xC8\x65sk\xE1 republika^cCzech Republic^b\x8Ei\x9Ekov\r\n";
    for (const std::string& bytes : {utf8, cp1250})
    {
        LoadFile("czech.txt", bytes);
        const ItemData* record = Rec(wxString::FromUTF8("Česká republika"));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->CzAlso, wxString::FromUTF8("Žižkov"));
        EXPECT_EQ(CzTree->GetItemText(record->CzId()), wxString::FromUTF8("Česká republika"));
    }
    EXPECT_EQ(CurrentDocument->FileFormat.Encoding, FileEncoding::Windows1250);
}

TEST_F(ThesaurusReaderTest, LoadReplacesModelAndNamesDocument)
{
    LoadLines("^_Old\n");
    CzTree->SelectItem(Cz("Old"));
    ASSERT_GT(HistoryListBox->GetCount(), 0u);
    FoundListBox->Append("Old", Cz("Old"));
    CurrentDocument->SetModified(true);

    const auto path = LoadFile("new.txt", "^_New^cNeu\n");
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), std::vector<wxString>{"New"});
    EXPECT_EQ(EnChildren(EnTree->GetRootItem()), std::vector<wxString>{"Neu"});
    EXPECT_EQ(HistoryListBox->GetCount(), 0u);
    EXPECT_EQ(FoundListBox->GetCount(), 0u);
    EXPECT_FALSE(CurrentDocument->IsModified());
    EXPECT_EQ(CurrentDocument->FileName(), ToWx(path));
    EXPECT_EQ(frame->GetTitle(), "KZV Manager 0.5c - " + ToWx(path));
    EXPECT_TRUE(CzTree->IsExpanded(CzTree->GetRootItem()));
    EXPECT_TRUE(EnTree->IsExpanded(EnTree->GetRootItem()));

    // Records and items point at each other in both directions.
    const ItemData* record = Rec("New");
    EXPECT_EQ(EnTree->Record(record->EnId), record);
    EXPECT_EQ(CzTree->Record(record->CzId()), record);
}

TEST_F(ThesaurusReaderTest, RefusedFileLeavesEverythingAsItWas)
{
    LoadLines("^_Kept\n");
    CurrentDocument->SetModified(true);
    const wxString name = CurrentDocument->FileName();
    const wxString title = frame->GetTitle();

    const fs::path fifo = temp.Path("fifo.kzv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_symlink(fifo, temp.Path("to-fifo.kzv"));
    fs::create_symlink(temp.Path("loop.kzv"), temp.Path("loop.kzv"));
    temp.Write("plain.kzv", "^_Plain\n");
    const std::string notRegular = "not a regular file";
    const std::pair<fs::path, std::string> cases[] = {
        {temp.Path("missing/none.txt"), std::strerror(ENOENT)},
        {temp.Path(""), std::strerror(EISDIR)},
        {temp.Path("plain.kzv/inside"), std::strerror(ENOTDIR)},
        {temp.Path("loop.kzv"), std::strerror(ELOOP)},
        // Nobody writes into the FIFO: reading it would wait forever.
        {fifo, notRegular},
        {temp.Path("to-fifo.kzv"), notRegular},
        // A device would load as an empty document, or never end.
        {"/dev/null", notRegular},
        {"/dev/zero", notRegular},
    };
    for (const auto& [path, reason] : cases)
    {
        log->Clear();
        LoadThesaurus(ToWx(path));
        EXPECT_EQ(log->Errors(), std::vector<wxString>{"Unable to open file " + ToWx(path) + ": " + reason});
        EXPECT_EQ(CzChildren(CzTree->GetRootItem()), std::vector<wxString>{"Kept"});
        EXPECT_EQ(CurrentDocument->FileName(), name);
        EXPECT_EQ(frame->GetTitle(), title);
        EXPECT_TRUE(CurrentDocument->IsModified());
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);

    // A symbolic link to a thesaurus is followed.
    fs::create_symlink(temp.Path("plain.kzv"), temp.Path("to-plain.kzv"));
    LoadThesaurus(ToWx(temp.Path("to-plain.kzv")));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), std::vector<wxString>{"Plain"});
}

// A binary file without line breaks is one line of millions of characters:
// the record keeps it whole, the windows show its start.
TEST_F(ThesaurusReaderTest, LongLabelIsKeptWholeAndShownShortened)
{
    const std::string label = std::string(200'000, 'x') + "\xC5\xBE"; // ends in a two-byte character
    const std::string see = "short\n" + std::string(50'000, 'y');
    const std::string file = "^_" + label + "^a" + see.substr(0, 5) + "^a" + see.substr(6) + "^cen\r\n";
    const fs::path path = LoadFile("long.kzv", file);

    const wxTreeItemId item = ChildrenOf(*CzTree, CzTree->GetRootItem()).at(0);
    const ItemData* record = CzTree->Record(item);
    EXPECT_EQ(std::string(record->CzLabel.View()), label);
    EXPECT_EQ(record->CzSee.View(), see);
    const wxString shown = CzTree->GetItemText(item);
    EXPECT_EQ(shown, wxString(std::string(1000, 'x')) + wxString::FromUTF8("\xE2\x80\xA6"));

    // Selecting it fills the history and the panels shortened too, and a
    // shortened panel is not editable: a keystroke would store its text.
    SynchronizeTrees(item);
    EXPECT_EQ(CzTree->GetItemText(item), shown);
    EXPECT_EQ(HistoryListBox->GetString(HistoryListBox->GetCount() - 1), shown);
    EXPECT_EQ(frame->CzSeePanel->GetValue(),
              "short\n" + wxString(std::string(1000, 'y')) + wxString::FromUTF8("\xE2\x80\xA6"));
    EXPECT_FALSE(frame->CzSeePanel->IsEditable());
    EXPECT_TRUE(frame->CzAlsoPanel->IsEditable());

    // Saving writes the whole label.
    Command(ID_Save);
    EXPECT_EQ(ReadBytes(path), file);
}

TEST_F(ThesaurusReaderTest, ManyLinesNestedTooDeepGiveBoundedMessages)
{
    std::string file = "^_Top\n";
    for (int i = 0; i < 250; ++i)
        file += "^.^.^_deep" + std::to_string(i) + "\n";
    file += "^.^.^.^_" + std::string(100'000, 'z') + "\n"; // its message shows its start
    LoadLines(file);

    const std::vector<wxString> errors = log->Errors();
    ASSERT_EQ(errors.size(), 101u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(errors[i], wxString::Format("Invalid item _deep%d skipped.", i));
    EXPECT_EQ(errors[100], "151 more lines were skipped.");
    EXPECT_EQ(Status(), "252 lines");
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), std::vector<wxString>{"Top"});

    log->Clear();
    LoadLines("^_Top\n^.^.^.^_" + std::string(100'000, 'z') + "\n");
    EXPECT_EQ(log->Errors(), std::vector<wxString>{"Invalid item _" + wxString(std::string(199, 'z')) +
                                                   wxString::FromUTF8("\xE2\x80\xA6") + " skipped."});
}

TEST_F(ThesaurusReaderTest, DeeplyNestedFileLoads)
{
    const int depth = 5000;
    std::string file;
    for (int level = 0; level < depth; ++level)
    {
        for (int i = 0; i < level; ++i)
            file += "^.";
        file += "^_L" + std::to_string(level) + "\n";
    }
    file += "^_Top\n";
    LoadLines(file);
    EXPECT_EQ(CurrentDocument->LinesRead, static_cast<uint32_t>(depth + 1));
    EXPECT_EQ(CzTree->GetChildrenCount(CzTree->GetRootItem(), true), static_cast<size_t>(depth + 1));
    EXPECT_EQ(CzChildren(CzTree->GetRootItem()), (std::vector<wxString>{"L0", "Top"}));
    EXPECT_EQ(EnTree->GetChildrenCount(EnTree->GetRootItem(), true), static_cast<size_t>(depth + 1));
}

// Records and their texts share large blocks of memory: a block goes back
// only when everything in it is gone, so a record that New forgot, or a text
// that an edit did not release, keeps its block.
TEST_F(ThesaurusReaderTest, NewGivesBackTheMemoryOfEveryRecord)
{
    constexpr size_t Block = size_t{2} << 20;
    const size_t before = RecordArena::BytesHeld();
    std::string file;
    for (int i = 0; i < 20000; ++i)
    {
        const std::string n = std::to_string(i);
        file += "^_heading " + n + std::string(50, 'c') + "^a" + std::string(100, 's') + n + "^b" +
                std::string(100, 'a') + n + "^cen " + n + "\r\n";
        if (i % 10 == 0)
            file += "^.^_child " + n + "^cchild en " + n + "\r\n";
    }
    LoadFile("many.kzv", file);
    ASSERT_EQ(CzTree->GetChildrenCount(CzTree->GetRootItem()), 22000u);
    EXPECT_GE(RecordArena::BytesHeld(), before + 3 * Block);

    // Edits that make texts longer: as typing stores a panel's text, and a
    // label edit in the tree.
    const wxTreeItemId edited = Cz("heading 7" + std::string(50, 'c'));
    SynchronizeTrees(edited);
    ItemData* record = CzTree->Record(edited);
    for (int i = 0; i < 1000; ++i)
        record->CzAlso = frame->CzAlsoPanel->GetValue() + "\nmore " + std::to_string(i);
    EXPECT_TRUE(record->CzAlso.View().ends_with("\nmore 999"));
    Rename("heading 8" + std::string(50, 'c'), "a much longer label than before " + std::string(100, 'l'));
    EXPECT_TRUE(Cz("a much longer label than before " + std::string(100, 'l')).IsOk());

    CurrentDocument->SetModified(false);
    Command(ID_New);
    ASSERT_EQ(CzTree->GetChildrenCount(CzTree->GetRootItem()), 0u);
    // The block being filled, and one that the Undo copy of the last heading
    // may keep.
    EXPECT_LE(RecordArena::BytesHeld(), before + 2 * Block);
}
