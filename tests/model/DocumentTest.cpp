#include "model/Document.h"

#include <gtest/gtest.h>

#include <vector>

// Every window bound to the document hears each change once, and only a
// real change of the modified state is one.
TEST(Document, TellsEveryBoundWindowOfEachChangeOnce)
{
    Document document;
    std::vector<DocumentChange> first, second;
    document.Bind(EVT_DOCUMENT_CHANGED, [&](DocumentEvent& event) { first.push_back(event.Change()); event.Skip(); });
    document.Bind(EVT_DOCUMENT_CHANGED, [&](DocumentEvent& event) { second.push_back(event.Change()); event.Skip(); });

    document.SetModified(true);
    document.SetModified(true);
    document.SetFileName("a.kzv");
    document.SetModified(false);
    document.SetModified(false);

    const std::vector<DocumentChange> expected(3, DocumentChange::Title);
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
    EXPECT_EQ(document.FileName(), "a.kzv");
    EXPECT_FALSE(document.IsModified());
}
