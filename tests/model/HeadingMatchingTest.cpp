// Wildcard matching of headings: which texts of a record take part, in which
// order they come, and how far the walk below a start heading reaches.

#include "Harness.h"

#include "model/HeadingMatching.h"

namespace
{

FieldSelection Fields(std::initializer_list<bool FieldSelection::*> flags, int depth = 0)
{
    FieldSelection selection;
    for (bool FieldSelection::*flag : flags)
        selection.*flag = true;
    selection.Depth = depth;
    return selection;
}

} // namespace

class HeadingMatchingTest : public MainWindowTest
{
protected:
    // "Czech label of the heading: matched text" for every element, in order.
    std::vector<wxString> Walk(const wxString& pattern, const wxTreeItemId& start, const FieldSelection& selection)
    {
        ItemIdTextListClass results;
        FindRecursive(pattern, start, results, selection, 0);
        std::vector<wxString> found;
        for (const ItemIdText& element : results)
            found.push_back(CzTree->Record(element.Id)->CzLabel + ": " + element.Text);
        return found;
    }

    std::vector<wxString> InItem(const wxTreeItemId& item, const wxString& pattern, const FieldSelection& selection)
    {
        std::vector<wxString> texts;
        for (const wxString& text : FindInItem(item, pattern, selection))
            texts.push_back(text);
        return texts;
    }
};

using Found = std::vector<wxString>;

TEST_F(HeadingMatchingTest, PatternsFieldsAndLanguages)
{
    LoadLines("^_river^criver^aroad river^a^bin river\n"
              "^_rivers^cstream^driver\n"
              "^_River\n"
              "^_liver^clever^eriver\n"
              "^_iver\n"
              "^_^cno czech label^a^ax\n");
    const wxTreeItemId root = CzTree->GetRootItem();
    const auto czLabel = Fields({&FieldSelection::CzLabel});
    const auto czAll = Fields({&FieldSelection::CzLabel, &FieldSelection::CzSee, &FieldSelection::CzAlso});
    const auto enAll = Fields({&FieldSelection::EnLabel, &FieldSelection::EnSee, &FieldSelection::EnAlso});

    struct Case
    {
        const char* Pattern;
        FieldSelection Selection;
        Found Expected;
    };
    const Case cases[] = {
        // Whole texts only, with case.
        {"river", czLabel, {"river: river"}},
        {"*river*", czLabel, {"river: river", "rivers: rivers"}},
        {"?iver", czLabel, {"river: river", "River: River", "liver: liver"}},
        // A label and its own reference line give one element each, label first.
        {"*river*", czAll, {"river: river", "river: road river", "river: in river", "rivers: rivers"}},
        // The empty pattern finds empty labels, never the empty reference lines.
        {"", czAll, {": "}},
        // English fields only: Czech texts never count.
        {"*river*", enAll, {"river: river", "rivers: river", "liver: river"}},
        {"*", Fields({&FieldSelection::EnSee}), {"rivers: river"}},
        {"nothing", czAll, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk(c.Pattern, root, c.Selection), c.Expected) << "pattern '" << c.Pattern << "'";
}

TEST_F(HeadingMatchingTest, FindInItemKeepsFieldOrderAndSplitsEveryLineEnd)
{
    LoadLines("^_X\n");
    ItemData* record = Rec("X");
    record->EnLabel = "Y";
    record->CzSee = "s1\r\ns2\r\r";
    record->CzAlso = "\n\na1";
    record->EnSee = "es";
    record->EnAlso = "ea1\nea2\n";
    const FieldSelection all = Fields({&FieldSelection::CzLabel, &FieldSelection::CzSee, &FieldSelection::CzAlso,
                                       &FieldSelection::EnLabel, &FieldSelection::EnSee, &FieldSelection::EnAlso});

    EXPECT_EQ(InItem(Cz("X"), "*", all), (Found{"X", "Y", "s1", "s2", "a1", "es", "ea1", "ea2"}));
    EXPECT_EQ(InItem(Cz("X"), "?", all), (Found{"X", "Y"}));
    // A reference list is matched line by line, never as a whole.
    EXPECT_EQ(InItem(Cz("X"), "s1*s2", all), Found{});
    EXPECT_EQ(InItem(Cz("X"), "*", Fields({&FieldSelection::EnAlso})), (Found{"ea1", "ea2"}));
    EXPECT_EQ(InItem(Cz("X"), "*", FieldSelection{}), Found{});
}

TEST_F(HeadingMatchingTest, WalkIsPreOrderAndNeverMatchesItsStart)
{
    LoadLines("^_A\n"
              "^.^_A1\n"
              "^.^.^_A11\n"
              "^.^_A2\n"
              "^_B\n");
    const auto czLabel = Fields({&FieldSelection::CzLabel});

    EXPECT_EQ(Walk("*", CzTree->GetRootItem(), czLabel), (Found{"A: A", "A1: A1", "A11: A11", "A2: A2", "B: B"}));
    // The root's "/" is not a heading.
    EXPECT_EQ(Walk("/", CzTree->GetRootItem(), czLabel), Found{});
    EXPECT_EQ(Walk("A*", Cz("A"), czLabel), (Found{"A1: A1", "A11: A11", "A2: A2"}));
    EXPECT_EQ(Walk("*", Cz("A11"), czLabel), Found{});

    // Each element names the heading it was found in.
    ItemIdTextListClass results;
    FindRecursive("A2", CzTree->GetRootItem(), results, czLabel, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Id, Cz("A2"));
}

TEST_F(HeadingMatchingTest, DepthLimitCountsGenerationsBelowTheStart)
{
    LoadLines("^_L0\n"
              "^.^_L1\n"
              "^.^.^_L2\n"
              "^.^.^.^_L3\n"
              "^.^.^.^.^_L4\n"
              "^.^_L1b\n");
    struct Case
    {
        int Depth;
        Found Expected;
    };
    const Case cases[] = {
        {0, {"L1: L1", "L2: L2", "L3: L3", "L4: L4", "L1b: L1b"}},
        {1, {"L1: L1", "L2: L2", "L1b: L1b"}},
        {2, {"L1: L1", "L2: L2", "L3: L3", "L1b: L1b"}},
        {9, {"L1: L1", "L2: L2", "L3: L3", "L4: L4", "L1b: L1b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Walk("*", Cz("L0"), Fields({&FieldSelection::CzLabel}, c.Depth)), c.Expected) << "depth " << c.Depth;

    // A caller that starts deeper than the limit gets nothing.
    ItemIdTextListClass results;
    FindRecursive("*", Cz("L0"), results, Fields({&FieldSelection::CzLabel}, 1), 2);
    EXPECT_EQ(results.size(), 0u);
}
