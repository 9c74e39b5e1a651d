#pragma once

// A thesaurus imported from bytes, and what the window-free tests look at in it.

#include "core/HeadingWriter.h"
#include "core/ThesaurusImport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

inline ImportedThesaurus Import(const std::string& bytes, ImportOptions options = {})
{
    ImportedThesaurus imported;
    std::string error;
    EXPECT_TRUE(ImportThesaurus(bytes, options, imported, error)) << error;
    return imported;
}

// The thesaurus file the import writes.
inline std::string FileText(const ImportedThesaurus& imported)
{
    std::string text;
    WriteThesaurusText(imported.Headings, FileTextFormat(), text);
    return text;
}

// The report lines of the losses, by kind.
inline std::map<ImportLossKind, std::vector<std::string>> LossesByKind(const ImportedThesaurus& imported)
{
    std::map<ImportLossKind, std::vector<std::string>> losses;
    for (const ImportLoss& loss : imported.Losses)
        losses[loss.Kind].push_back(ImportLossText(loss));
    return losses;
}
