// The heading list taken from the Czech tree: the same list a file read
// without trees gives, and the way back to each heading's item.

#include "Harness.h"

#include "core/HeadingList.h"
#include "model/TreeHeadings.h"

#include <string>

class TreeHeadingsTest : public MainWindowTest
{
protected:
    // "label parent depth" per entry.
    static std::vector<std::string> Shape(const HeadingList& list)
    {
        std::vector<std::string> shape;
        for (const HeadingRef& heading : list)
            shape.push_back(std::string(heading.Record->CzLabel.View()) + " " + std::to_string(heading.Parent) + " " +
                            std::to_string(heading.Depth));
        return shape;
    }
};

TEST_F(TreeHeadingsTest, PreOrderWithParentsAndDepthsAsTheFileGives)
{
    const std::string text = "^_a\n^.^_a1\n^.^.^_a11\n^.^_a2\n^.^_a3\n^.^.^_a31\n^.^.^_a32\n^_b\n^_c\n^.^_c1\n";
    LoadLines(text);
    const TreeHeadings all = CollectHeadings(*CzTree, CzTree->GetRootItem());
    const std::vector<std::string> expected{"a -1 1",  "a1 0 2",  "a11 1 3", "a2 0 2", "a3 0 2",
                                            "a31 4 3", "a32 4 3", "b -1 1",  "c -1 1", "c1 8 2"};
    EXPECT_EQ(Shape(all.List), expected);
    ASSERT_EQ(all.Items.size(), all.List.size());
    for (size_t i = 0; i < all.Items.size(); ++i)
        EXPECT_EQ(CzTree->Record(all.Items[i]), all.List[i].Record) << i;

    ThesaurusHeadings file;
    ASSERT_TRUE(ReadThesaurusHeadings(ToWx(temp.Path("load.txt")), file));
    EXPECT_EQ(Shape(file.Headings), expected);

    // Below a heading: the heading itself left out, its children at the top.
    EXPECT_EQ(Shape(CollectHeadings(*CzTree, Cz("a")).List),
              (std::vector<std::string>{"a1 -1 1", "a11 0 2", "a2 -1 1", "a3 -1 1", "a31 3 2", "a32 3 2"}));
    EXPECT_TRUE(CollectHeadings(*CzTree, Cz("b")).List.empty());
    EXPECT_TRUE(CollectHeadings(*CzTree, wxTreeItemId()).List.empty());
}
