// The one path that publishes SKOS and keeps the identifier registry: what
// it accepts, what it refuses, and that two publications of one registry
// never give one identifier to two headings.

#include "TempDir.h"
#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "core/ThesaurusPublishing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{

TEST(SkosPublishing, BaseUriMustBeAbsoluteWithAHostOrAUrnAndEndApart)
{
    for (const char* uri : {"http://example.org/thesaurus/", "https://example.org/t#", "http://example.org/",
                            "HTTP://Example.ORG:8080/t/", "http://user@example.org/t/", "http://[::1]:80/t/",
                            "http://example.org/t?v=1/", "http://example.org/t%C3%A9/",
                            "http://example.org/v\xC4\x9B" "ci/", // an IRI: Unicode as it is
                            "urn:example:kzv/", "urn:x-kzv:thesaurus#", "tag://example.org,2026/t/"})
    {
        wxString why;
        EXPECT_TRUE(CheckBaseUri(uri, why)) << uri << ": " << why;
    }
    // Each refused with the reason that shows what to change.
    const std::pair<const char*, const char*> refused[] = {
        {"", "it is empty"},
        {"http:", "it has no host"},
        {"http://", "it has no host"},
        {"http:///t/", "it has no host"},
        {"http://:80/t/", "it has no host"},
        {"x:", "it has no host"},
        {"mailto:a@example.org/", "it has no host"},
        {"urn:isbn:", "a URN needs a namespace and a name"},
        {"urn:", "a URN needs a namespace and a name"},
        {"urn:x:t/", "a URN needs a namespace and a name"},
        {"urn:example:/", "a URN needs a namespace and a name"},
        {"http://example.org/kzv", "it does not end in / or #"},
        {"http://example.org", "it does not end in / or #"},
        {"urn:example:kzv", "it does not end in / or #"},
        {"example.org/t/", "it does not start with a scheme"},
        {"thesaurus/", "it does not start with a scheme"},
        {":x/", "it does not start with a scheme"},
        {"1http://x/", "it does not start with a scheme"},
        {"http://exa mple.org/", "it holds a space"},
        {"http://x/>", "it holds a character no URI may hold (>)"},
        {"http://x/\t/", "it holds a character no URI may hold (U+0009)"},
        {"http://x/a%zz/", "a percent sign in it is not followed by two hexadecimal digits"},
        {"http://x/a%4/", "a percent sign in it is not followed by two hexadecimal digits"},
        {"http://x:8o/t/", "its port is not a number"},
        {"http://[::1/t/", "its host has a [ without a ]"},
        {"http://x/t#a#", "it holds # more than once"},
        {"http://x/\xC3/", "it is not valid UTF-8"},
    };
    for (const auto& [uri, reason] : refused)
    {
        wxString why;
        EXPECT_FALSE(CheckBaseUri(uri, why)) << uri;
        EXPECT_TRUE(why.StartsWith(reason)) << uri << ": " << why;
    }
}

TEST(SkosPublishing, LanguageTagsHaveTheShapeOfBcp47)
{
    for (const char* tag : {"cs", "en", "EN-gb", "sr-Latn-RS", "de-CH-1996", "zh-yue-HK", "es-419", "x-local",
                            "en-a-bbb-x-ccc", "ast"})
        EXPECT_TRUE(IsLanguageTag(tag)) << tag;
    for (const char* tag : {"", "-cs", "cs-", "c", "cs--CZ", "toolonglang", "en-GB-", "1cs", "cs_CZ", "en-x",
                            "x-", "cs CZ", "čs"})
        EXPECT_FALSE(IsLanguageTag(tag)) << tag;
}

class SkosPublishingTest : public ::testing::Test
{
protected:
    // A thesaurus read from its text.
    static ThesaurusHeadings Headings(const std::string& text)
    {
        ThesaurusHeadings parsed;
        ParseHeadings(std::string_view(text), parsed);
        return parsed;
    }

    Publication PublicationTo(const std::string& output = "out.ttl") const
    {
        Publication publication;
        publication.ThesaurusFile = ToWx(thesaurus);
        publication.RegistryFile = ToWx(registry);
        publication.BaseUri = "http://example.org/t/";
        if (!output.empty())
            publication.Output = ToWx(temp.Path(output));
        return publication;
    }

    static wxString ToWx(const std::filesystem::path& path) { return FileNameFromBytes(path.native()); }

    TempDir temp;
    const std::filesystem::path thesaurus = temp.Write("t.kzv", "^_A\r\n");
    const std::filesystem::path registry = temp.Path("t.kzv.ids");
};

// The output never replaces the thesaurus or its registry, whatever name
// leads to them: nothing is written then.
TEST_F(SkosPublishingTest, OutputIsNeverTheThesaurusOrItsRegistry)
{
    const ThesaurusHeadings file = Headings("^_A\r\n^_B\r\n");
    ASSERT_TRUE(PublishThesaurus(file.Headings, PublicationTo()));
    const std::string registryBefore = ReadBytes(registry);
    std::filesystem::create_directory(temp.Path("sub"));
    std::filesystem::create_symlink(thesaurus, temp.Path("link.ttl"));
    std::filesystem::create_symlink("t.kzv.ids", temp.Path("registry-link.nt"));
    std::filesystem::create_hard_link(thesaurus, temp.Path("hard.ttl"));
    for (const std::string& output : {std::string("t.kzv"), std::string("t.kzv.ids"), std::string("sub/../t.kzv"),
                                      std::string("./t.kzv.ids"), std::string("link.ttl"),
                                      std::string("registry-link.nt"), std::string("hard.ttl")})
    {
        const Published published = PublishThesaurus(file.Headings, PublicationTo(output));
        EXPECT_EQ(published.Failure, PublishingFailure::OutputIsInput) << output;
        EXPECT_EQ(ReadBytes(thesaurus), "^_A\r\n") << output;
        EXPECT_EQ(ReadBytes(registry), registryBefore) << output;
    }
    // A registry not made yet, which a link already names.
    std::filesystem::remove(registry);
    const Published dangling = PublishThesaurus(file.Headings, PublicationTo("registry-link.nt"));
    EXPECT_EQ(dangling.Failure, PublishingFailure::OutputIsInput);
    EXPECT_FALSE(std::filesystem::exists(registry));
}

// Whichever of the two cannot be written, neither is: a new base URI is not
// remembered by a registry whose SKOS was never written, and SKOS whose
// identifiers the registry could not keep is not left as the output.
TEST_F(SkosPublishingTest, TheRegistryIsWrittenOnlyWithTheWholeExport)
{
    const ThesaurusHeadings before = Headings("^_A\r\n");
    ASSERT_TRUE(PublishThesaurus(before.Headings, PublicationTo()));
    const std::string registryBefore = ReadBytes(registry);
    const std::string outputBefore = ReadBytes(temp.Path("out.ttl"));

    const ThesaurusHeadings after = Headings("^_A\r\n^_New\r\n");
    Publication unwritable = PublicationTo("missing/out.ttl");
    unwritable.BaseUri = "http://example.org/other/";
    const Published failed = PublishThesaurus(after.Headings, unwritable);
    EXPECT_EQ(failed.Failure, PublishingFailure::OutputNotWritten);
    EXPECT_FALSE(failed.RegistrySaved);
    EXPECT_EQ(ReadBytes(registry), registryBefore);

    // A sink that refuses the SKOS part way.
    Publication refused = PublicationTo("");
    refused.BaseUri = "http://example.org/other/";
    refused.Sink = [](std::string_view) { return false; };
    EXPECT_EQ(PublishThesaurus(after.Headings, refused).Failure, PublishingFailure::OutputNotWritten);
    EXPECT_EQ(ReadBytes(registry), registryBefore);

    // A registry that cannot be replaced (here a folder's name).
    std::filesystem::remove(registry);
    std::filesystem::create_directory(registry);
    Publication registryUnwritable = PublicationTo();
    registryUnwritable.RegistrySource = ToWx(temp.Write("source.ids", registryBefore));
    const Published noRegistry = PublishThesaurus(after.Headings, registryUnwritable);
    EXPECT_EQ(noRegistry.Failure, PublishingFailure::RegistryNotWritten);
    EXPECT_EQ(noRegistry.File, ToWx(registry));
    EXPECT_EQ(ReadBytes(temp.Path("out.ttl")), outputBefore);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Root()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"out.ttl", "source.ids", "t.kzv", "t.kzv.ids"}))
        << "no temporary file is left";
}

// Names relative to the working folder, as a command line gives them.
TEST_F(SkosPublishingTest, RelativeNamesAreLockedAndWritten)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.Root());
    Publication publication;
    publication.ThesaurusFile = "t.kzv";
    publication.RegistryFile = "t.kzv.ids";
    publication.BaseUri = "http://example.org/t/";
    publication.Output = "out.nt";
    publication.Options.Syntax = RdfSyntax::NTriples;
    const Published published = PublishThesaurus(Headings("^_A\r\n").Headings, publication);
    publication.Output = "./t.kzv";
    const Published over = PublishThesaurus(Headings("^_A\r\n").Headings, publication);
    std::filesystem::current_path(before);
    EXPECT_TRUE(published) << published.Reason;
    EXPECT_NE(ReadBytes(registry).find("c1\tactive"), std::string::npos);
    EXPECT_NE(ReadBytes(temp.Path("out.nt")).find("<http://example.org/t/c1>"), std::string::npos);
    EXPECT_EQ(over.Failure, PublishingFailure::OutputIsInput);
}

// Titles and base URIs are refused before anything is read or written.
TEST_F(SkosPublishingTest, WrongTitlesAndBaseUrisWriteNothing)
{
    const ThesaurusHeadings file = Headings("^_A\r\n");
    const std::pair<std::string, std::string> titles[] = {{"T\xC3", ""}, {"T", "-cs"}, {"T", "cs_CZ"}};
    for (const auto& title : titles)
    {
        Publication publication = PublicationTo();
        publication.Options.Titles = {title};
        EXPECT_EQ(PublishThesaurus(file.Headings, publication).Failure, PublishingFailure::BadTitle) << title.first;
    }
    Publication glued = PublicationTo();
    glued.BaseUri = "http://example.org/kzv";
    const Published published = PublishThesaurus(file.Headings, glued);
    EXPECT_EQ(published.Failure, PublishingFailure::BadBaseUri);
    EXPECT_TRUE(published.File.empty());
    EXPECT_FALSE(std::filesystem::exists(registry));
    EXPECT_FALSE(std::filesystem::exists(temp.Path("out.ttl")));
}

// Two publications of one registry at the same time, each with a heading
// of its own: the second reads what the first wrote, so the two new
// headings get two identifiers. Each waits inside, between reading and
// writing, until the other comes in too or a second has passed: without
// the lock both come in, read the same next number and give it away twice.
TEST_F(SkosPublishingTest, PublicationsAtOnceGiveNoIdentifierTwice)
{
    // Under two parents: the registry does not take one for the other
    // renamed, as it would the one heading left in one place.
    const ThesaurusHeadings common = Headings("^_A\r\n^_B\r\n");
    ASSERT_TRUE(PublishThesaurus(common.Headings, PublicationTo()));
    const ThesaurusHeadings mine = Headings("^_A\r\n^.^_Mine\r\n^_B\r\n");
    const ThesaurusHeadings theirs = Headings("^_A\r\n^_B\r\n^.^_Theirs\r\n");

    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    int mostInside = 0;
    auto publish = [&](const ThesaurusHeadings& file, const std::string& output) {
        Publication publication = PublicationTo(output);
        publication.Match = [&](ConceptRegistry& entries) {
            {
                std::unique_lock lock(mutex);
                mostInside = std::max(mostInside, ++inside);
                changed.notify_all();
                changed.wait_for(lock, std::chrono::seconds(1), [&] { return inside == 2; });
            }
            ConceptMatch match = MatchConcepts(file.Headings, entries);
            std::lock_guard lock(mutex);
            --inside;
            return match;
        };
        return PublishThesaurus(file.Headings, publication);
    };
    Published first, second;
    {
        std::jthread other([&] { second = publish(theirs, "theirs.nt"); });
        first = publish(mine, "mine.nt");
    }
    ASSERT_TRUE(first) << first.Reason;
    ASSERT_TRUE(second) << second.Reason;
    EXPECT_EQ(mostInside, 1);
    ASSERT_EQ(first.Match.Ids.size(), 3u);
    ASSERT_EQ(second.Match.Ids.size(), 3u);
    EXPECT_EQ(first.Match.Ids[0], second.Match.Ids[0]);
    EXPECT_NE(first.Match.Ids[1], second.Match.Ids[2]);

    // The registry holds both, one of them deprecated by the later export.
    ConceptRegistry saved;
    wxString problem;
    ASSERT_TRUE(LoadConceptRegistry(ToWx(registry), saved, problem)) << problem;
    std::map<std::string, std::string> labels;
    for (size_t e = 0; e < saved.Size(); ++e)
        labels[std::string(saved[e].Id)] = saved[e].CzLabel;
    EXPECT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[first.Match.Ids[1]], "Mine");
    EXPECT_EQ(labels[second.Match.Ids[2]], "Theirs");
}

} // namespace
