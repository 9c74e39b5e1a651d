// The label index: every lookup by label answers as a walk over the headings
// does, after every kind of edit, without being built again.

#include "Harness.h"

#include "core/RecordText.h"
#include "model/LabelLookup.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <functional>

namespace
{

const std::string Doc = "^_Alpha^cOne\n"
                        "^.^_Beta^cTwo\n"
                        "^.^.^_Beta1^cTwo1\n"
                        "^_Twin^cSame\n"
                        "^_Twin^cSame\n"
                        "^_Gamma^cThree\n";

} // namespace

class LabelIndexTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        LoadLines(Doc);
    }

    // The first lookup after a load builds the index.
    static void BuildIndex()
    {
        EXPECT_FALSE(CzTree->Labels.Built());
        EXPECT_EQ(Found("Gamma", true), "Gamma");
        EXPECT_TRUE(CzTree->Labels.Built());
    }

    // Deletes a heading with its subtree, confirmed.
    void DeleteSubtree(const wxString& czLabel)
    {
        wxTEST_DIALOG(TreeCommand(ID_DeleteItem, Cz(czLabel)), wxExpectModal<wxMessageDialog>(wxYES));
        ASSERT_FALSE(Cz(czLabel).IsOk());
    }

    void MergeWith(const std::string& base, const std::string& theirs)
    {
        AnswerFileDialogs({ToWx(temp.Write("theirs.kzv", theirs)), ToWx(temp.Write("base.kzv", base))});
        Command(ID_MergeWithFile);
    }

    // The Czech label of the heading a lookup finds, "-" for none.
    static wxString Found(const wxString& text, bool czech)
    {
        const ItemData* record = CzTree->Record(LinkToCzId(CzTree, text, czech));
        return record ? record->CzLabel.ToWx() : wxString("-");
    }
};

// After each kind of edit, with the index built before it: every label is
// found as the walk finds it, and the index was kept, not built again.
TEST_F(LabelIndexTest, AnswersAsTheWalkAfterEveryKindOfEdit)
{
    struct Lookup
    {
        const char* Text;
        bool Czech;
        const char* Expected; // Czech label of the heading found, or "-"
    };
    const struct
    {
        const char* Name;
        std::function<void()> Edit;
        std::vector<Lookup> Lookups;
    } cases[] = {
        {"Czech rename", [&] { Rename("Beta", "Delta"); }, {{"Delta", true, "Delta"}, {"Beta", true, "-"}}},
        {"English rename",
         [&] { RenameEnglish(Cz("Alpha"), "Uno"); },
         {{"Uno", false, "Alpha"}, {"One", false, "-"}, {"Alpha", true, "Alpha"}}},
        {"new heading, named in both trees",
         [&] {
             NewChild(Cz("Gamma"), "Fresh");
             RenameEnglish(Cz("Fresh"), "New");
         },
         {{"Fresh", true, "Fresh"}, {"New", false, "Fresh"}}},
        {"delete of a subtree",
         [&] { DeleteSubtree("Alpha"); },
         {{"Alpha", true, "-"}, {"Beta1", true, "-"}, {"Two", false, "-"}, {"Gamma", true, "Gamma"}}},
        {"drag move of a subtree",
         [&] { Drag(Cz("Beta"), Cz("Gamma")); },
         {{"Beta", true, "Beta"}, {"Beta1", true, "Beta1"}, {"Two1", false, "Beta1"}}},
        {"undo of a delete",
         [&] {
             DeleteSubtree("Alpha");
             Command(ID_Undo);
         },
         {{"Alpha", true, "Alpha"}, {"Two1", false, "Beta1"}}},
        {"undo and redo of a rename",
         [&] {
             Rename("Gamma", "Delta");
             Command(ID_Undo);
             Command(ID_Redo);
             Rename("Beta", "Epsilon");
             Command(ID_Undo);
         },
         {{"Delta", true, "Delta"}, {"Gamma", true, "-"}, {"Beta", true, "Beta"}, {"Epsilon", true, "-"}}},
        {"redo of a delete and of a move",
         [&] {
             DeleteSubtree("Beta");
             Drag(Cz("Gamma"), Cz("Alpha"));
             Command(ID_Undo);
             Command(ID_Undo);
             Command(ID_Redo);
             Command(ID_Redo);
         },
         {{"Beta", true, "-"}, {"Two1", false, "-"}, {"Gamma", true, "Gamma"}}},
        {"merge: theirs renamed, added and deleted",
         [&] {
             MergeWith(Doc, "^_Alpha^cOne\n"
                            "^.^_Beta^cTwo\n"
                            "^_Twin^cSame\n"
                            "^_Twin^cSame\n"
                            "^_Gamma^cThree\n"
                            "^.^_Merged^cFromTheirs\n");
             ASSERT_TRUE(log->Errors().empty());
             ASSERT_TRUE(Cz("Merged").IsOk());
         },
         {{"Merged", true, "Merged"}, {"FromTheirs", false, "Merged"}, {"Beta1", true, "-"}}},
        {"undo of a merge",
         [&] {
             MergeWith(Doc, "^_Alpha^cUno\n^_Gamma^cThree\n^.^_Merged^cFromTheirs\n");
             ASSERT_FALSE(Cz("Beta").IsOk());
             Command(ID_Undo);
         },
         {{"Merged", true, "-"}, {"One", false, "Alpha"}, {"Uno", false, "-"}, {"Beta1", true, "Beta1"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LoadLines(Doc);
        log->Clear();
        BuildIndex();
        c.Edit();
        EXPECT_TRUE(CzTree->Labels.Built()) << "built again rather than kept";
        ExpectLabelLookupsAsTheWalk();
        for (const Lookup& lookup : c.Lookups)
            EXPECT_EQ(Found(lookup.Text, lookup.Czech), lookup.Expected) << lookup.Text;
    }
}

// Two headings with one label: the label names neither, until one of them
// is renamed; then it names the other. In both languages, and back on undo.
TEST_F(LabelIndexTest, NamesakesNameNoHeadingUntilOneIsRenamed)
{
    BuildIndex();
    const std::vector<wxTreeItemId> twins = {ChildrenOf(*CzTree, CzTree->GetRootItem())[1],
                                             ChildrenOf(*CzTree, CzTree->GetRootItem())[2]};
    EXPECT_FALSE(LinkToCzId(CzTree, "Twin", true).IsOk());
    EXPECT_FALSE(LinkToCzId(CzTree, "Same", false).IsOk());

    Rename("Twin", "Solo");
    EXPECT_EQ(LinkToCzId(CzTree, "Twin", true), twins[1]);
    EXPECT_EQ(LinkToCzId(CzTree, "Solo", true), twins[0]);
    RenameEnglish(twins[1], "Alone");
    EXPECT_EQ(LinkToCzId(CzTree, "Same", false), twins[0]);
    EXPECT_EQ(LinkToCzId(CzTree, "Alone", false), twins[1]);

    // Taken back, the labels are shared again.
    Command(ID_Undo);
    Command(ID_Undo);
    EXPECT_FALSE(LinkToCzId(CzTree, "Twin", true).IsOk());
    EXPECT_FALSE(LinkToCzId(CzTree, "Same", false).IsOk());
    EXPECT_FALSE(LinkToCzId(CzTree, "Solo", true).IsOk());
    // A third namesake keeps the label naming none when one of three goes.
    Rename("Gamma", "Twin");
    Rename("Twin", "Solo");
    EXPECT_FALSE(LinkToCzId(CzTree, "Twin", true).IsOk());
    EXPECT_TRUE(CzTree->Labels.Built());
    ExpectLabelLookupsAsTheWalk();
}

// A new document, loaded or imported, numbers its headings anew: the index
// of the one before is dropped with its memory, and the next lookup finds
// the new document's headings, not the old one's.
TEST_F(LabelIndexTest, ALoadDropsTheIndexOfTheDocumentBefore)
{
    BuildIndex();
    EXPECT_GT(CzTree->Labels.Bytes(), 0u);
    LoadLines("^_Beta^cOther\n^_Alpha^cOne\n^_Alpha^cOne\n");
    EXPECT_FALSE(CzTree->Labels.Built());
    EXPECT_EQ(CzTree->Labels.Bytes(), 0u);
    EXPECT_EQ(Found("Beta", true), "Beta");
    EXPECT_EQ(Found("Alpha", true), "-");
    EXPECT_EQ(Found("Two", false), "-");
    ExpectLabelLookupsAsTheWalk();
    Command(ID_New);
    EXPECT_EQ(CzTree->Labels.Bytes(), 0u);
    EXPECT_EQ(Found("Beta", true), "-");
}

// Patterns still match as the walk does; the root never counts.
TEST_F(LabelIndexTest, PatternsAndTheRoot)
{
    for (const wxString text : {"G*", "*a", "?eta", "*", "/"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Found(text, true), text == "G*" ? "Gamma" : text == "?eta" ? "Beta" : "-");
    }
    EXPECT_EQ(Found("T*1", false), "Beta1");
    EXPECT_EQ(Found("/", false), "-");
}
