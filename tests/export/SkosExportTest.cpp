// The editor's SKOS export and the identifier registry the document keeps up
// to date when it saves.

#include "Harness.h"

#include "core/ConceptRegistry.h"
#include "core/FileNames.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <cstring>
#include <map>

// Answers the text entry dialog with a value, and tells what it offered.
template <>
class wxExpectModal<wxTextEntryDialog> : public wxExpectModalBase<wxTextEntryDialog>
{
public:
    explicit wxExpectModal(const wxString& answer, int id = wxID_OK, wxString* offered = nullptr)
        : answer(answer), id(id), offered(offered)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        if (offered)
            *offered = dialog->GetValue();
        dialog->SetValue(answer);
        return id;
    }

private:
    wxString answer;
    int id;
    wxString* offered;
};

namespace
{

const char* const Base = "http://example.org/t/";

// Answers a message box with OK, and tells what it said.
class MessageShown : public wxExpectModalBase<wxMessageDialog>
{
public:
    explicit MessageShown(wxString& message) : message(message) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        message = dialog->GetMessage();
        return wxID_OK;
    }

private:
    wxString& message;
};

class SkosExportTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        thesaurus = LoadFile("t.kzv", "^_A^cEA\n"
                                      "^.^_A1^cEA1\n"
                                      "^_B^cEB\n"
                                      "^_C^cEC\n");
        registryFile = thesaurus.string() + ".ids";
    }

    // Exports through the menu with the base URI and output file given.
    void Export(const std::string& output, const wxString& baseUri = Base)
    {
        AnswerFileDialogs({ToWx(temp.Path(output))});
        wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxTextEntryDialog>(baseUri));
    }

    ConceptRegistry Registry() const
    {
        ConceptRegistry registry;
        size_t line = 0;
        std::string error;
        EXPECT_TRUE(ReadConceptRegistry(ReadBytes(registryFile), registry, line, error)) << line << ": " << error;
        return registry;
    }

    // An entry of the registry file, holding its texts.
    struct SavedEntry
    {
        std::string Id;
        bool Deprecated = false;
        std::string Parent;
        std::string EnLabel;
    };

    // The registry's entries by Czech label.
    std::map<std::string, SavedEntry> Entries() const
    {
        const ConceptRegistry registry = Registry();
        std::map<std::string, SavedEntry> entries;
        for (size_t e = 0; e < registry.Size(); ++e)
        {
            const ConceptEntry entry = registry[e];
            entries[std::string(entry.CzLabel)] = {std::string(entry.Id), entry.Deprecated, std::string(entry.Parent),
                                                   std::string(entry.EnLabel)};
        }
        return entries;
    }

    std::filesystem::path thesaurus;
    std::string registryFile;
};

TEST_F(SkosExportTest, WritesTheConceptsAndTheRegistry)
{
    Export("out.nt");
    const std::string triples = ReadBytes(temp.Path("out.nt"));
    const auto ids = Entries();
    ASSERT_EQ(ids.size(), 4u);
    const std::string a = std::string("<") + Base + ids.at("A").Id + ">";
    const std::string a1 = std::string("<") + Base + ids.at("A1").Id + ">";
    EXPECT_NE(triples.find(a + " <http://www.w3.org/2004/02/skos/core#prefLabel> \"A\"@cs .\n"), std::string::npos)
        << triples;
    EXPECT_NE(triples.find(a1 + " <http://www.w3.org/2004/02/skos/core#broader> " + a + " .\n"), std::string::npos);
    EXPECT_NE(triples.find("<http://purl.org/dc/terms/title> \"t.kzv\""), std::string::npos);
    EXPECT_EQ(Registry().BaseUri, Base);
    EXPECT_EQ(Status(), wxString::Format(_("SKOS written to %s: %zu concepts, %zu of them new, %zu deprecated; %zu "
                                           "See Also lines not exported"),
                                         DisplayFileName(ToWx(temp.Path("out.nt"))), size_t{4}, size_t{4}, size_t{0}, size_t{0}));
    // Turtle unless the name ends in .nt; the file dialog proposes it next
    // to the thesaurus.
    Export("out.ttl");
    EXPECT_NE(ReadBytes(temp.Path("out.ttl")).find("@prefix skos:"), std::string::npos);
    EXPECT_EQ(fileDialogStyles.back(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(fileDialogProposals.back(), ToWx(temp.Path("t.ttl")));
    EXPECT_TRUE(log->Errors().empty());
}

// Renamed in both languages and moved in the editor, a heading keeps its
// identifier although neither label nor place could tell the registry;
// a deleted heading's identifier stays, deprecated, and comes back with
// an undo.
TEST_F(SkosExportTest, IdentifiersSurviveWhatTheEditorDoes)
{
    Export("out.nt");
    const auto before = Entries();

    Rename("A1", "Alfa 1");
    RenameEnglish("Alfa 1", "Alpha 1");
    ASSERT_EQ(Rec("Alfa 1")->EnLabel, "Alpha 1");
    Drag(Cz("Alfa 1"), Cz("B")); // now a top-level heading after B
    TreeCommand(ID_NewSibling, Cz("B")); // a new, unnamed top-level heading: the place alone pairs nothing
    TreeCommand(ID_DeleteItem, Cz("C")); // a heading without children goes unasked
    Command(ID_Save);
    ASSERT_TRUE(log->Errors().empty()) << log->Errors().front();

    auto after = Entries();
    ASSERT_EQ(after.size(), 5u) << ReadBytes(registryFile);
    EXPECT_EQ(after.at("Alfa 1").Id, before.at("A1").Id);
    EXPECT_EQ(after.at("Alfa 1").EnLabel, "Alpha 1");
    EXPECT_EQ(after.at("Alfa 1").Parent, "");
    EXPECT_FALSE(after.at("Alfa 1").Deprecated);
    EXPECT_EQ(after.at("C").Id, before.at("C").Id);
    EXPECT_TRUE(after.at("C").Deprecated);
    const SavedEntry& added = after.at("");
    for (const auto& [label, entry] : before)
        EXPECT_NE(added.Id, entry.Id) << label;

    // The deletion taken back and saved: the same identifier, in use again.
    Command(ID_Undo);
    ASSERT_TRUE(Cz("C").IsOk());
    Command(ID_Save);
    after = Entries();
    EXPECT_EQ(after.at("C").Id, before.at("C").Id);
    EXPECT_FALSE(after.at("C").Deprecated);

    // Exported again, nothing is new and nothing deprecated.
    Export("again.nt");
    EXPECT_TRUE(Status().Contains("0 of them new, 0 deprecated")) << Status();
    const std::string triples = ReadBytes(temp.Path("again.nt"));
    EXPECT_EQ(triples.find("deprecated"), std::string::npos) << triples;
    EXPECT_NE(triples.find(std::string("<") + Base + before.at("A1").Id +
                           "> <http://www.w3.org/2004/02/skos/core#prefLabel> \"Alfa 1\"@cs"),
              std::string::npos);
}

// A heading deleted and another made with its label in the same session:
// the new one is another concept, and the deleted one's URI is deprecated.
TEST_F(SkosExportTest, ANewHeadingDoesNotTakeTheIdentifierOfADeletedNamesake)
{
    Export("out.nt");
    const auto before = Entries();
    TreeCommand(ID_DeleteItem, Cz("C"));
    ASSERT_FALSE(Cz("C").IsOk());
    TreeCommand(ID_NewSibling, Cz("B"));
    Rename("", "C");
    ASSERT_TRUE(Cz("C").IsOk());

    Export("again.nt");
    EXPECT_TRUE(Status().Contains("1 of them new, 1 deprecated")) << Status();
    const ConceptRegistry registry = Registry();
    size_t active = 0, deprecated = 0;
    for (size_t e = 0; e < registry.Size(); ++e)
        if (registry[e].CzLabel == "C")
        {
            const bool old = registry[e].Id == before.at("C").Id;
            EXPECT_EQ(registry[e].Deprecated, old) << registry[e].Id;
            ++(registry[e].Deprecated ? deprecated : active);
        }
    EXPECT_EQ(active, 1u);
    EXPECT_EQ(deprecated, 1u);
    EXPECT_TRUE(log->Errors().empty());
}

// Loaded from a file changed outside the editor, namesakes keep their own
// identifiers: the X that stayed under P is P's X, the one moved to the
// top Q's, as the registry pairs them for kzvtool.
TEST_F(SkosExportTest, LoadPairsNamesakesUnderTheSameParentFirst)
{
    thesaurus = LoadFile("n.kzv", "^_P^cEP\n^.^_X^cEX\n^_Q^cEQ\n^.^_X^cEX\n");
    registryFile = thesaurus.string() + ".ids";
    Export("n.nt");
    ConceptRegistry first = Registry();
    ASSERT_EQ(first.Size(), 4u);
    const std::string underP(first[1].Id), underQ(first[3].Id);

    thesaurus = LoadFile("n.kzv", "^_X^cEX\n^_Q^cEQ\n^_P^cEP\n^.^_X^cEX\n");
    Export("n2.nt");
    EXPECT_TRUE(Status().Contains("0 of them new, 0 deprecated")) << Status();
    const ConceptRegistry after = Registry();
    ASSERT_EQ(after.Size(), 4u);
    EXPECT_EQ(after[0].Id, underQ) << "the X moved to the top";
    EXPECT_EQ(after[0].Parent, "");
    EXPECT_EQ(after[3].Id, underP) << "the X that stayed under P";
}

TEST_F(SkosExportTest, SaveAsTakesTheRegistryAlong)
{
    Export("out.nt");
    const ConceptRegistry first = Registry();
    Rename("B", "Beta");
    RenameEnglish("Beta", "Bee");
    ASSERT_EQ(Rec("Beta")->EnLabel, "Bee");
    AnswerFileDialogs({ToWx(temp.Path("copy.kzv"))});
    Command(ID_SaveAs);
    ASSERT_TRUE(std::filesystem::exists(temp.Path("copy.kzv")));
    registryFile = temp.Path("copy.kzv.ids").string();
    const ConceptRegistry copy = Registry();
    EXPECT_EQ(copy.BaseUri, first.BaseUri);
    ASSERT_EQ(copy.Size(), first.Size());
    for (size_t i = 0; i < copy.Size(); ++i)
        EXPECT_EQ(copy[i].Id, first[i].Id);
    EXPECT_EQ(Entries().at("Beta").Id, first[2].Id);
}

TEST_F(SkosExportTest, NothingIsWrittenWithoutABaseUriOrARegistryToTrust)
{
    // Cancelled at the base URI.
    wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxTextEntryDialog>(Base, wxID_CANCEL));
    EXPECT_FALSE(std::filesystem::exists(registryFile));
    EXPECT_TRUE(fileDialogMessages.empty());

    // A base URI that cannot be one is asked again, offering what was typed.
    wxString offered;
    AnswerFileDialogs({ToWx(temp.Path("out.ttl"))});
    wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxTextEntryDialog>("example.org/t"),
                  wxExpectModal<wxMessageDialog>(wxOK),
                  wxExpectModal<wxTextEntryDialog>("http://exa mple.org/", wxID_OK, &offered),
                  wxExpectModal<wxMessageDialog>(wxOK), wxExpectModal<wxTextEntryDialog>(Base));
    EXPECT_EQ(offered, "example.org/t");
    EXPECT_TRUE(std::filesystem::exists(temp.Path("out.ttl")));

    // The next export offers the base URI the registry remembers.
    AnswerFileDialogs({ToWx(temp.Path("out.ttl"))});
    wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxTextEntryDialog>(Base, wxID_OK, &offered));
    EXPECT_EQ(offered, Base);

    // A registry that is no registry is neither used nor overwritten, and a
    // save reports it but stands.
    const auto garbage = temp.Write("t.kzv.ids", "not a registry\n");
    std::filesystem::remove(temp.Path("out.ttl"));
    Command(ID_ExportSkos);
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_TRUE(log->Errors()[0].Contains("t.kzv.ids:1")) << log->Errors()[0];
    EXPECT_FALSE(std::filesystem::exists(temp.Path("out.ttl")));
    Rename("B", "Beta");
    Command(ID_Save);
    EXPECT_NE(ReadBytes(thesaurus).find("Beta"), std::string::npos);
    EXPECT_EQ(ReadBytes(garbage), "not a registry\n");
    EXPECT_FALSE(CurrentDocument->IsModified());
    ASSERT_EQ(log->Errors().size(), 2u);
    EXPECT_TRUE(log->Errors()[1].StartsWith(_("The identifier registry was not brought up to date: %s").BeforeFirst('%')));

    // An untitled thesaurus has nowhere to keep identifiers.
    Command(ID_New);
    wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxMessageDialog>(wxOK));
    EXPECT_EQ(fileDialogMessages.size(), 2u);
}

// The base URI typed into the real dialog and confirmed with Enter.
TEST_F(SkosExportTest, BaseUriTypedAndEntered)
{
    const wxString typed = "http://example.org/typed/";
    DialogWatch watch([&](wxDialog* dialog) {
        auto* field = dynamic_cast<wxTextEntryDialog*>(dialog);
        ASSERT_NE(field, nullptr);
        wxWindow* text = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (dynamic_cast<wxTextCtrl*>(child))
                text = child;
        ASSERT_NE(text, nullptr);
        text->SetFocus();
        WaitFor([text] { return wxWindow::FindFocus() == text; });
        wxUIActionSimulator sim;
        sim.MouseMove(text->GetScreenRect().GetLeft() + 8, text->GetScreenRect().GetTop() + 8);
        Pump(30);
        sim.Text(typed.utf8_string().c_str());
        WaitFor([&] { return field->GetValue() == typed; });
        sim.Char(WXK_RETURN);
    });
    AnswerFileDialogs({ToWx(temp.Path("typed.ttl"))});
    Command(ID_ExportSkos);
    EXPECT_TRUE(watch.Closed);
    EXPECT_EQ(Registry().BaseUri, typed.utf8_string());
    EXPECT_NE(ReadBytes(temp.Path("typed.ttl")).find("<http://example.org/typed/>"), std::string::npos);
}

// A base URI that would glue the identifiers onto its last word, or that
// has no host, is asked again, the message saying why.
TEST_F(SkosExportTest, BaseUriRefusedWithTheReason)
{
    wxString glued, hostless;
    AnswerFileDialogs({ToWx(temp.Path("out.ttl"))});
    wxTEST_DIALOG(Command(ID_ExportSkos), wxExpectModal<wxTextEntryDialog>("http://example.org/kzv"),
                  MessageShown(glued), wxExpectModal<wxTextEntryDialog>("http://"), MessageShown(hostless),
                  wxExpectModal<wxTextEntryDialog>(Base));
    EXPECT_TRUE(glued.Contains(_("it does not end in / or #, which keeps each heading's identifier apart from it")))
        << glued;
    EXPECT_TRUE(hostless.Contains(_("it has no host: the scheme is followed by // and a host, as in "
                                    "http://example.org/")))
        << hostless;
    EXPECT_EQ(Registry().BaseUri, Base);
}

// An export that fails leaves the registry as it was: a new base URI is
// not remembered, no identifier is given, and what the status says holds.
TEST_F(SkosExportTest, FailedExportLeavesTheRegistry)
{
    Export("out.ttl");
    const std::string registry = ReadBytes(registryFile);
    TreeCommand(ID_NewSibling, Cz("C"));
    Export("missing/out.ttl", "http://example.org/new/");
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_EQ(log->Errors()[0], wxString::Format(_("Cannot save %s: %s. Nothing was written."),
                                                 DisplayFileName(ToWx(temp.Path("missing/out.ttl"))),
                                                 wxString::FromUTF8(std::strerror(ENOENT))));
    EXPECT_EQ(ReadBytes(registryFile), registry);

    // The thesaurus and its registry are no output, whatever name leads there.
    std::filesystem::create_symlink(thesaurus, temp.Path("link.ttl"));
    const std::string text = ReadBytes(thesaurus);
    for (const char* output : {"t.kzv", "t.kzv.ids", "link.ttl"})
    {
        Export(output, "http://example.org/new/");
        EXPECT_EQ(ReadBytes(thesaurus), text) << output;
        EXPECT_EQ(ReadBytes(registryFile), registry) << output;
        EXPECT_TRUE(log->Errors().back().StartsWith(_("Cannot save %s: it is %s, which the export must not "
                                                      "replace. Nothing was written.")
                                                        .BeforeFirst('%')))
            << log->Errors().back();
    }
    EXPECT_EQ(log->Errors().size(), 4u);
}

} // namespace
