// Find in the modes Replace, Add and Narrow: what is found, in which order
// the result list shows it, and what each mode keeps of the list before.

#include "Harness.h"

#include "search/ResultsFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

// Loads small documents, runs searches through the window's own controls and compares the listed
// entries, the status text and the drop-down of earlier patterns. Each result is written as the
// heading's Czech label, a colon and the text that matched, so a hit in a reference line can be
// told from a hit in a label. Find passes the mode and the fields to the search window, and the
// result list carries over from one search to the next, which Add and Narrow build on.
class SearchTest : public MainWindowTest
{
protected:
    // Holds the search fields and the mode together, so a test can change one setting and repeat
    // the search with the rest unchanged.
    struct Options : SearchFields
    {
        int Mode = ListMode_Replace;
    };

    void Find(const wxString& pattern, const Options& options) { FindInSearchWindow(pattern, options.Mode, options); }

    void Find(const wxString& pattern, int mode = ListMode_Replace)
    {
        Options options;
        options.Mode = mode;
        Find(pattern, options);
    }

    std::vector<wxString> Results() const { return LabelledEntries(FoundListBox); }

    // Lists the recorded patterns from the oldest to the newest, repeats included.
    std::vector<wxString> DropDown() const
    {
        std::vector<wxString> texts;
        for (unsigned int i = 0; i < Rf()->SearchText->GetCount(); ++i)
            texts.push_back(Rf()->SearchText->GetString(i));
        return texts;
    }

    // Built from the same translatable text as the status message, so the comparison holds in any
    // interface language.
    wxString Matches(int count) const { return wxString::Format(_("%d matches"), count); }
};

using Found = std::vector<wxString>;

TEST_F(SearchTest, PatternsFieldsAndLanguages)
{
    // In these lines ^_ starts the Czech label and ^c the English one; ^a and ^b are Czech See and
    // Also lines, ^d and ^e the English ones. The first heading has an empty See line, and the
    // last has an empty Czech label.
    LoadLines("^_river^criver^aroad river^a^bin river\n"
              "^_rivers^cstream^driver bank\n"
              "^_River^cRiver\n"
              "^_liver^clever^eriver liver^b/\n"
              "^_iver^civer\n"
              "^_^cno czech label^a^ax\n");
    struct Case
    {
        const char* Pattern;
        int Language;
        bool Labels, See, Also;
        Found Expected;
    };
    // Matching covers the whole text and respects case: river does not find rivers, and *river*
    // does not find River. The ? stands for exactly one character, so ?iver finds liver but not
    // iver. Entries are ordered by the matched text and not by the heading, which puts "in river"
    // first and "road river" last.
    const Case cases[] = {
        {"river", 0, true, false, false, {"river: river"}},
        {"*river*", 0, true, false, false, {"river: river", "rivers: rivers"}},
        {"?iver", 0, true, false, false, {"River: River", "liver: liver", "river: river"}},
        {"*river*", 0, false, true, false, {"river: road river"}},
        {"*river*", 0, false, false, true, {"river: in river"}},
        // One heading, its label and a reference line: one entry each.
        {"*river*", 0, true, true, true, {"river: in river", "river: river", "rivers: rivers", "river: road river"}},
        // Empty labels only, never the empty reference lines.
        {"", 0, true, true, true, {": "}},
        {"", 1, true, true, true, {}},
        // English chosen: Czech texts never count.
        {"*river*", 1, true, true, true, {"river: river", "rivers: river bank", "liver: river liver"}},
        {"in river", 1, true, true, true, {}},
        {"*", 1, false, true, false, {"rivers: river bank"}},
        // The root is no heading; a reference line "/" is.
        {"/", 0, true, false, false, {}},
        {"/", 0, true, true, true, {"liver: /"}},
    };
    for (const Case& c : cases)
    {
        Options options;
        options.Language = c.Language;
        options.Labels = c.Labels;
        options.See = c.See;
        options.Also = c.Also;
        Find(c.Pattern, options);
        EXPECT_EQ(Results(), c.Expected) << "'" << c.Pattern << "' language " << c.Language << " " << c.Labels
                                         << c.See << c.Also;
        EXPECT_EQ(Status(), Matches(static_cast<int>(c.Expected.size())));
    }
}

TEST_F(SearchTest, ResultsSortByUnsignedBytes)
{
    // Capitals come before small letters, and á, whose first UTF-8 byte is 0xC3, comes after z at
    // 0x7A. Compared as signed bytes, á would be negative and come first.
    LoadLines("^_apple\n^_Zebra\n^_\xc3\xa1rie\n^_b\xc3\xa1\n^_bz\n^_b\n^_a\n^_ab\n^_Z\n^_zz\n");
    Find("*");
    EXPECT_EQ(Results(), (Found{"Z: Z", "Zebra: Zebra", "a: a", "ab: ab", "apple: apple", "b: b", "bz: bz",
                                wxString::FromUTF8("b\xc3\xa1: b\xc3\xa1"), "zz: zz",
                                wxString::FromUTF8("\xc3\xa1rie: \xc3\xa1rie")}));
}

TEST_F(SearchTest, ResultsOfAWindows1250DocumentSortByItsBytes)
{
    // Š is 0x8A and á 0xE1 in Windows-1250: Š first, unlike by code point.
    LoadLines("^_\xE1\x62\n^_\x8A\x61\n^_z\n");
    Find("*");
    // The literals are split because a and b are hexadecimal digits and would otherwise be read as
    // part of the escape before them.
    const wxString sa = wxString::FromUTF8("\xC5\xA0" "a"), ab = wxString::FromUTF8("\xC3\xA1" "b");
    EXPECT_EQ(Results(), (Found{"z: z", sa + ": " + sa, ab + ": " + ab}));
}

TEST_F(SearchTest, AddListsEveryMatchTwiceSideBySide)
{
    // Beta refers to itself, so its label and its See line give two entries with the same text.
    LoadLines("^_Beta^aBeta\n^_Alpha\n^_Gamma\n");
    Options options;
    options.See = true;
    Find("*a", options);
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Beta: Beta", "Beta: Beta", "Gamma: Gamma"}));
    options.Mode = ListMode_Add;
    Find("*a", options);
    // The first search listed four entries and Add appends the same four without merging equals,
    // which makes eight, four of them Beta.
    EXPECT_EQ(Status(), Matches(8));
    const Found twice = Results();
    ASSERT_EQ(twice.size(), 8u);
    EXPECT_EQ(Found(twice.begin(), twice.begin() + 2), (Found{"Alpha: Alpha", "Alpha: Alpha"}));
    EXPECT_EQ(Found(twice.begin() + 2, twice.begin() + 6), Found(4, "Beta: Beta"));
    EXPECT_EQ(Found(twice.begin() + 6, twice.end()), (Found{"Gamma: Gamma", "Gamma: Gamma"}));

    // Add merges different searches into one sorted list.
    Find("Gamma");
    Find("Alpha", ListMode_Add);
    // Alpha was found second but is listed first: the combined list is sorted again.
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Gamma: Gamma"}));
}

TEST_F(SearchTest, NarrowReplacesEachEntryByTheCurrentMatchesOfItsHeading)
{
    LoadLines("^_Beta^aBeta see^aother\n^_Alpha^aAlpha see\n^_Gamma\n^_Delta\n");
    Options options;
    options.See = true;
    Find("*a*", options);
    const Found first{"Alpha: Alpha", "Alpha: Alpha see", "Beta: Beta", "Beta: Beta see", "Delta: Delta",
                      "Gamma: Gamma"};
    ASSERT_EQ(Results(), first);
    // Copied before the first Narrow, to show later that narrowing records no pattern.
    const std::vector<wxString> dropDown = DropDown();

    // Alpha: two entries, two matching texts each: four entries, in the old order.
    options.Mode = ListMode_Narrow;
    Find("*l*", options);
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Alpha: Alpha see", "Alpha: Alpha", "Alpha: Alpha see",
                                "Delta: Delta"}));
    EXPECT_EQ(Status(), Matches(5));
    EXPECT_TRUE(FoundListBox->IsShown());
    // Narrow is no new search text.
    EXPECT_EQ(DropDown(), dropDown);

    // The fields may differ from those that filled the list; Subtree only does not count.
    options.See = false;
    // Works on the narrowed list of four Alpha entries and one Delta. With See off each heading
    // has one matching text, so each entry is replaced by one.
    Find("*", options);
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Alpha: Alpha", "Alpha: Alpha", "Alpha: Alpha", "Delta: Delta"}));
    options.Subtree = true;
    // Delta is not below Gamma, so the result would be empty if the subtree setting counted here.
    CzTree->SelectItem(Cz("Gamma"));
    Find("Delta", options);
    EXPECT_EQ(Results(), Found{"Delta: Delta"});

    Find("nothing", options);
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(Status(), Matches(0));
}

TEST_F(SearchTest, NarrowDropsEntriesThatNameNoHeading)
{
    LoadLines("^_Alpha\n");
    // The pattern * would match this text, but Narrow matches the texts of the heading behind an
    // entry, and this one has none.
    FoundListBox->Append("Only in the other file");
    FoundListBox->Append("Alpha", Cz("Alpha"));
    Find("*", ListMode_Narrow);
    EXPECT_EQ(Results(), Found{"Alpha: Alpha"});
}

TEST_F(SearchTest, EveryReplaceAndAddRecordsThePattern)
{
    LoadLines("^_Alpha\n");
    Find("Alpha");
    Find("Alpha");
    Find("", ListMode_Add);
    Find("A*", ListMode_Narrow);
    Find("Alpha", ListMode_Add);
    // The repeated and the empty pattern are both recorded, while A* from Narrow is missing.
    EXPECT_EQ(DropDown(), (std::vector<wxString>{"Alpha", "Alpha", "", "Alpha"}));
}

TEST_F(SearchTest, SubtreeOnlySearchesBelowTheSelectedHeading)
{
    LoadLines("^_Alpha\n"
              "^.^_Alpha one\n"
              "^.^.^_Alpha two\n"
              "^_Alpha three\n");
    Options options;
    options.Subtree = true;

    CzTree->SelectItem(Cz("Alpha"));
    // The selected heading itself is left out: Alpha matches the pattern but is not listed.
    Find("Alpha*", options);
    EXPECT_EQ(Results(), (Found{"Alpha one: Alpha one", "Alpha two: Alpha two"}));

    // This heading has nothing below it, so the search finds nothing instead of falling back to
    // the whole tree.
    CzTree->SelectItem(Cz("Alpha two"));
    Find("Alpha*", options);
    EXPECT_TRUE(Results().empty());

    // Without a selected heading the whole tree is searched.
    CzTree->Unselect();
    ASSERT_FALSE(CzTree->GetSelection().IsOk());
    Find("Alpha*", options);
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Alpha one: Alpha one", "Alpha three: Alpha three",
                                "Alpha two: Alpha two"}));

    options.Subtree = false;
    CzTree->SelectItem(Cz("Alpha two"));
    Find("Alpha*", options);
    EXPECT_EQ(Results().size(), 4u);
}

TEST_F(SearchTest, ComparisonReportIsNeverMixedWithSearchResults)
{
    LoadLines("^_Alpha\n^_Beta\n");
    // Imitates what a comparison leaves behind: one entry with a heading, one without, and the
    // flag that marks the list as a report.
    auto fillReport = [this] {
        FoundListBox->Clear();
        FoundListBox->Append("Alpha changed", Cz("Alpha"));
        FoundListBox->Append("Gone only in the other file");
        Rf()->CompareReport = true;
    };

    fillReport();
    // On a report Add starts from an empty list, so it gives the same result as Replace.
    Find("*", ListMode_Add);
    EXPECT_EQ(Results(), (Found{"Alpha: Alpha", "Beta: Beta"}));
    EXPECT_FALSE(Rf()->CompareReport);

    fillReport();
    // Narrow also treats a report as an empty list. Although "Alpha changed" has a heading that
    // matches, nothing is left.
    Find("*", ListMode_Narrow);
    EXPECT_TRUE(Results().empty());
    EXPECT_FALSE(Rf()->CompareReport);

    fillReport();
    Find("Beta");
    EXPECT_EQ(Results(), Found{"Beta: Beta"});
    EXPECT_FALSE(Rf()->CompareReport);
}

TEST_F(SearchTest, NoLanguageChosenChangesNothing)
{
    LoadLines("^_Alpha\n");
    Find("Alpha");
    Rf()->SearchText->SetValue("*");
    Rf()->LanguageChoice->SetSelection(wxNOT_FOUND);
    // Pressed directly, because the Find helper would set a language again.
    PressSearchButton(ID_FindButton);
    EXPECT_EQ(Results(), Found{"Alpha: Alpha"});
    // A search for * would also list just Alpha here, so the missing * in the drop-down is what
    // shows that no search ran.
    EXPECT_EQ(DropDown(), std::vector<wxString>{"Alpha"});
}
