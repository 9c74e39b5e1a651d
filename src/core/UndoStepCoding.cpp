/*
 * Turns steps and handle orders into bytes and back. Writer appends fixed-size numbers and texts
 * or lists led by their length; Reader takes them in the same order, moving the position at. A
 * failed read sets broken, which is never cleared, and decoding goes on with zeros or empty values
 * until Done is asked at the end. A field added or moved on one side must be so on the other, and
 * journals already written follow the old layout.
 */
#include "core/UndoStepCoding.h"

#include "core/LittleEndian.h"
#include "core/TextEncoding.h"

namespace
{

// The byte that starts each kind of change: part of the recovery journal's
// format, so a kind keeps its number for good.
enum ChangeMark : uint8_t
{
    RecordMark = 0,
    PlaceMark = 1,
    MoveMark = 2,
    OrderMark = 3,
};

class Writer
{
public:
    void Number(uint64_t value, int size) { AppendLittleEndian(out, value, size); }
    void U32(uint32_t value) { Number(value, 4); }
    // The length is in bytes and there is no terminator: "ab" takes 4 + 2 bytes and an empty text
    // just 4.
    void Text(std::string_view text)
    {
        U32(static_cast<uint32_t>(text.size()));
        out.append(text);
    }
    void Record(const HeadingRecord& record)
    {
        // Reader::Record must list the six texts in this same order, as nothing in the bytes tells
        // one from another.
        for (const RecordText* text : {&record.CzLabel, &record.EnLabel, &record.CzSee, &record.CzAlso,
                                       &record.EnSee, &record.EnAlso})
            Text(text->View());
    }
    void Handles(const std::vector<uint32_t>& handles)
    {
        U32(static_cast<uint32_t>(handles.size()));
        for (const uint32_t handle : handles)
            U32(handle);
    }

    void Put(const RecordChange& change)
    {
        Number(RecordMark, 1);
        U32(change.Handle);
        Record(change.Before);
        Record(change.After);
    }
    void Put(const PlaceChange& change)
    {
        Number(PlaceMark, 1);
        U32(change.Parent);
        U32(change.Previous);
        Number(change.Inserts, 1);
        U32(static_cast<uint32_t>(change.Subtree.size()));
        for (const KeptHeading& heading : change.Subtree)
        {
            U32(heading.Handle);
            // The cast keeps the bits of the signed depth, and Reader casts them back.
            U32(static_cast<uint32_t>(heading.Depth));
            Record(heading.Record);
        }
    }
    void Put(const MoveChange& change)
    {
        Number(MoveMark, 1);
        for (const uint32_t handle :
             {change.Handle, change.FromParent, change.FromPrevious, change.ToParent, change.ToPrevious})
            U32(handle);
    }
    void Put(const OrderChange& change)
    {
        Number(OrderMark, 1);
        U32(change.Parent);
        Handles(change.Before);
        Handles(change.After);
        Handles(change.EnBefore);
        Handles(change.EnAfter);
    }

    std::string out;
};

// Reads what Writer wrote; any read past the end, or a count larger than
// the bytes left could hold, marks the whole as broken.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}

    uint64_t Number(int size)
    {
        // The subtraction cannot wrap, because at moves only after a check that the bytes are
        // there and so never passes the end.
        if (in.size() - at < static_cast<size_t>(size))
        {
            broken = true;
            return 0;
        }
        const uint64_t value = LittleEndianAt(in, at, size);
        at += static_cast<size_t>(size);
        return value;
    }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    // A count of items each at least minBytes long.
    size_t Count(size_t minBytes)
    {
        const size_t count = U32();
        // Dividing avoids the overflow that count * minBytes could have. With 100 bytes left and
        // items of 4, a count of 25 passes and 26 is broken, so a damaged count cannot make the
        // caller allocate far more than the input justifies.
        if (count > (in.size() - at) / minBytes)
        {
            broken = true;
            return 0;
        }
        return count;
    }
    std::string_view Text()
    {
        const size_t length = Count(1);
        const std::string_view text = in.substr(at, length);
        at += length;
        // The view points into the input, which must outlive it.
        return text;
    }
    void Record(HeadingRecord& record)
    {
        for (RecordText* text : {&record.CzLabel, &record.EnLabel, &record.CzSee, &record.CzAlso, &record.EnSee,
                                 &record.EnAlso})
        {
            const std::string_view bytes = Text();
            // Once anything is broken, the texts that follow are left empty, so FromUtf8 is given
            // only bytes that passed the check.
            broken = broken || !IsValidUtf8(bytes);
            *text = broken ? RecordText() : RecordText::FromUtf8(bytes);
        }
    }
    std::vector<uint32_t> Handles()
    {
        std::vector<uint32_t> handles(Count(4));
        for (uint32_t& handle : handles)
            handle = U32();
        return handles;
    }

    UndoChange NextChange()
    {
        // At the end of the input Number gives 0, which equals RecordMark. An empty record change
        // is then read, but broken is set and the whole step is dropped.
        switch (Number(1))
        {
            case RecordMark: {
                RecordChange change;
                change.Handle = U32();
                Record(change.Before);
                Record(change.After);
                return change;
            }
            case PlaceMark: {
                PlaceChange change;
                change.Parent = U32();
                change.Previous = U32();
                change.Inserts = Number(1) != 0;
                // The least a kept heading can take is 32 bytes: 4 for the handle, 4 for the depth
                // and 4 for the length of each of six texts.
                change.Subtree.resize(Count(8 + 6 * 4));
                for (KeptHeading& heading : change.Subtree)
                {
                    heading.Handle = U32();
                    heading.Depth = static_cast<int32_t>(U32());
                    Record(heading.Record);
                }
                // Each later heading must lie below the one top, so an empty subtree or a second
                // heading at depth 0 breaks the step.
                broken = broken || change.Subtree.empty() || !DepthsFollow(change.Subtree);
                return change;
            }
            case MoveMark: {
                MoveChange change;
                for (uint32_t* handle : {&change.Handle, &change.FromParent, &change.FromPrevious, &change.ToParent,
                                         &change.ToPrevious})
                    *handle = U32();
                return change;
            }
            case OrderMark: {
                OrderChange change;
                change.Parent = U32();
                change.Before = Handles();
                change.After = Handles();
                change.EnBefore = Handles();
                change.EnAfter = Handles();
                return change;
            }
            default:
                broken = true;
                return {};
        }
    }

    // Bytes left over count as a failure too, so an entry must be used up exactly.
    bool Done() const { return !broken && at == in.size(); }
    bool broken = false;

private:
    // A kept subtree starts at depth 0 and goes down one level at a time.
    static bool DepthsFollow(const KeptSubtree& subtree)
    {
        // Starting from -1 lets the first heading have depth 0 only. Depths 0, 1, 2, 1 pass; 0, 2
        // skips a level and 0, 1, 0 has a second top, so both fail.
        int32_t previous = -1;
        for (const KeptHeading& heading : subtree)
        {
            if (heading.Depth < 0 || heading.Depth > previous + 1 || (previous >= 0 && heading.Depth == 0))
                return false;
            previous = heading.Depth;
        }
        return true;
    }

    std::string_view in;
    size_t at = 0;
};

// Marks a handle order: a step starts with its direction, which is below.
constexpr uint8_t HandleOrderMark = 3;

} // namespace

std::string EncodeStep(const UndoStep& step, StepDirection direction)
{
    Writer writer;
    // The direction comes first because its byte is what tells a step from a handle order.
    writer.Number(static_cast<uint8_t>(direction), 1);
    writer.Text(step.Name.utf8_string());
    writer.Number(static_cast<uint8_t>(step.Kind), 1);
    writer.U32(static_cast<uint32_t>(step.Panel));
    writer.U32(step.UndoFocus);
    writer.U32(step.RedoFocus);
    writer.U32(static_cast<uint32_t>(step.Changes.size()));
    for (const UndoChange& change : step.Changes)
        std::visit([&writer](const auto& c) { writer.Put(c); }, change);
    // A member is not moved out by a plain return, so std::move saves copying the whole buffer.
    return std::move(writer.out);
}

std::optional<UndoStep> DecodeStep(std::string_view bytes, StepDirection& direction)
{
    Reader reader(bytes);
    const uint64_t directionByte = reader.Number(1);
    UndoStep step;
    const std::string_view name = reader.Text();
    step.Name = wxString::FromUTF8(name.data(), name.size());
    const uint64_t kind = reader.Number(1);
    step.Panel = static_cast<int>(reader.U32());
    step.UndoFocus = reader.U32();
    step.RedoFocus = reader.U32();
    // Each kind of change starts with a 1-byte mark and a 4-byte handle, so 5 bytes is a lower
    // bound for all of them.
    step.Changes.resize(reader.Count(1 + 4));
    for (UndoChange& change : step.Changes)
        change = reader.NextChange();
    // Both bytes are checked before they are cast to their enums: directions 0, 1, 2 and 4 pass,
    // as do kinds 0 to 2. A new StepKind or StepDirection needs these limits widened. The caller's
    // direction is set only after this, so a refused entry leaves it alone.
    if (!reader.Done() || (directionByte > 2 && directionByte != uint8_t(StepDirection::DoApart)) || kind > 2)
        return std::nullopt;
    direction = static_cast<StepDirection>(directionByte);
    step.Kind = static_cast<StepKind>(kind);
    return step;
}

std::string EncodeHandleOrder(const std::vector<uint32_t>& handles)
{
    Writer writer;
    writer.Number(HandleOrderMark, 1);
    writer.Handles(handles);
    return std::move(writer.out);
}

std::optional<std::vector<uint32_t>> DecodeHandleOrder(std::string_view bytes)
{
    Reader reader(bytes);
    // Empty input gives 0 here, not the mark, and so is refused as well.
    if (reader.Number(1) != HandleOrderMark)
        return std::nullopt;
    std::vector<uint32_t> handles = reader.Handles();
    if (!reader.Done())
        return std::nullopt;
    return handles;
}
