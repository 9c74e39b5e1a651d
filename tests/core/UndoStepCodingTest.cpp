// An undo step as the recovery journal keeps it: every kind of change and
// every direction read back as written, and any step cut short refused.

#include "core/UndoStepCoding.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace
{

// Each text built from rest gets its own ending, so two fields swapped by the coding would compare
// unequal: "c" gives "c see", "c also" and "c en also". EnSee stays empty so that each record also
// carries a text of no length.
HeadingRecord Texts(const char* czLabel, const char* enLabel, const char* rest)
{
    HeadingRecord record;
    record.CzLabel = czLabel;
    record.EnLabel = enLabel;
    record.CzSee = (std::string(rest) + " see").c_str();
    record.CzAlso = (std::string(rest) + " also").c_str();
    record.EnSee = "";
    record.EnAlso = (std::string(rest) + " en also").c_str();
    return record;
}

struct StepCase
{
    const char* Name;
    StepKind Kind;
    std::vector<UndoChange> Changes;
};

// Later tests pick cases by position: [0] is the record change, [1] the place with its subtree,
// [4] the order change with three handles in each list. A new case goes at the end, or those
// indexes must follow.
std::vector<StepCase> Cases()
{
    PlaceChange place{7, 3, {}, true};
    // A parent stands before its children, and the depth tells the nesting: 0, 1, 2, 1 puts 41 and
    // 43 under 40, and 42 under 41. DecodeStep refuses a subtree whose depth skips a level.
    place.Subtree = {{40, 0, Texts("Nad\xC5\x99\xC3\xADzen\xC3\xBD", "Top", "t")},
                     {41, 1, Texts("Child", "", "c")},
                     {42, 2, Texts("", "Grandchild", "g")},
                     {43, 1, Texts("Second", "SecondEn", "")}};
    // With Inserts false here and true above, both values of the flag go through the coding.
    PlaceChange removal{1, 0, {{9, 0, Texts("Leaf", "LeafEn", "l")}}, false};
    return {
        {"record", StepKind::Typing, {RecordChange{5, Texts("Old", "OldEn", "o"), Texts("New", "NewEn", "n")}}},
        {"place with subtree", StepKind::NewHeading, {place}},
        {"removal", StepKind::Other, {removal}},
        {"move", StepKind::Other, {MoveChange{12, 1, 0, 4, 0xFFFFFFF0u}}},
        {"order", StepKind::Other, {OrderChange{1, {2, 3, 4}, {4, 2, 3}, {3, 2, 4}, {4, 3, 2}}}},
        {"order of none", StepKind::Other, {OrderChange{1, {}, {}, {}, {}}}},
        // A sort is an order change and record changes in one step.
        {"mixed", StepKind::Other,
         {OrderChange{1, {2, 3}, {3, 2}, {2, 3}, {3, 2}}, RecordChange{2, Texts("b a", "", ""), Texts("a b", "", "")},
          MoveChange{2, 1, 3, 1, 0}}},
        {"no change", StepKind::Other, {}},
    };
}

// Panel and the two focus handles have different values, so a mix-up between them shows. The name
// holds a two-byte letter, which makes its length in bytes differ from its length in characters.
UndoStep StepOf(const StepCase& c)
{
    UndoStep step;
    step.Name = wxString::FromUTF8("typing in '\xC5\xBEluva'") + c.Name;
    step.Kind = c.Kind;
    step.Panel = 6132;
    step.UndoFocus = 5;
    step.RedoFocus = 40;
    step.Changes = c.Changes;
    return step;
}

void ExpectSameRecord(const HeadingRecord& a, const HeadingRecord& b)
{
    EXPECT_EQ(a.CzLabel.View(), b.CzLabel.View());
    EXPECT_EQ(a.EnLabel.View(), b.EnLabel.View());
    EXPECT_EQ(a.CzSee.View(), b.CzSee.View());
    EXPECT_EQ(a.CzAlso.View(), b.CzAlso.View());
    EXPECT_EQ(a.EnSee.View(), b.EnSee.View());
    EXPECT_EQ(a.EnAlso.View(), b.EnAlso.View());
}

void ExpectSameChange(const UndoChange& a, const UndoChange& b)
{
    // The kinds must agree first, because std::get throws when the variant holds another
    // alternative. A failed ASSERT leaves only this helper; the caller's loop goes on with the
    // next change.
    ASSERT_EQ(a.index(), b.index());
    if (const auto* x = std::get_if<RecordChange>(&a))
    {
        const auto& y = std::get<RecordChange>(b);
        EXPECT_EQ(x->Handle, y.Handle);
        ExpectSameRecord(x->Before, y.Before);
        ExpectSameRecord(x->After, y.After);
    }
    else if (const auto* x = std::get_if<PlaceChange>(&a))
    {
        const auto& y = std::get<PlaceChange>(b);
        EXPECT_EQ(x->Parent, y.Parent);
        EXPECT_EQ(x->Previous, y.Previous);
        EXPECT_EQ(x->Inserts, y.Inserts);
        // The loop indexes both subtrees by the size of the first, so unequal sizes have to end
        // the comparison here.
        ASSERT_EQ(x->Subtree.size(), y.Subtree.size());
        for (size_t i = 0; i < x->Subtree.size(); ++i)
        {
            EXPECT_EQ(x->Subtree[i].Handle, y.Subtree[i].Handle);
            EXPECT_EQ(x->Subtree[i].Depth, y.Subtree[i].Depth);
            ExpectSameRecord(x->Subtree[i].Record, y.Subtree[i].Record);
        }
    }
    else if (const auto* x = std::get_if<MoveChange>(&a))
    {
        const auto& y = std::get<MoveChange>(b);
        EXPECT_EQ(x->Handle, y.Handle);
        EXPECT_EQ(x->FromParent, y.FromParent);
        EXPECT_EQ(x->FromPrevious, y.FromPrevious);
        EXPECT_EQ(x->ToParent, y.ToParent);
        EXPECT_EQ(x->ToPrevious, y.ToPrevious);
    }
    else
    {
        // What is left must be an OrderChange: a kind added to UndoChange without its own branch
        // above would make std::get throw here. The names before and after stand for the two
        // changes compared, not for two states of the tree.
        const auto& before = std::get<OrderChange>(a);
        const auto& after = std::get<OrderChange>(b);
        EXPECT_EQ(before.Parent, after.Parent);
        EXPECT_EQ(before.Before, after.Before);
        EXPECT_EQ(before.After, after.After);
        EXPECT_EQ(before.EnBefore, after.EnBefore);
        EXPECT_EQ(before.EnAfter, after.EnAfter);
    }
}

} // namespace

TEST(UndoStepCoding, EveryChangeKindAndDirectionReadsBackAsWritten)
{
    for (const StepCase& c : Cases())
        for (const StepDirection direction :
             {StepDirection::Do, StepDirection::Undo, StepDirection::Redo, StepDirection::DoApart})
        {
            SCOPED_TRACE(testing::Message() << c.Name << ", direction " << int(direction));
            const UndoStep step = StepOf(c);
            const std::string bytes = EncodeStep(step, direction);
            // Starts as a direction other than the one encoded, so the comparison below passes
            // only if DecodeStep has really set it.
            StepDirection read = direction == StepDirection::Do ? StepDirection::Redo : StepDirection::Do;
            const std::optional<UndoStep> decoded = DecodeStep(bytes, read);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(read, direction);
            EXPECT_EQ(decoded->Name, step.Name);
            EXPECT_EQ(decoded->Kind, step.Kind);
            EXPECT_EQ(decoded->Panel, step.Panel);
            EXPECT_EQ(decoded->UndoFocus, step.UndoFocus);
            EXPECT_EQ(decoded->RedoFocus, step.RedoFocus);
            ASSERT_EQ(decoded->Changes.size(), step.Changes.size());
            for (size_t i = 0; i < step.Changes.size(); ++i)
                ExpectSameChange(decoded->Changes[i], step.Changes[i]);
        }
}

// The recovery journal of an editor that stopped is read by the next one,
// perhaps a newer one: each kind of change keeps its bytes exactly.
TEST(UndoStepCoding, EachKindOfChangeHasItsOwnBytesForGood)
{
    // Lowest byte first, built by shifts so that the expected bytes don't depend on the machine's
    // byte order: 7 becomes 07 00 00 00. The braces give a string of four characters, zeros
    // included.
    const auto u32 = [](uint32_t value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    };
    HeadingRecord record;
    record.CzLabel = "A";
    // A record is six texts, CzLabel first, each a four-byte length and then its bytes with no
    // terminator. "A" takes 5 bytes and the five empty texts 4 each, 25 in all.
    const std::string recordBytes = u32(1) + "A" + u32(0) + u32(0) + u32(0) + u32(0) + u32(0);
    const std::string emptyRecord = u32(0) + u32(0) + u32(0) + u32(0) + u32(0) + u32(0);
    // The expected bytes are spelled out, the leading kind byte 0 to 3 too, instead of being taken
    // from index(), so reordering the variant can't change both sides at once. A place change has
    // its Inserts byte before the subtree, and each list starts with its count: {2, 1} is 2, 2, 1.
    const struct
    {
        UndoChange Change;
        std::string Bytes;
    } cases[] = {
        {RecordChange{7, HeadingRecord(), record}, std::string(1, '\0') + u32(7) + emptyRecord + recordBytes},
        {PlaceChange{2, 3, {KeptHeading{9, 0, record}}, false},
         std::string(1, '\1') + u32(2) + u32(3) + std::string(1, '\0') + u32(1) + u32(9) + u32(0) + recordBytes},
        {MoveChange{1, 2, 3, 4, 5}, std::string(1, '\2') + u32(1) + u32(2) + u32(3) + u32(4) + u32(5)},
        {OrderChange{6, {1, 2}, {2, 1}, {}, {}},
         std::string(1, '\3') + u32(6) + u32(2) + u32(1) + u32(2) + u32(2) + u32(2) + u32(1) + u32(0) + u32(0)},
    };
    for (const auto& c : cases)
    {
        UndoStep step;
        step.Name = "n";
        step.Kind = StepKind::Typing;
        step.Panel = 4;
        step.UndoFocus = 5;
        step.RedoFocus = 6;
        step.Changes.push_back(c.Change);
        // The head common to all kinds: direction (2 is Redo), name length and name, step kind (2
        // is Typing), panel, undo focus, redo focus and the number of changes.
        const std::string head = std::string(1, '\2') + u32(1) + "n" + std::string(1, '\2') + u32(4) + u32(5) +
                                 u32(6) + u32(1);
        EXPECT_EQ(EncodeStep(step, StepDirection::Redo), head + c.Bytes) << c.Change.index();
    }
}

TEST(UndoStepCoding, EveryCutAndTrailingByteIsRefused)
{
    for (const StepCase& c : Cases())
    {
        const std::string bytes = EncodeStep(StepOf(c), StepDirection::Undo);
        // Runs from the empty string to one byte short of the whole. Even the step with no changes
        // has to fail at each cut, since its count of zero still takes bytes.
        for (size_t length = 0; length < bytes.size(); ++length)
        {
            StepDirection direction{};
            EXPECT_FALSE(DecodeStep(std::string_view(bytes).substr(0, length), direction))
                << c.Name << " cut at " << length << " of " << bytes.size();
        }
        StepDirection direction{};
        EXPECT_FALSE(DecodeStep(bytes + '\0', direction)) << c.Name;
    }
}

// Bytes that frame well but are no step: what a journal of another version or
// a damaged one that passed its checksum would give.
TEST(UndoStepCoding, ImpossibleValuesAreRefused)
{
    const std::string good = EncodeStep(StepOf(Cases()[1]), StepDirection::Do);
    StepDirection direction{};
    // The untouched bytes must decode first; otherwise the refusals below would prove nothing
    // about the altered ones.
    ASSERT_TRUE(DecodeStep(good, direction));

    std::string badDirection = good;
    badDirection[0] = 3;
    EXPECT_FALSE(DecodeStep(badDirection, direction));

    // A label that is not UTF-8.
    std::string badText = good;
    // Finds the Czech label of heading 41; "Grandchild" has a small c and doesn't match. C3 opens
    // a two-byte character that 28 can't continue, and as the length stays the same, only the text
    // itself is wrong.
    const size_t at = badText.find("Child");
    ASSERT_NE(at, std::string::npos);
    badText[at] = '\xC3';
    badText[at + 1] = '\x28';
    EXPECT_FALSE(DecodeStep(badText, direction));

    // A subtree whose depths skip a level, and one that is empty.
    PlaceChange skipping{1, 0, {{2, 0, Texts("a", "", "")}, {3, 2, Texts("b", "", "")}}, true};
    // Depth 0 followed by 2 leaves heading 3 without a parent at depth 1.
    EXPECT_FALSE(DecodeStep(EncodeStep(StepOf({"skip", StepKind::Other, {skipping}}), StepDirection::Do), direction));
    PlaceChange empty{1, 0, {}, true};
    EXPECT_FALSE(DecodeStep(EncodeStep(StepOf({"empty", StepKind::Other, {empty}}), StepDirection::Do), direction));

    // A count far larger than the bytes that follow.
    std::string hugeCount = EncodeStep(StepOf(Cases()[4]), StepDirection::Do);
    // Each of the four lists takes 4 + 3 * 4 = 16 bytes, so 32 from the end is the count of the
    // third, EnBefore. Setting its highest byte to 7F turns 3 into 0x7F000003, over two thousand
    // million handles, with 28 bytes left after the count.
    const size_t countAt = hugeCount.size() - 2 * (4 + 3 * 4);
    hugeCount[countAt + 3] = '\x7F';
    EXPECT_FALSE(DecodeStep(hugeCount, direction));
}

// The numbering of a saved file's headings, which a journal may start with.
TEST(UndoStepCoding, HandleOrderReadsBackAndIsNoStep)
{
    // Deliberately unsorted, as the sequence itself is what has to survive.
    const std::vector<uint32_t> order{7, 2, 9, 3};
    const std::string bytes = EncodeHandleOrder(order);
    EXPECT_EQ(DecodeHandleOrder(bytes), order);
    // An order of no headings is a valid result: an optional holding an empty vector, which
    // differs from the empty optional that stands for refusal.
    EXPECT_EQ(DecodeHandleOrder(EncodeHandleOrder({})), std::vector<uint32_t>{});
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(DecodeHandleOrder(std::string_view(bytes).substr(0, length))) << length;
    EXPECT_FALSE(DecodeHandleOrder(bytes + '\0'));
    // Neither is taken for the other.
    StepDirection direction{};
    EXPECT_FALSE(DecodeStep(bytes, direction));
    for (const StepDirection d : {StepDirection::Do, StepDirection::Undo, StepDirection::Redo})
        EXPECT_FALSE(DecodeHandleOrder(EncodeStep(StepOf(Cases()[0]), d)));
}
