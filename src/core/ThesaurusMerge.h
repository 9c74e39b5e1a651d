#pragma once

#include "core/HeadingList.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// What a conflict is about.
enum class ConflictKind : uint8_t
{
    CzLabel,             // Czech label changed on both sides
    EnLabel,             // English label changed on both sides
    Moved,               // moved to different places
    MoveLoop,            // moves on the two sides hang it below itself
    SiblingOrder,        // siblings ordered differently on both sides
    DeletedChanged,      // deleted on one side and changed on the other
    DeletedChangedBelow, // deleted on one side and changed below it on the other
    AddedContent,        // added on both sides with different content
    AddedPlaces,         // added on both sides at different places
};

// One piece of what a side holds or did.
struct ConflictPart
{
    enum Kind : uint8_t
    {
        Text,        // a value as it is: a label, a file line
        Heading,     // a heading, by its Czech label (the list of a sibling order)
        Under,       // its place: under Label (the top when Top)
        Deleted,     // the side deleted it
        CzLabel,     // changed: the Czech label to Label
        EnLabel,     // changed: the English label to Label
        See,         // changed: See
        Also,        // changed: See Also
        EnSee,       // changed: English See
        EnAlso,      // changed: English See Also
        Moved,       // moved under Label (the top when Top)
        AddedBelow,  // added the heading Label below it
        MovedBelow,  // moved the heading Label below it
        ChangedBelow // changed the heading Label below it
    };
    Kind What = Text;
    std::string Label; // UTF-8
    bool Top = false;
    friend bool operator==(const ConflictPart&, const ConflictPart&) = default;
};
using ConflictSide = std::vector<ConflictPart>;

// A place where MINE and THEIRS changed the same thing differently. The
// merged thesaurus holds MINE's side, except that a heading one side deleted
// and the other changed is kept with the changes.
struct MergeConflict
{
    size_t Heading = 0;       // index in MergedThesaurus::Headings where the merged heading stands
    std::string Label;        // its Czech label, UTF-8
    ConflictKind Kind = ConflictKind::CzLabel;
    ConflictSide Mine, Theirs;
};

// The words a conflict is told in, UTF-8; a "%s" stands for a label. The
// editor gives them translated, kzvtool in English.
struct ConflictWording
{
    std::string Line = "%s: %s (mine: %s, theirs: %s)"; // label, kind, mine, theirs
    std::string Kinds[9] = {"Czech label changed on both sides",
                            "English label changed on both sides",
                            "moved to different places",
                            "moves on the two sides hang it below itself",
                            "siblings ordered differently on both sides",
                            "deleted on one side and changed on the other",
                            "deleted on one side and changed below it on the other",
                            "added on both sides with different content",
                            "added on both sides at different places"};
    // By ConflictPart::Kind from Under on.
    std::string Parts[12] = {"under %s",          "deleted",          "Czech label %s",      "English label %s",
                             "See changed",       "See Also changed", "English See changed", "English See Also changed",
                             "moved under %s",    "added %s below it", "moved %s below it",  "changed %s below it"};
    std::string Top = "/";          // the top of the tree, for Under and Moved
    std::string NoName = "[no name]"; // a heading whose Czech label is empty
    std::string Separator = "; ";   // between the parts of one side
};

struct MergedThesaurus
{
    std::deque<HeadingRecord> Records; // owned; Headings points into them
    HeadingList Headings;
    std::vector<int32_t> FromMine;        // by heading: its index in MINE; -1 for one MINE does not have
    std::vector<MergeConflict> Conflicts; // in the order of Headings
};

// Merges the changes that MINE and THEIRS made to BASE. Headings pair across
// the versions as PairHeadings says (headings both sides added pair so too,
// by their Czech label only). Each field merges on its own: a field
// changed on one side takes that side's value; a reference list changed on
// both merges line by line, MINE's lines less those THEIRS removed, then
// THEIRS' new lines. The place of a heading merges on its own too: a move on
// one side is kept, the order of a parent's children follows the side that
// rearranged them, and new children fit in where their side put them, MINE's
// first. A heading deleted on one side goes unless the other side changed
// it, moved it or something below it: then it stays, with that side's
// changes.
MergedThesaurus MergeThesauri(const HeadingList& base, const HeadingList& mine, const HeadingList& theirs);

// What makes a file given to a merge with a document look like no copy of
// it (a log file chosen by mistake would become dozens of odd headings):
// lines not written as headings, or, where both have headings, not one
// Czech label in common with the document. An empty file is an empty
// thesaurus, to be doubted no more than git's empty base.
struct MergeFileDoubt
{
    uint32_t ForeignLines = 0;
    bool NothingInCommon = false;
    explicit operator bool() const { return ForeignLines > 0 || NothingInCommon; }
};
MergeFileDoubt DoubtAbout(const ThesaurusHeadings& file, const HeadingList& document);

// "LABEL: what (mine: ..., theirs: ...)" in the wording given (English by
// default), each side shortened for a message.
std::string ConflictText(const MergeConflict& conflict, const ConflictWording& wording = {});
// "OUT:LINE: conflict: " and the conflict's English text, the line
// 1-based (one heading a line), without a line end.
std::string ConflictLine(std::string_view outName, const MergeConflict& conflict);
