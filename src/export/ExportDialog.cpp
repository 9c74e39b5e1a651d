/*
 * Builds the export dialog and runs it for the callers that need a field selection.
 * AskExportParameters sets the defaults, the validators show them in the controls when the dialog
 * opens, and OK writes the controls back through the same pointers. The result is judged only
 * after that.
 */
#include "export/ExportDialog.h"

#include "core/ExportLines.h"
#include "core/FieldSelection.h"
#include "model/Ids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

ExportDialog::ExportDialog(FieldSelection& selection, bool depthEnabled, wxString& depthText, wxWindow* parent,
                           const wxString& title)
    : wxDialog(parent, ID_ExportDialog, title, wxDefaultPosition, wxSize(230, 200),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Creation order is the keyboard order: across, then down.
    const struct
    {
        // The left column, at x 20, holds the Czech texts and the right one, at x 120, the
        // English.
        int Id;
        wxString Label;
        wxPoint Position;
        bool* Flag;
    } boxes[] = {
        {ID_ExportCzLabel, _("Name"), {20, 10}, &selection.CzLabel},
        {ID_ExportEnLabel, _("Name"), {120, 10}, &selection.EnLabel},
        {ID_ExportCzSee, _("See"), {20, 40}, &selection.CzSee},
        {ID_ExportEnSee, _("See"), {120, 40}, &selection.EnSee},
        {ID_ExportCzAlso, _("See Also"), {20, 70}, &selection.CzAlso},
        {ID_ExportEnAlso, _("See Also"), {120, 70}, &selection.EnAlso},
    };
    // The dialog owns its controls and deletes them. Each validator keeps the pointer to its flag,
    // so the selection must outlive the dialog.
    for (const auto& box : boxes)
        new wxCheckBox(this, box.Id, box.Label, box.Position, wxDefaultSize, 0,
                       wxGenericValidator(box.Flag));

    auto* depthLabel = new wxStaticText(this, wxID_ANY, _("Depth"), wxPoint(20, 100));
    auto* depthField = new wxTextCtrl(this, ID_ExportDepth, wxEmptyString, wxPoint(120, 100), wxSize(70, -1), 0,
                                      wxTextValidator(wxFILTER_NUMERIC, &depthText));
    depthLabel->Enable(depthEnabled);
    depthField->Enable(depthEnabled);

    // The default button, so that Enter in the depth field confirms.
    auto* okButton = new wxButton(this, wxID_OK, _("OK"), wxPoint(20, 130), wxSize(90, -1));
    okButton->SetDefault();
    new wxButton(this, wxID_CANCEL, _("Cancel"), wxPoint(120, 130), wxSize(90, -1));
}

bool AskExportParameters(wxWindow* parent, bool depthEnabled, FieldSelection& selection)
{
    // What the caller's selection held before is replaced even if the user then cancels.
    selection = FieldSelection();
    selection.CzLabel = true;
    wxString depthText = depthEnabled ? "0" : "";
    ExportDialog dialog(selection, depthEnabled, depthText, parent, _("Export Parameters"));
    // The flags hold the user's ticks only once ShowModal has returned, so AnyField is asked
    // second.
    if (dialog.ShowModal() != wxID_OK || !selection.AnyField())
        return false;
    // When depth is not asked, Depth keeps the value a new FieldSelection has.
    if (depthEnabled)
        selection.Depth = ReadDepthText(depthText.utf8_string());
    return true;
}
