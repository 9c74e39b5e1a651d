#pragma once

#include "core/HeadingRecord.h"
#include "core/RecordArena.h"

#include <wx/treebase.h>

#include <cstdint>

// One heading as the trees hold it: its record and its two items. The Czech
// tree item owns it; the English item carries it too, without owning it (see
// EnTreeBase), so that a heading needs no second object for its English item.
class ItemData : public wxTreeItemData, public HeadingRecord
{
public:
    ItemData() = default;
    // A copy is the same heading: it keeps the handle.
    ItemData(const ItemData& other)
        : wxTreeItemData(), HeadingRecord(other), EnId(other.EnId), Handle(other.Handle)
    {
    }
    ItemData& operator=(const ItemData&) = delete;

    // Records live in the record arena, next to their texts.
    static void* operator new(size_t bytes) { return RecordArena::AllocateObject(bytes); }
    static void operator delete(void* object, size_t bytes) { RecordArena::FreeObject(object, bytes); }

    // The heading's Czech item: the tree keeps it in the data it owns.
    wxTreeItemId CzId() const { return GetId(); }

    wxTreeItemId EnId;
    // Names the heading for as long as the document is open, also across
    // the deletion and re-creation of its items (see HeadingHandles).
    uint32_t Handle = 0;
};
