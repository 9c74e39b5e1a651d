#pragma once

class wxWindow;

// Publishes the thesaurus as MARC 21 authority records under the
// identifiers of the registry next to its file: MARCXML for an output whose
// name ends in ".xml", ISO 2709 for any other.
void ExportMarc(wxWindow* parent);
