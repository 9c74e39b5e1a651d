// The editor's MARC 21 export: the thesaurus as it stands, under the
// identifiers of the registry next to its file.

#include "Harness.h"

#include "core/ConceptRegistry.h"
#include "core/FileNames.h"
#include "core/MarcRecord.h"
#include "core/ThesaurusImport.h"
#include "model/TreeHeadings.h"

#include <wx/msgdlg.h>

#include <cerrno>
#include <cstring>

namespace
{

// Each heading as "depth|Czech|English|Czech See|Czech See Also|English
// See|English See Also", in list order.
std::vector<std::string> Outline(const HeadingList& headings)
{
    std::vector<std::string> lines;
    for (const HeadingRef& heading : headings)
    {
        const HeadingRecord& r = *heading.Record;
        lines.push_back(std::to_string(heading.Depth) + "|" + std::string(r.CzLabel.View()) + "|" +
                        std::string(r.EnLabel.View()) + "|" + std::string(r.CzSee.View()) + "|" +
                        std::string(r.CzAlso.View()) + "|" + std::string(r.EnSee.View()) + "|" +
                        std::string(r.EnAlso.View()));
    }
    return lines;
}

std::vector<std::string> DocumentOutline()
{
    return Outline(CollectHeadings(*CzTree, CzTree->GetRootItem()).List);
}

std::vector<MarcRecord> ReadRecords(const std::string& bytes)
{
    std::vector<MarcRecord> records;
    const MarcReadResult result = ReadMarcRecords(bytes, [&](MarcRecord& record) {
        records.push_back(std::move(record));
        return true;
    });
    EXPECT_TRUE(result.Ok) << result.Error;
    return records;
}

std::string ControlField(const MarcRecord& record, const std::string& tag)
{
    for (const MarcField& field : record.Fields)
        if (field.Tag == tag)
            return field.Data;
    return {};
}

class MarcExportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        thesaurus = LoadFile("t.kzv", "^_Voda^aH2O^cWater^dH2O\n"
                                      "^.^_Řeka^bMoře^cRiver^eSea\n"
                                      "^_Moře^cSea\n"
                                      "^_Hory^cMountains\n");
        registryFile = thesaurus.string() + ".ids";
    }

    // Exports through the menu into the output given.
    void Export(const std::string& output)
    {
        AnswerFileDialogs({ToWx(temp.Path(output))});
        Command(ID_ExportMarc);
    }

    // Identifiers of the registry's entries, active ones by Czech label.
    std::map<std::string, std::string> ActiveIds() const
    {
        ConceptRegistry registry;
        size_t line = 0;
        std::string error;
        EXPECT_TRUE(ReadConceptRegistry(ReadBytes(registryFile), registry, line, error)) << line << ": " << error;
        std::map<std::string, std::string> ids;
        for (size_t e = 0; e < registry.Size(); ++e)
            if (!registry[e].Deprecated)
                ids[std::string(registry[e].CzLabel)] = std::string(registry[e].Id);
        return ids;
    }

    std::filesystem::path thesaurus;
    std::string registryFile;
};

// Unsaved edits included, the records read back to the thesaurus as the
// editor holds it, each under its identifier in the registry; a name
// ending in .xml gives MARCXML, any other ISO 2709.
TEST_F(MarcExportTest, RecordsReadBackToTheThesaurusAsItStands)
{
    Rename("Hory", wxString::FromUTF8("Pohoří"));
    ASSERT_TRUE(CurrentDocument->IsModified());
    const std::vector<std::string> outline = DocumentOutline();
    for (const char* output : {"out.mrc", "out.xml", "out.XML"})
    {
        SCOPED_TRACE(output);
        Export(output);
        ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
        EXPECT_EQ(fileDialogMessages.back(), _("Export MARC 21"));
        EXPECT_EQ(fileDialogStyles.back(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        EXPECT_EQ(fileDialogProposals.back(), ToWx(temp.Path("t.mrc")));
        const std::string bytes = ReadBytes(temp.Path(output));
        MarcSyntax syntax = MarcSyntax::Iso2709;
        ASSERT_TRUE(RecognizeMarc(bytes, syntax));
        EXPECT_EQ(syntax, std::string(output) == "out.mrc" ? MarcSyntax::Iso2709 : MarcSyntax::MarcXml);

        const std::map<std::string, std::string> ids = ActiveIds();
        ASSERT_EQ(ids.size(), 4u);
        const std::vector<MarcRecord> records = ReadRecords(bytes);
        ASSERT_EQ(records.size(), 4u);
        const char* labels[] = {"Voda", "Řeka", "Moře", "Pohoří"};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(ControlField(records[i], "001"), ids.at(labels[i])) << labels[i];

        ImportedThesaurus imported;
        std::string error;
        ASSERT_TRUE(ImportThesaurus(bytes, ImportOptions{}, imported, error)) << error;
        EXPECT_EQ(Outline(imported.Headings), outline);
        EXPECT_TRUE(imported.Losses.empty()) << ImportLossText(imported.Losses.front());
        EXPECT_TRUE(CurrentDocument->IsModified()) << "an export saves nothing";
    }
    EXPECT_EQ(Status(), wxString::Format(_("MARC 21 written to %s: %zu records, %zu of them new, %zu of them "
                                           "deleted; %zu parts of headings left out"),
                                         DisplayFileName(ToWx(temp.Path("out.XML"))), size_t{4}, size_t{0}, size_t{0},
                                         size_t{0}));

    // A heading deleted: its identifier is a deleted record.
    const std::string gone = ActiveIds().at("Moře");
    TreeCommand(ID_DeleteItem, Cz(wxString::FromUTF8("Moře")));
    Export("again.mrc");
    EXPECT_EQ(Status(), wxString::Format(_("MARC 21 written to %s: %zu records, %zu of them new, %zu of them "
                                           "deleted; %zu parts of headings left out"),
                                         DisplayFileName(ToWx(temp.Path("again.mrc"))), size_t{4}, size_t{0},
                                         size_t{1}, size_t{0}));
    const std::vector<MarcRecord> records = ReadRecords(ReadBytes(temp.Path("again.mrc")));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(ControlField(records.back(), "001"), gone);
    EXPECT_EQ(records.back().Leader.substr(5, 1), "d");
    EXPECT_TRUE(log->Errors().empty());
}

// No registry without a file: a thesaurus never saved is refused before
// the file chooser.
TEST_F(MarcExportTest, RefusedBeforeTheFirstSave)
{
    Command(ID_New);
    TreeCommand(ID_NewChild, CzTree->GetRootItem());
    fileDialogMessages.clear();
    wxTEST_DIALOG(Command(ID_ExportMarc), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_TRUE(fileDialogMessages.empty());
}

// An output that cannot be written leaves no file and the registry as it
// was, and says why; so does the thesaurus or its registry as the output.
TEST_F(MarcExportTest, FailedExportLeavesNoFileAndReports)
{
    std::filesystem::create_directory(temp.Path("folder.mrc"));
    // The message, or where the system's reason follows, its start.
    const wxString notWritten = _("Cannot save %s: %s. Nothing was written.");
    const wxString notReplaced = _("Cannot save %s: it is %s, which the export must not replace. Nothing was written.");
    const struct
    {
        const char* Output;
        wxString Message;
        bool Whole;
    } cases[] = {
        {"missing/out.mrc",
         wxString::Format(notWritten, DisplayFileName(ToWx(temp.Path("missing/out.mrc"))),
                          wxString::FromUTF8(std::strerror(ENOENT))),
         true},
        {"folder.mrc", wxString::Format(notWritten.BeforeLast(':'), DisplayFileName(ToWx(temp.Path("folder.mrc")))),
         false},
        {"t.kzv", wxString::Format(notReplaced.BeforeLast('%'), DisplayFileName(ToWx(temp.Path("t.kzv")))), false},
    };
    const std::string text = ReadBytes(thesaurus);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Output);
        log->Clear();
        const wxString status = Status();
        Export(c.Output);
        ASSERT_EQ(log->Errors().size(), 1u);
        if (c.Whole)
            EXPECT_EQ(log->Errors()[0], c.Message);
        else
            EXPECT_TRUE(log->Errors()[0].StartsWith(c.Message)) << log->Errors()[0] << " / " << c.Message;
        EXPECT_FALSE(std::filesystem::exists(registryFile));
        EXPECT_EQ(Status(), status);
    }
    EXPECT_FALSE(std::filesystem::exists(temp.Path("missing")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path("folder.mrc")));
    EXPECT_TRUE(std::filesystem::is_empty(temp.Path("folder.mrc")));
    EXPECT_EQ(ReadBytes(thesaurus), text);
    // Nothing else was left behind in the folder: no temporary file.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Root()))
        ++files;
    EXPECT_EQ(files, 2u);
}

// A part no record can hold is left out of its record, which stays valid,
// and is a loss: the warning names the first headings and counts the rest.
TEST_F(MarcExportTest, PartsLeftOutAreWarnedAbout)
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "^_H" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "^c" + std::string(10000, 'x') + "\n";
    thesaurus = LoadFile("long.kzv", text);
    Export("long.mrc");
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();
    const std::vector<MarcRecord> records = ReadRecords(ReadBytes(temp.Path("long.mrc")));
    EXPECT_EQ(records.size(), 12u);
    ASSERT_EQ(log->Warnings().size(), 1u);
    const wxString warning = log->Warnings()[0];
    EXPECT_TRUE(warning.StartsWith(wxString::Format(
        wxPLURAL("%zu part of the headings cannot be held by a MARC 21 record and is not in %s:",
                 "%zu parts of the headings cannot be held by a MARC 21 record and are not in %s:", 12),
        size_t{12}, DisplayFileName(ToWx(temp.Path("long.mrc"))))))
        << warning;
    for (const char* listed : {"\nH01: the English label: ", "\nH10: the English label: "})
        EXPECT_TRUE(warning.Contains(listed)) << listed << "\n" << warning;
    EXPECT_FALSE(warning.Contains("H11")) << warning;
    EXPECT_TRUE(warning.EndsWith("\n" + wxString::Format(wxPLURAL("and %zu more", "and %zu more", 2), size_t{2})))
        << warning;
    EXPECT_TRUE(Status().EndsWith("; 12 parts of headings left out")) << Status();
}

} // namespace
