/*
 * Compiles a one-entry Esperanto catalog with msgfmt into the build tree's locale folder, then
 * looks texts up through a fresh wxTranslations.
 */
#include "app/App.h"

#include "BuildPaths.h"

#include <gtest/gtest.h>
#include <wx/translation.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// A catalog dropped into the build tree's locale folder is found and used.
TEST(Catalog, DroppedIntoTheBuildTreeIsUsed)
{
    const fs::path folder = fs::path(KZV_BUILD_LOCALE_DIR) / "eo" / "LC_MESSAGES";
    fs::create_directories(folder);
    const fs::path po = fs::temp_directory_path() / "kzv-test-eo.po";
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before msgfmt reads it.
    std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "msgid \"&File\"\nmsgstr \"&Dosiero\"\n";
    const std::string compile = "msgfmt -o '" + (folder / "kzv.mo").string() + "' '" + po.string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0);

    AddCatalogLookupPaths();
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ESPERANTO);
    EXPECT_TRUE(translations->AddCatalog("kzv"));
    EXPECT_EQ(wxGetTranslation("&File"), "&Dosiero");
    EXPECT_EQ(wxGetTranslation("&Command"), "&Command"); // no entry: the English text

    // Set owns the object made above and deletes it here, so Esperanto does not reach later tests.
    wxTranslations::Set(nullptr);
    fs::remove_all(folder.parent_path());
    fs::remove(po);
}
