// The recovery journal on disk: its framing read back up to where it is cut
// or damaged, the numbering and locking between editors, and the copy of the
// file that the edits start from.

#include "core/RecoveryJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const JournalHeader SampleHeader{"/home/u\xC5\xBE/thesaurus.txt", {123456, 1'700'000'000'123'456'789}};
// An empty entry, one with zero bytes and high bytes, and one longer than 255
// bytes so that every byte of a length counts.
const std::vector<std::string> SampleEntries{"", std::string("a\0b\xFF\x80", 5), std::string(300, 'x')};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The journal's bytes are the magic, then each frame: length, checksum, bytes.
std::vector<size_t> FrameEnds(const JournalHeader& header, const std::vector<std::string>& entries)
{
    std::vector<size_t> ends;
    for (size_t n = 0; n <= entries.size(); ++n)
        ends.push_back(JournalBytes(header, {entries.begin(), entries.begin() + static_cast<long>(n)}).size());
    return ends;
}

class RecoveryJournalFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string name = (fs::temp_directory_path() / "kzv-journal-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
        folder = (root / "state" / "kzv").string();
    }
    void TearDown() override { fs::remove_all(root); }

    std::unique_ptr<RecoveryJournal> Create(const std::string& key, const JournalHeader& header = SampleHeader)
    {
        wxString reason;
        auto journal = RecoveryJournal::Create(folder, key, header, reason);
        EXPECT_TRUE(journal) << reason;
        return journal;
    }

    std::string Name(const RecoveryJournal& journal) const { return fs::path(journal.Path()).filename().string(); }

    fs::path root;
    std::string folder;
};

} // namespace

TEST(RecoveryJournalBytes, RoundTrip)
{
    for (const auto& entries : {std::vector<std::string>{}, SampleEntries})
    {
        const std::string bytes = JournalBytes(SampleHeader, entries);
        JournalHeader header;
        std::vector<std::string> read{"left over"};
        wxString problem;
        ASSERT_TRUE(ReadJournalBytes(bytes, header, read, problem)) << problem;
        EXPECT_EQ(header.FilePath, SampleHeader.FilePath);
        EXPECT_EQ(header.BaseStamp, SampleHeader.BaseStamp);
        EXPECT_EQ(read, entries);
    }
    // A new document's journal: no path, no file.
    JournalHeader header;
    std::vector<std::string> read;
    wxString problem;
    ASSERT_TRUE(ReadJournalBytes(JournalBytes({"", {}}, {"e"}), header, read, problem)) << problem;
    EXPECT_EQ(header.FilePath, "");
    EXPECT_EQ(header.BaseStamp, FileStamp{});
    EXPECT_EQ(read, std::vector<std::string>{"e"});
}

// A power cut during an append leaves the last entry cut short: the whole
// entries before it are read, and the problem says where the cut one starts.
// Cut inside the header, nothing can be read.
TEST(RecoveryJournalBytes, CutAtEveryLength)
{
    const std::string bytes = JournalBytes(SampleHeader, SampleEntries);
    const std::vector<size_t> ends = FrameEnds(SampleHeader, SampleEntries);
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        JournalHeader header;
        std::vector<std::string> entries{"left over"};
        wxString problem;
        bool read = false;
        ASSERT_NO_THROW(read = ReadJournalBytes(std::string_view(bytes).substr(0, length), header, entries, problem))
            << "cut at " << length;
        if (length < ends.front())
        {
            EXPECT_FALSE(read) << "cut at " << length;
            EXPECT_FALSE(problem.empty()) << "cut at " << length;
            EXPECT_TRUE(entries.empty()) << "cut at " << length;
            continue;
        }
        EXPECT_TRUE(read) << "cut at " << length << ": " << problem;
        EXPECT_EQ(header.FilePath, SampleHeader.FilePath);
        // The entries that end at or before the cut.
        const size_t whole = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), length) - ends.begin()) - 1;
        EXPECT_EQ(entries, std::vector<std::string>(SampleEntries.begin(), SampleEntries.begin() + static_cast<long>(whole)))
            << "cut at " << length;
        const bool atAnEnd = std::find(ends.begin(), ends.end(), length) != ends.end();
        EXPECT_EQ(problem.empty(), atAnEnd) << "cut at " << length << ": " << problem;
        if (!atAnEnd)
        {
            EXPECT_EQ(problem, wxString::Format("cut short at byte %zu", ends[whole]));
        }
    }
}

// Every byte matters: a flip in the magic or the header leaves nothing to
// read; one in an entry's frame (length, checksum or bytes) ends what is
// read before that entry.
TEST(RecoveryJournalBytes, FlippedByteEndsWhatIsRead)
{
    const std::string bytes = JournalBytes(SampleHeader, SampleEntries);
    const std::vector<size_t> ends = FrameEnds(SampleHeader, SampleEntries);
    for (size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80})
        {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            JournalHeader header;
            std::vector<std::string> entries{"left over"};
            wxString problem;
            bool read = true;
            ASSERT_NO_THROW(read = ReadJournalBytes(damaged, header, entries, problem)) << "byte " << at;
            EXPECT_FALSE(problem.empty()) << "byte " << at;
            if (at < ends.front())
            {
                EXPECT_FALSE(read) << "byte " << at << " ^ " << int(flip);
                EXPECT_TRUE(entries.empty()) << "byte " << at;
                continue;
            }
            EXPECT_TRUE(read) << "byte " << at << " ^ " << int(flip) << ": " << problem;
            const size_t entry = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin()) - 1;
            EXPECT_EQ(entries, std::vector<std::string>(SampleEntries.begin(), SampleEntries.begin() + static_cast<long>(entry)))
                << "byte " << at << " ^ " << int(flip);
        }
}

TEST(RecoveryJournalBytes, KeyIsStablePerPathAndUntitledForNone)
{
    EXPECT_EQ(RecoveryKey(""), "untitled");
    EXPECT_EQ(RecoveryKey("/a/b.txt"), RecoveryKey("/a/b.txt"));
    EXPECT_NE(RecoveryKey("/a/b.txt"), RecoveryKey("/a/c.txt"));
    EXPECT_EQ(RecoveryKey("/a/b.txt").size(), 16u);
}

TEST_F(RecoveryJournalFolder, AppendedEntriesAreOnDiskAtOnce)
{
    auto journal = Create("k");
    ASSERT_TRUE(journal);
    EXPECT_EQ(Name(*journal), "k.1.journal");
    EXPECT_TRUE(fs::is_directory(folder));
    for (const std::string& entry : SampleEntries)
        ASSERT_TRUE(journal->Append(entry));
    // Read while the journal is still open: nothing waits for the flush.
    EXPECT_EQ(Read(journal->Path()), JournalBytes(SampleHeader, SampleEntries));

    const JournalHeader saved{"/elsewhere.txt", {7, 8}};
    ASSERT_TRUE(journal->Rewrite(saved, {"only"}));
    EXPECT_EQ(Read(journal->Path()), JournalBytes(saved, {"only"}));
    ASSERT_TRUE(journal->Append("more"));
    EXPECT_EQ(Read(journal->Path()), JournalBytes(saved, {"only", "more"}));

    Write(journal->BaseCopyPath(), "base");
    const std::string path = journal->Path();
    journal->Remove();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(journal->BaseCopyPath()));
}

TEST_F(RecoveryJournalFolder, CreateTakesTheNextNumberWhileOneIsHeldOrHoldsEdits)
{
    auto held = Create("k");
    ASSERT_TRUE(held);
    // Held by another editor (here another journal object: the lock is the
    // open file's, not the process's).
    auto second = Create("k");
    ASSERT_TRUE(second);
    EXPECT_EQ(Name(*second), "k.2.journal");
    ASSERT_TRUE(second->Append("edit"));

    // Its editor stopped: the edits in number 2 are still to be offered, so a
    // new journal neither takes nor empties it.
    const std::string left = second->Path();
    second.reset();
    held->Remove();
    auto third = Create("k");
    ASSERT_TRUE(third);
    EXPECT_EQ(Name(*third), "k.1.journal");
    auto fourth = Create("k");
    ASSERT_TRUE(fourth);
    EXPECT_EQ(Name(*fourth), "k.3.journal");
    EXPECT_EQ(Read(left), JournalBytes(SampleHeader, {"edit"}));

    // Another key counts from 1 of its own.
    auto other = Create("untitled");
    ASSERT_TRUE(other);
    EXPECT_EQ(Name(*other), "untitled.1.journal");
}

TEST_F(RecoveryJournalFolder, CreateReportsAFolderThatCannotBeMade)
{
    Write(root / "file", "x");
    wxString reason;
    EXPECT_FALSE(RecoveryJournal::Create((root / "file" / "kzv").string(), "k", SampleHeader, reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(RecoveryJournalFolder, FindJournalsSkipsHeldSortsNewestFirstAndDropsEmpty)
{
    // Left by editors that stopped: two with edits, one with none.
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
    {
        auto journal = Create("k", {"/f" + std::to_string(i), {i, i}});
        ASSERT_TRUE(journal);
        paths.push_back(journal->Path());
        if (i != 1)
        {
            ASSERT_TRUE(journal->Append("edit " + std::to_string(i)));
        }
    }
    Write(folder + "/k.2.base", "copy");
    // Number 0 written last, number 2 earlier.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(paths[0], now - std::chrono::seconds(10));
    fs::last_write_time(paths[2], now - std::chrono::seconds(100));
    // One held by a running editor, and one of another file.
    auto running = Create("k");
    ASSERT_TRUE(running);
    ASSERT_TRUE(running->Append("running"));
    auto otherKey = Create("j");
    ASSERT_TRUE(otherKey);
    ASSERT_TRUE(otherKey->Append("other"));
    otherKey.reset();

    {
        std::vector<FoundJournal> found = FindJournals(folder, "k");
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].Path(), paths[0]);
        EXPECT_EQ(found[1].Path(), paths[2]);
        EXPECT_GT(found[0].Modified(), found[1].Modified());
        EXPECT_EQ(found[0].Header().FilePath, "/f0");
        EXPECT_EQ(found[0].Entries(), std::vector<std::string>{"edit 0"});
        EXPECT_TRUE(found[0].Problem().empty());
        // The empty one is gone with its copy; the held one is untouched.
        EXPECT_FALSE(fs::exists(paths[1]));
        EXPECT_FALSE(fs::exists(folder + "/k.2.base"));
        EXPECT_EQ(Read(running->Path()), JournalBytes(SampleHeader, {"running"}));

        // While looked at, they are held: another editor neither finds nor
        // takes them.
        EXPECT_TRUE(FindJournals(folder, "k").empty());
        // The number of the empty one, removed, is free again.
        auto meanwhile = Create("k");
        ASSERT_TRUE(meanwhile);
        EXPECT_EQ(Name(*meanwhile), "k.2.journal");
        meanwhile->Remove();
    }
    EXPECT_EQ(FindJournals(folder, "k").size(), 2u);
    EXPECT_TRUE(FindJournals(root.string() + "/absent", "k").empty());
}

// Damaged in its only entry, or in its header, a journal is still found, so
// that it can be offered to be discarded; looking at it changes nothing.
// Cut inside its header, it never held an edit, and goes.
TEST_F(RecoveryJournalFolder, FoundJournalWithDamageTellsWhyAndStays)
{
    auto journal = Create("k");
    ASSERT_TRUE(journal);
    ASSERT_TRUE(journal->Append("edit"));
    const std::string path = journal->Path();
    journal.reset();
    const std::string whole = Read(path);
    for (const size_t at : {whole.size() - 1, size_t{20}})
    {
        std::string bytes = whole;
        bytes[at] ^= 0x20;
        Write(path, bytes);
        std::vector<FoundJournal> found = FindJournals(folder, "k");
        ASSERT_EQ(found.size(), 1u) << at;
        EXPECT_FALSE(found[0].Problem().empty()) << at;
        EXPECT_TRUE(found[0].Entries().empty()) << at;
        EXPECT_EQ(found[0].HeaderRead(), at == whole.size() - 1) << at;
        found.clear();
        EXPECT_EQ(Read(path), bytes) << at;
    }
    Write(path, whole.substr(0, 20));
    EXPECT_TRUE(FindJournals(folder, "k").empty());
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(RecoveryJournalFolder, AdoptGoesOnWritingAndDiscardRemoves)
{
    auto journal = Create("k");
    ASSERT_TRUE(journal);
    ASSERT_TRUE(journal->Append("one"));
    journal.reset();
    {
        std::vector<FoundJournal> found = FindJournals(folder, "k");
        ASSERT_EQ(found.size(), 1u);
        auto adopted = found[0].Adopt(found[0].Entries().size());
        ASSERT_TRUE(adopted);
        ASSERT_TRUE(adopted->Append("two"));
        // Held again, by the editor that recovered it.
        EXPECT_TRUE(FindJournals(folder, "k").empty());
    }
    {
        std::vector<FoundJournal> found = FindJournals(folder, "k");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Entries(), (std::vector<std::string>{"one", "two"}));
    }

    // Cut short in its last entry: adopted after the whole ones, it goes on
    // right after them.
    const std::string path = folder + "/k.1.journal";
    const std::string bytes = Read(path);
    Write(path, bytes.substr(0, bytes.size() - 1));
    {
        std::vector<FoundJournal> found = FindJournals(folder, "k");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Entries(), std::vector<std::string>{"one"});
        auto adopted = found[0].Adopt(found[0].Entries().size());
        ASSERT_TRUE(adopted);
        ASSERT_TRUE(adopted->Append("three"));
    }
    std::vector<FoundJournal> found = FindJournals(folder, "k");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].Problem().empty()) << found[0].Problem();
    EXPECT_EQ(found[0].Entries(), (std::vector<std::string>{"one", "three"}));
    Write(found[0].BaseCopyPath(), "copy");
    // And the half-made copy of an editor killed while it copied.
    const fs::path halfCopy = fs::path(folder) / ("." + fs::path(found[0].BaseCopyPath()).filename().string() + ".a1B2c3");
    Write(halfCopy.string(), "co");
    found[0].Discard();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(found[0].BaseCopyPath()));
    EXPECT_FALSE(fs::exists(halfCopy));
}

TEST_F(RecoveryJournalFolder, KeepBaseCopyCopiesOnlyTheFileAsStamped)
{
    const fs::path source = root / "doc.txt";
    const std::string content(3 << 20, 'q'); // more than one read
    Write(source, content);
    const FileStamp stamp = StampOf(source.string());
    ASSERT_EQ(stamp.Size, static_cast<int64_t>(content.size()));
    const std::string target = (root / "doc.base").string();
    // Nothing in the folder but the file and its copy, before and after.
    const auto names = [&] {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(root))
            all.insert(entry.path().filename().string());
        return all;
    };
    ASSERT_TRUE(KeepBaseCopy(source.string(), stamp, target));
    EXPECT_EQ(Read(target), content);
    EXPECT_EQ(names(), (std::set<std::string>{"doc.txt", "doc.base"}));

    // Changed since the stamp was taken: same size, other time.
    fs::remove(target);
    fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5));
    EXPECT_FALSE(KeepBaseCopy(source.string(), stamp, target));
    EXPECT_EQ(names(), std::set<std::string>{"doc.txt"});
    // Gone.
    fs::remove(source);
    EXPECT_FALSE(KeepBaseCopy(source.string(), stamp, target));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(StampOf(source.string()).Size, -1);
}
