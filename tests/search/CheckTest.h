#pragma once

// Drives the check modes of the search window as a user does: the mode
// chosen in its choice, the check boxes set, Find pressed.

#include "Harness.h"

#include "core/ThesaurusFormat.h"
#include "model/TreeHeadings.h"
#include "search/ResultsFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

class CheckTest : public MainWindowTest
{
protected:
    // "Czech label (English label) of the heading: entry text" for every
    // result entry.
    std::vector<wxString> Results() const
    {
        std::vector<wxString> found;
        for (unsigned int i = 0; i < FoundListBox->GetCount(); ++i)
        {
            const wxTreeItemId item = EntryItem(FoundListBox, i);
            const ItemData* record = item.IsOk() ? CzTree->Record(item) : nullptr;
            found.push_back((record ? record->CzLabel.ToWx() + " (" + record->EnLabel.ToWx() + ")" : wxString("-")) +
                            ": " + FoundListBox->GetString(i));
        }
        return found;
    }

    // Every heading's line as it would be saved, to show that a check changed none.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> records;
        for (const HeadingRef& heading : CollectHeadings(*CzTree, CzTree->GetRootItem()).List)
            records.push_back(std::string(SerializeRecord(*heading.Record).View()));
        return records;
    }
};

using Found = std::vector<wxString>;
