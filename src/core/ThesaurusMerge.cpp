#include "core/ThesaurusMerge.h"

#include "core/HeadingPairing.h"
#include "core/ReferenceList.h"
#include "core/ShortenedText.h"
#include "core/SiblingOrder.h"
#include "core/ThesaurusFormat.h"

#include <algorithm>
#include <unordered_set>

namespace
{

// A heading of any version is a node of the merge: a base heading is the
// node of its index, and so are the headings paired with it; headings the
// sides added come after. A type of its own, so that a node is never taken
// for a heading's index in one of the versions, nor that for a node.
enum class Node : int32_t
{
    Top = -1,  // the parent of a heading at the top
    Gone = -2, // in no version / not assigned yet
};

Node NodeAt(size_t index)
{
    return static_cast<Node>(index);
}

// The index of a node that is a heading, into the vectors by node.
size_t Index(Node node)
{
    return static_cast<size_t>(node);
}

bool IsHeading(Node node)
{
    return node >= Node{0};
}

std::string Shortened(std::string_view text)
{
    return ShortenedText(text, MaxMessageCharacters).utf8_string();
}

struct ReferenceList
{
    RecordText HeadingRecord::*Field;
    ConflictPart::Kind Changed;
};

const ReferenceList ReferenceLists[] = {
    {&HeadingRecord::CzSee, ConflictPart::See},
    {&HeadingRecord::CzAlso, ConflictPart::Also},
    {&HeadingRecord::EnSee, ConflictPart::EnSee},
    {&HeadingRecord::EnAlso, ConflictPart::EnAlso},
};

ConflictSide Side(ConflictPart::Kind what, std::string_view label = {}, bool top = false)
{
    return {{what, std::string(label), top}};
}

// A heading's line as its file holds it: "^." once per level below the top.
std::string FileLine(const HeadingRef& heading)
{
    std::string line;
    for (int32_t level = 1; level < heading.Depth; ++level)
        line += "^.";
    AppendSerializedRecord(line, *heading.Record);
    return line;
}

// MINE's lines without those THEIRS removed, then the lines THEIRS added.
std::string MergeLines(std::string_view base, std::string_view mine, std::string_view theirs)
{
    const std::vector<std::string_view> theirsLines = SplitLinesUtf8(theirs);
    const std::vector<std::string_view> baseLines = SplitLinesUtf8(base);
    const std::vector<std::string_view> mineLines = SplitLinesUtf8(mine);
    const std::unordered_set<std::string_view> inBase(baseLines.begin(), baseLines.end());
    const std::unordered_set<std::string_view> inTheirs(theirsLines.begin(), theirsLines.end());
    std::unordered_set<std::string_view> taken(mineLines.begin(), mineLines.end());
    std::string merged;
    for (const std::string_view line : mineLines)
        if (!inBase.count(line) || inTheirs.count(line))
            AppendLine(merged, line);
    for (const std::string_view line : theirsLines)
        if (!inBase.count(line) && taken.insert(line).second)
            AppendLine(merged, line);
    return merged;
}

// One version's headings, linked as nodes.
struct Version
{
    explicit Version(const HeadingList& list) : List(list) {}

    const HeadingRecord& Record(int32_t heading) const { return *List[static_cast<size_t>(heading)].Record; }

    Node ParentNode(int32_t heading) const
    {
        const int32_t parent = List[static_cast<size_t>(heading)].Parent;
        return parent < 0 ? Node::Top : NodeOf[static_cast<size_t>(parent)];
    }

    // The version's heading of a node; -1 where it has none.
    int32_t HeadingOf(Node node) const { return HeadingByNode[Index(node)]; }
    // The node's record here; nullptr where the version has none.
    const HeadingRecord* RecordOf(Node node) const
    {
        const int32_t heading = HeadingOf(node);
        return heading < 0 ? nullptr : &Record(heading);
    }
    // The node's parent here; Gone where the version has none.
    Node ParentOf(Node node) const
    {
        const int32_t heading = HeadingOf(node);
        return heading < 0 ? Node::Gone : ParentNode(heading);
    }

    void LinkNodes(size_t nodeCount)
    {
        HeadingByNode.assign(nodeCount, -1);
        for (size_t h = 0; h < NodeOf.size(); ++h)
            HeadingByNode[Index(NodeOf[h])] = static_cast<int32_t>(h);
    }

    void LinkChildren()
    {
        FirstChild.assign(List.size() + 1, -1);
        NextSibling.assign(List.size(), -1);
        for (size_t h = List.size(); h-- > 0;)
        {
            const int32_t parent = List[h].Parent;
            int32_t& first = FirstChild[parent < 0 ? List.size() : static_cast<size_t>(parent)];
            NextSibling[h] = first;
            first = static_cast<int32_t>(h);
        }
    }

    // Calls visit(child) for the children of a heading, of the top for -1.
    template <typename Visit>
    void ForEachChild(int32_t heading, Visit visit) const
    {
        for (int32_t c = FirstChild[heading < 0 ? List.size() : static_cast<size_t>(heading)]; c >= 0;
             c = NextSibling[static_cast<size_t>(c)])
            visit(c);
    }

    const HeadingList& List;
    std::vector<Node> NodeOf;         // by heading
    std::vector<int32_t> HeadingByNode; // by node: its heading here, -1 where it has none
    std::vector<int32_t> FirstChild, NextSibling; // by heading; the top's first child last in FirstChild
};

struct NodeConflict
{
    Node At;
    ConflictKind Kind;
    ConflictSide Mine, Theirs;
};

class Merger
{
public:
    Merger(const HeadingList& base, const HeadingList& mine, const HeadingList& theirs)
        : base(base), mine(mine), theirs(theirs)
    {
    }

    MergedThesaurus Run()
    {
        PairVersions();
        ChooseParents();
        BreakLoops();
        KeepAncestors();
        OrderChildren();
        return Write();
    }

private:
    enum Keep : uint8_t
    {
        Dropped,
        OwnRight, // on both sides, added, or changed by the side that has it
        Ancestor, // deleted on one side, unchanged on the other, but something below it stays
    };

    void PairVersions()
    {
        base.NodeOf.resize(base.List.size());
        for (size_t h = 0; h < base.List.size(); ++h)
            base.NodeOf[h] = NodeAt(h);
        size_t next = base.List.size();

        std::vector<int32_t> paired = PairHeadings(base.List, mine.List);
        mine.NodeOf.resize(mine.List.size());
        // A heading both sides added is one node: THEIRS' added headings
        // pair with MINE's as the versions do, by their Czech label only
        // (both sides naming one heading differently made two). THEIRS'
        // other headings stand where MINE's of their node do, or pair with
        // nothing where MINE deleted it.
        std::vector<int32_t> mineOfBase(base.List.size(), KeptOut);
        std::vector<bool> addedInMine(mine.List.size(), false);
        for (size_t h = 0; h < paired.size(); ++h)
            if (paired[h] >= 0)
            {
                mine.NodeOf[h] = NodeAt(static_cast<size_t>(paired[h]));
                mineOfBase[static_cast<size_t>(paired[h])] = static_cast<int32_t>(h);
            }
            else
            {
                mine.NodeOf[h] = NodeAt(next++);
                addedInMine[h] = true;
            }

        paired = PairHeadings(base.List, theirs.List);
        theirs.NodeOf.assign(theirs.List.size(), Node::Gone);
        std::vector<int32_t> inMineOf(theirs.List.size(), -1);
        for (size_t h = 0; h < paired.size(); ++h)
            if (paired[h] >= 0)
            {
                theirs.NodeOf[h] = NodeAt(static_cast<size_t>(paired[h]));
                inMineOf[h] = mineOfBase[static_cast<size_t>(paired[h])];
            }
        inMineOf = PairHeadingsWith(HeadingListBase(mine.List), theirs.List, std::move(inMineOf), addedInMine,
                                    Renames::Leave);
        for (size_t h = 0; h < paired.size(); ++h)
            if (theirs.NodeOf[h] == Node::Gone)
                theirs.NodeOf[h] = inMineOf[h] >= 0 ? mine.NodeOf[static_cast<size_t>(inMineOf[h])] : NodeAt(next++);

        nodeCount = next;
        for (Version* version : {&base, &mine, &theirs})
        {
            version->LinkNodes(nodeCount);
            version->LinkChildren();
        }
    }

    // The Czech label the merged heading gets: THEIRS' where only THEIRS
    // changed it, else MINE's.
    std::string_view Label(Node node) const
    {
        const HeadingRecord* m = mine.RecordOf(node);
        const HeadingRecord* t = theirs.RecordOf(node);
        const HeadingRecord* b = base.RecordOf(node);
        if (!m)
            return t->CzLabel.View();
        if (t && b && m->CzLabel.View() == b->CzLabel.View())
            return t->CzLabel.View();
        return m->CzLabel.View();
    }

    ConflictPart Place(ConflictPart::Kind what, Node parent) const
    {
        return parent == Node::Top ? ConflictPart{what, {}, true} : ConflictPart{what, std::string(Label(parent)), false};
    }
    ConflictSide Under(Node parent) const { return {Place(ConflictPart::Under, parent)}; }

    void Conflict(Node node, ConflictKind kind, ConflictSide mineSide, ConflictSide theirsSide)
    {
        conflicts.push_back({node, kind, std::move(mineSide), std::move(theirsSide)});
    }

    // What a side that kept a heading did to it.
    ConflictSide Changes(const HeadingRecord& side, const HeadingRecord& was, Node sideParent,
                         Node baseParent) const
    {
        ConflictSide changes;
        if (side.CzLabel.View() != was.CzLabel.View())
            changes.push_back({ConflictPart::CzLabel, std::string(side.CzLabel.View())});
        if (side.EnLabel.View() != was.EnLabel.View())
            changes.push_back({ConflictPart::EnLabel, std::string(side.EnLabel.View())});
        for (const ReferenceList& list : ReferenceLists)
            if ((side.*list.Field).View() != (was.*list.Field).View())
                changes.push_back({list.Changed, {}});
        if (sideParent != baseParent)
            changes.push_back(Place(ConflictPart::Moved, sideParent));
        return changes;
    }

    // Where each heading goes: where both sides agree, where the one that
    // moved it put it, MINE's place when both moved it apart.
    void ChooseParents()
    {
        parent.assign(nodeCount, Node::Gone);
        keep.assign(nodeCount, Dropped);
        for (size_t n = 0; n < nodeCount; ++n)
        {
            const Node node = NodeAt(n);
            const Node pb = base.ParentOf(node), pm = mine.ParentOf(node), pt = theirs.ParentOf(node);
            if (pm == Node::Gone && pt == Node::Gone)
                continue;
            if (pm != Node::Gone && pt != Node::Gone)
            {
                keep[n] = OwnRight;
                parent[n] = pt == pm || pt == pb ? pm : pm == pb ? pt : pm;
                if (pm != pt && pm != pb && pt != pb)
                    Conflict(node, pb == Node::Gone ? ConflictKind::AddedPlaces : ConflictKind::Moved, Under(pm),
                             Under(pt));
                continue;
            }
            const bool inMineOnly = pm != Node::Gone;
            parent[n] = inMineOnly ? pm : pt;
            const HeadingRecord* was = base.RecordOf(node);
            if (!was)
            {
                keep[n] = OwnRight;
                continue;
            }
            const HeadingRecord& side = *(inMineOnly ? mine : theirs).RecordOf(node);
            if (!SameTexts(side, *was) || parent[n] != pb)
            {
                // Never lost: the changes are kept, and the heading with them.
                keep[n] = OwnRight;
                ConflictSide changes = Changes(side, *was, parent[n], pb);
                ConflictSide deleted = Side(ConflictPart::Deleted);
                Conflict(node, ConflictKind::DeletedChanged, inMineOnly ? std::move(changes) : std::move(deleted),
                         inMineOnly ? std::move(deleted) : std::move(changes));
            }
        }
    }

    // Moves on both sides can hang headings below each other (A under B on
    // one, B under A on the other): on such a loop, MINE's places are taken,
    // as few as break it.
    void BreakLoops()
    {
        enum : uint8_t
        {
            Unseen,
            OnPath,
            Done
        };
        std::vector<uint8_t> state(nodeCount, Unseen);
        std::vector<Node> path;
        for (size_t start = 0; start < nodeCount; ++start)
            for (bool again = true; again;)
            {
                again = false;
                path.clear();
                Node n = NodeAt(start);
                while (IsHeading(n) && parent[Index(n)] != Node::Gone && state[Index(n)] == Unseen)
                {
                    state[Index(n)] = OnPath;
                    path.push_back(n);
                    n = parent[Index(n)];
                }
                // One heading of the loop back where MINE has it breaks the
                // loop; the walk runs again from the same heading, for what
                // that place leads to. Only headings of this walk changed,
                // so what earlier walks found stands.
                if (IsHeading(n) && state[Index(n)] == OnPath)
                    for (auto on = std::find(path.begin(), path.end(), n); on != path.end() && !again; ++on)
                    {
                        const Node mineParent = mine.ParentOf(*on);
                        Node& chosen = parent[Index(*on)];
                        if (mineParent == Node::Gone || mineParent == chosen)
                            continue;
                        Conflict(*on, ConflictKind::MoveLoop, Under(mineParent), Under(chosen));
                        chosen = mineParent;
                        again = true;
                    }
                for (const Node p : path)
                    state[Index(p)] = again ? Unseen : Done;
            }
    }

    // What a heading kept below a deleted one did there.
    ConflictSide CauseOf(Node node) const
    {
        const ConflictPart::Kind what = base.HeadingOf(node) < 0                     ? ConflictPart::AddedBelow
                                        : parent[Index(node)] != base.ParentOf(node) ? ConflictPart::MovedBelow
                                                                                     : ConflictPart::ChangedBelow;
        return Side(what, Label(node));
    }

    // A deleted heading stays where something kept hangs below it.
    void KeepAncestors()
    {
        std::vector<Node> cause(nodeCount, Node::Gone);
        for (size_t n = 0; n < nodeCount; ++n)
            if (keep[n] == OwnRight)
                for (Node p = parent[n]; IsHeading(p) && keep[Index(p)] == Dropped; p = parent[Index(p)])
                {
                    keep[Index(p)] = Ancestor;
                    cause[Index(p)] = NodeAt(n);
                }
        // Said once, at the top of each such run.
        for (size_t n = 0; n < nodeCount; ++n)
        {
            const Node node = NodeAt(n);
            if (keep[n] != Ancestor || (IsHeading(parent[n]) && keep[Index(parent[n])] == Ancestor))
                continue;
            const bool mineDeleted = mine.HeadingOf(node) < 0;
            ConflictSide why = CauseOf(cause[n]);
            ConflictSide deleted = Side(ConflictPart::Deleted);
            Conflict(node, ConflictKind::DeletedChangedBelow, mineDeleted ? std::move(deleted) : std::move(why),
                     mineDeleted ? std::move(why) : std::move(deleted));
        }
    }

    // As many as a message shows, at most.
    ConflictSide LabelsOf(const std::vector<int32_t>& nodes) const
    {
        ConflictSide labels;
        size_t bytes = 0;
        for (const int32_t node : nodes)
        {
            labels.push_back({ConflictPart::Heading, std::string(Label(Node{node}))});
            bytes += labels.back().Label.size() + 2;
            if (bytes > MaxMessageCharacters * 4)
                break;
        }
        return labels;
    }

    // Where the children of a parent (the top too) are counted in childStart.
    static size_t ChildSlot(Node parent) { return static_cast<size_t>(static_cast<int32_t>(parent) + 1); }

    void OrderChildren()
    {
        // The kept children of each parent, counted into place; the top's at 0.
        childStart.assign(nodeCount + 2, 0);
        for (size_t n = 0; n < nodeCount; ++n)
            if (keep[n] != Dropped)
                ++childStart[ChildSlot(parent[n]) + 1];
        for (size_t i = 1; i < childStart.size(); ++i)
            childStart[i] += childStart[i - 1];
        children.assign(childStart.back(), Node::Gone);

        // The sibling order merges nodes by their number.
        SiblingOrder siblings(nodeCount);
        std::vector<int32_t> inBase, inMineList, inTheirsList, order;
        for (int32_t number = -1; number < static_cast<int32_t>(nodeCount); ++number)
        {
            const Node p{number};
            const size_t from = childStart[ChildSlot(p)], to = childStart[ChildSlot(p) + 1];
            if (from == to)
                continue;
            auto collect = [&](const Version& version, std::vector<int32_t>& into) {
                into.clear();
                const int32_t heading = p == Node::Top ? -1 : version.HeadingOf(p);
                if (p != Node::Top && heading < 0)
                    return;
                version.ForEachChild(heading, [&](int32_t child) {
                    const Node node = version.NodeOf[static_cast<size_t>(child)];
                    if (keep[Index(node)] != Dropped && parent[Index(node)] == p)
                        into.push_back(static_cast<int32_t>(node));
                });
            };
            collect(base, inBase);
            collect(mine, inMineList);
            collect(theirs, inTheirsList);
            if (!siblings.Merge(inBase, inMineList, inTheirsList, order))
                Conflict(Node{order.front()}, ConflictKind::SiblingOrder, LabelsOf(inMineList), LabelsOf(inTheirsList));
            for (size_t i = 0; i < order.size(); ++i)
                children[from + i] = Node{order[i]};
        }
    }

    // The merged fields of a kept heading.
    HeadingRecord Merged(Node node)
    {
        const HeadingRecord* m = mine.RecordOf(node);
        const HeadingRecord* t = theirs.RecordOf(node);
        const HeadingRecord* b = base.RecordOf(node);
        if (!m || !t)
            return m ? *m : *t;
        if (!b)
        {
            if (!SameTexts(*m, *t))
                Conflict(node, ConflictKind::AddedContent,
                         Side(ConflictPart::Text, FileLine(mine.List[static_cast<size_t>(mine.HeadingOf(node))])),
                         Side(ConflictPart::Text, FileLine(theirs.List[static_cast<size_t>(theirs.HeadingOf(node))])));
            return *m;
        }
        if (SameTexts(*m, *b))
            return *t;
        if (SameTexts(*t, *b) || SameTexts(*m, *t))
            return *m;
        HeadingRecord merged = *m;
        const struct
        {
            RecordText HeadingRecord::*Field;
            ConflictKind What;
        } labels[] = {{&HeadingRecord::CzLabel, ConflictKind::CzLabel}, {&HeadingRecord::EnLabel, ConflictKind::EnLabel}};
        for (const auto& [field, what] : labels)
        {
            const std::string_view was = (b->*field).View(), ours = (m->*field).View(), other = (t->*field).View();
            if (ours == was)
                merged.*field = t->*field;
            else if (other != was && other != ours)
                Conflict(node, what, Side(ConflictPart::Text, ours), Side(ConflictPart::Text, other));
        }
        for (const ReferenceList& list : ReferenceLists)
        {
            const std::string_view was = (b->*list.Field).View(), ours = (m->*list.Field).View(),
                                   other = (t->*list.Field).View();
            if (ours == was)
                merged.*list.Field = t->*list.Field;
            else if (other != was && other != ours)
                merged.*list.Field = RecordText::FromUtf8(MergeLines(was, ours, other));
        }
        return merged;
    }

    MergedThesaurus Write()
    {
        MergedThesaurus out;
        out.Headings.reserve(childStart.back());
        out.FromMine.reserve(childStart.back());
        std::vector<int32_t> indexOf(nodeCount, -1);
        struct Pending
        {
            Node At;
            int32_t Parent, Depth;
        };
        std::vector<Pending> stack;
        auto pushChildren = [&](Node p, int32_t index, int32_t depth) {
            for (size_t i = childStart[ChildSlot(p) + 1]; i-- > childStart[ChildSlot(p)];)
                stack.push_back({children[i], index, depth});
        };
        pushChildren(Node::Top, -1, 1);
        while (!stack.empty())
        {
            const Pending next = stack.back();
            stack.pop_back();
            out.Records.push_back(Merged(next.At));
            const auto index = static_cast<int32_t>(out.Headings.size());
            out.Headings.push_back({&out.Records.back(), next.Parent, next.Depth});
            out.FromMine.push_back(mine.HeadingOf(next.At));
            indexOf[Index(next.At)] = index;
            pushChildren(next.At, index, next.Depth + 1);
        }

        for (NodeConflict& conflict : conflicts)
        {
            // Conflicts name kept headings only, all of which are placed.
            const auto index = static_cast<size_t>(indexOf[Index(conflict.At)]);
            out.Conflicts.push_back({index, std::string(Label(conflict.At)), conflict.Kind, std::move(conflict.Mine),
                                     std::move(conflict.Theirs)});
        }
        std::stable_sort(out.Conflicts.begin(), out.Conflicts.end(),
                         [](const MergeConflict& a, const MergeConflict& b) { return a.Heading < b.Heading; });
        return out;
    }

    Version base, mine, theirs;
    size_t nodeCount = 0;
    std::vector<Node> parent;       // by node: where it goes; Gone where no side has it
    std::vector<Keep> keep;         // by node
    std::vector<size_t> childStart; // by ChildSlot of the parent: where its children begin in children
    std::vector<Node> children;     // the kept nodes, by parent, in merged order
    std::vector<NodeConflict> conflicts;
};

} // namespace

MergedThesaurus MergeThesauri(const HeadingList& base, const HeadingList& mine, const HeadingList& theirs)
{
    return Merger(base, mine, theirs).Run();
}

MergeFileDoubt DoubtAbout(const ThesaurusHeadings& file, const HeadingList& document)
{
    MergeFileDoubt doubt;
    doubt.ForeignLines = file.ForeignLines;
    if (!file.Headings.empty() && !document.empty())
    {
        std::unordered_set<std::string_view> labels;
        labels.reserve(document.size());
        for (const HeadingRef& heading : document)
            labels.insert(heading.Record->CzLabel.View());
        doubt.NothingInCommon = std::none_of(file.Headings.begin(), file.Headings.end(), [&](const HeadingRef& heading) {
            return labels.count(heading.Record->CzLabel.View()) > 0;
        });
    }
    return doubt;
}

namespace
{

// The text with each "%s" replaced by the next of the values.
std::string Filled(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::string text;
    auto value = values.begin();
    for (size_t i = 0; i < format.size(); ++i)
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && value != values.end())
        {
            text.append(*value++);
            ++i;
        }
        else
            text += format[i];
    return text;
}

std::string SideText(const ConflictSide& side, const ConflictWording& wording)
{
    std::string text;
    for (const ConflictPart& part : side)
    {
        if (!text.empty())
            text += wording.Separator;
        const std::string_view label =
            part.Top ? std::string_view(wording.Top) : part.Label.empty() ? std::string_view(wording.NoName) : part.Label;
        if (part.What == ConflictPart::Text)
            text += part.Label;
        else if (part.What == ConflictPart::Heading)
            text.append(label);
        else
            text += Filled(wording.Parts[part.What - ConflictPart::Under], {label});
        if (text.size() > MaxMessageCharacters * 4)
            break;
    }
    return Shortened(text);
}

} // namespace

std::string ConflictText(const MergeConflict& conflict, const ConflictWording& wording)
{
    const std::string_view label = conflict.Label.empty() ? std::string_view(wording.NoName) : conflict.Label;
    return Filled(wording.Line, {label, wording.Kinds[static_cast<size_t>(conflict.Kind)],
                                 SideText(conflict.Mine, wording), SideText(conflict.Theirs, wording)});
}

std::string ConflictLine(std::string_view outName, const MergeConflict& conflict)
{
    static const ConflictWording english;
    std::string line(outName);
    line += ':' + std::to_string(conflict.Heading + 1) + ": conflict: ";
    return line + ConflictText(conflict, english);
}
