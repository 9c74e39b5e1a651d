/*
 * Completes and deletes the "also" links between headings, which are kept as lines of label text
 * in a Czech and an English list per record. A link can therefore stand in up to four places: both
 * lists of the heading and both lists of the one it names. The menu handlers start from the Czech
 * list of ContextItem, gather their changes in one TextEdits, and mark the document modified only
 * if its Finish reports a change.
 */
#include "trees/CrossReferences.h"

#include "trees/CzTreeClass.h"

#include "core/ReferenceLineSet.h"
#include "core/ReferenceList.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/LabelLookup.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"

#include <unordered_set>

namespace
{

RecordText& AlsoList(ItemData& record, bool czech)
{
    return czech ? record.CzAlso : record.EnAlso;
}

const RecordText& Label(const ItemData& record, bool czech)
{
    return czech ? record.CzLabel : record.EnLabel;
}

} // namespace

// Removes each line equal to text from the item's list, and the item's own label from the list of
// the heading that line names. The Czech call then repeats this once for the English label. If
// "pes"/"dog" and "vlk"/"wolf" name each other in both languages, deleting "vlk" from "pes" counts
// 2 Czech and 2 English lines, so 4. A null edits skips the recording.
int DeleteAlso(CzTreeBase* tree, const wxTreeItemId& item, const wxString& text, bool czech, TextEdits* edits)
{
    ItemData* a = tree->Record(item);
    if (!a)
        return 0;
    // Touch comes before each write to a record, so that edits meets the text while it is still
    // unchanged.
    if (edits)
        edits->Touch(*a);
    const RecordText label = Label(*a, czech);
    const std::vector<wxString> lines = SplitReferenceLines(AlsoList(*a, czech));
    AlsoList(*a, czech).clear();

    int count = 0;
    wxTreeItemId named;
    for (const wxString& line : lines)
    {
        if (line != text)
        {
            AppendLine(AlsoList(*a, czech), line);
            continue;
        }
        ++count;
        // A line that names no heading is still dropped and counted; there is just no answer to
        // remove.
        const wxTreeItemId b = LinkToCzId(tree, line, czech);
        if (!b.IsOk())
            continue;
        named = b;
        if (edits)
            edits->Touch(*tree->Record(b));
        RecordText& answers = AlsoList(*tree->Record(b), czech);
        std::string kept;
        for (std::string_view answer : SplitLinesUtf8(answers.View()))
        {
            if (answer == label.View())
                ++count;
            else
                AppendLine(kept, answer);
        }
        // Assigned only after the loop, which is still reading the old text.
        answers = RecordText::FromUtf8(kept);
    }
    // The English label is known only through the heading found, so English lists stay as they are
    // if no Czech line led to one. Passing false ends the recursion after this one call.
    if (czech && named.IsOk())
        count += DeleteAlso(tree, item, tree->Record(named)->EnLabel, false, edits);
    return count;
}

void CzTreeClass::OnCompleteAlso(wxCommandEvent& /*event*/)
{
    ItemData* a = Record(ContextItem);
    if (!a)
        return;
    wxBusyCursor busy;
    TextEdits edits(StepName(_("Complete \"also\" of '%s'"), *a), a->Handle);
    int parallel = 0;
    int reciprocal = 0;
    auto lookup = [&](const wxString& line, bool czech) { return LinkToCzId(this, line, czech); };

    // One set of A's English lines for the whole pass, so that a long list
    // is not split again for every Czech line.
    ReferenceLineSet enAlso(a->EnAlso.View());
    // This pass has to come first: the English lines it adds are answered by the next one. If
    // "pes"/"dog" lists only "vlk" and "vlk"/"wolf" lists nothing, "wolf" is added here (1
    // parallel), then "vlk" receives "pes" and "dog" (2 reciprocal).
    for (const wxString& line : SplitReferenceLines(a->CzAlso))
    {
        const ItemData* b = Record(lookup(line, true));
        if (b && !enAlso.Contains(b->EnLabel.View()))
        {
            enAlso.Append(b->EnLabel.View());
            ++parallel;
        }
    }
    if (parallel > 0)
    {
        edits.Touch(*a);
        a->EnAlso = RecordText::FromUtf8(enAlso.Text());
    }
    for (const bool czech : {true, false})
    {
        // Label and set are made anew for each language, since a heading answered in Czech may
        // still lack the English answer.
        const RecordText label = Label(*a, czech);
        // Once answered, a heading stays answered: each one is looked at
        // once, however many of A's lines name it.
        std::unordered_set<const ItemData*> answered;
        for (const wxString& line : SplitReferenceLines(AlsoList(*a, czech)))
        {
            ItemData* b = Record(lookup(line, czech));
            if (!b || !answered.insert(b).second)
                continue;
            if (!ListContains(AlsoList(*b, czech), label))
            {
                edits.Touch(*b);
                AppendLine(AlsoList(*b, czech), label);
                ++reciprocal;
            }
        }
    }

    // Added links are edits like any other: without this, closing the
    // window would drop them without asking. Lines that change no text
    // are none.
    if (edits.Finish())
        CurrentDocument->SetModified(true);
    SynchronizeTrees(ContextItem);
    wxLogStatus(MainWindow, _("%d parallelized, %d reciprocated."), parallel, reciprocal);
}

void CzTreeClass::OnDeleteAlsoAll(wxCommandEvent& /*event*/)
{
    ItemData* a = Record(ContextItem);
    if (!a)
        return;
    wxBusyCursor busy;
    TextEdits edits(StepName(_("Delete \"also\" of '%s'"), *a), a->Handle);
    int count = 0;
    // The lines are split off before the first deletion, so the loop does not depend on the
    // shrinking list. A line that occurs twice is removed and counted whole by the first call; the
    // second finds nothing.
    for (const wxString& line : SplitReferenceLines(a->CzAlso))
        count += DeleteAlso(this, ContextItem, line, true, &edits);
    FinishDeleteAlso(count, edits.Finish());
}

void CzTreeClass::OnDeleteAlsoLink(wxCommandEvent& event)
{
    ItemData* a = Record(ContextItem);
    if (!a)
        return;
    wxBusyCursor busy;
    const size_t index = static_cast<size_t>(event.GetId() - ID_DeleteAlsoLinkBase);
    const std::vector<wxString> lines = SplitReferenceLines(a->CzAlso);
    TextEdits edits(StepName(_("Delete \"also\" of '%s'"), *a), a->Handle);
    int count = 0;
    // Positions count from 1, so 3 picks lines[2]. An id below the base wraps to a huge index and
    // fails the upper test.
    if (index >= 1 && index <= lines.size())
        count = DeleteAlso(this, ContextItem, lines[index - 1], true, &edits);
    FinishDeleteAlso(count, edits.Finish());
}

void CzTreeClass::FinishDeleteAlso(int count, bool changed)
{
    if (changed)
    {
        CurrentDocument->SetModified(true);
        SynchronizeTrees(ContextItem);
    }
    wxLogStatus(MainWindow, "%d deleted.", count);
}
