#pragma once

#include <wx/treebase.h>
#include "model/RecordText.h"
#include <cstdint>

// One heading: both labels and the four reference lists. The Czech tree item
// owns it; the English item only points at it through PItemData.
class ItemData : public wxTreeItemData
{
public:
    ItemData() = default;
    ItemData(const ItemData& other)
        : wxTreeItemData(),
          CzSee(other.CzSee), CzAlso(other.CzAlso), EnSee(other.EnSee), EnAlso(other.EnAlso),
          CzLabel(other.CzLabel), EnLabel(other.EnLabel),
          ListPos(other.ListPos), EnId(other.EnId), CzId(other.CzId)
    {
    }
    // Copies the record's own members only; the item it hangs on stays.
    ItemData& operator=(const ItemData& other)
    {
        CzSee = other.CzSee;
        CzAlso = other.CzAlso;
        EnSee = other.EnSee;
        EnAlso = other.EnAlso;
        CzLabel = other.CzLabel;
        EnLabel = other.EnLabel;
        ListPos = other.ListPos;
        EnId = other.EnId;
        CzId = other.CzId;
        return *this;
    }

    RecordText CzSee;
    RecordText CzAlso;
    RecordText EnSee;
    RecordText EnAlso;
    RecordText CzLabel;
    RecordText EnLabel;
    int32_t ListPos = -1;
    wxTreeItemId EnId;
    wxTreeItemId CzId;
};

// Data of an English item: a non-owning link to the heading's record.
class PItemData : public wxTreeItemData
{
public:
    explicit PItemData(ItemData* data) : Data(data) {}
    ItemData* Data;
};
