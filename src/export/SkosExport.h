#pragma once

class wxWindow;

// Publishes the thesaurus as SKOS: asks for the base URI (the registry next
// to the file remembers it) and the output file, brings the identifier
// registry up to date and writes the RDF, Turtle or, for a name ending in
// ".nt", N-Triples.
void ExportSkos(wxWindow* parent);
