// Saving: the order in which it reaches the disk, symbolic links, and the
// temporary files that killed saves leave behind.

#include "core/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{
// While set, the calls below are written down in the order they happen.
std::vector<std::string>* diskJournal = nullptr;
} // namespace

// Stand in for the C library's calls of the same names, so that the test sees
// which of them the writer makes, and when.
extern "C" int fsync(int fd)
{
    if (diskJournal)
    {
        struct stat st{};
        ::fstat(fd, &st);
        diskJournal->push_back(S_ISDIR(st.st_mode) ? "fsync folder " + std::to_string(st.st_ino) : "fsync file");
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    if (diskJournal)
        diskJournal->push_back("rename");
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

TEST(WriteFileSafely, FlushesTheFileThenRenamesThenFlushesTheFolder)
{
    const auto folder = std::filesystem::temp_directory_path() / ("kzv-sync-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    const auto target = folder / "thesaurus";
    std::ofstream(target) << "old";

    std::vector<std::string> journal;
    diskJournal = &journal;
    wxString reason;
    const bool written = WriteFileSafely(wxString::FromUTF8(target.string()), "new", reason);
    diskJournal = nullptr;

    struct stat folderStat{};
    ::stat(folder.c_str(), &folderStat);
    EXPECT_TRUE(written) << reason;
    EXPECT_EQ(journal, (std::vector<std::string>{"fsync file", "rename",
                                                 "fsync folder " + std::to_string(folderStat.st_ino)}));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    std::filesystem::remove_all(folder);
}

namespace
{
namespace fs = std::filesystem;

class SafeFileWriterTest : public ::testing::Test
{
protected:
    SafeFileWriterTest() : folder(fs::temp_directory_path() / ("kzv-save-" + std::to_string(std::random_device()())))
    {
        fs::create_directories(folder);
    }
    ~SafeFileWriterTest() override { fs::remove_all(folder); }

    bool Save(const fs::path& target, const std::string& bytes)
    {
        return WriteFileSafely(wxString::FromUTF8(target.string()), bytes, reason);
    }

    std::vector<std::string> Entries(const fs::path& where) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
    wxString reason;
};
} // namespace

// The links stay links, and the file at the end of the chain is written, made
// where it does not exist yet.
TEST_F(SafeFileWriterTest, SavingThroughLinksWritesTheFileTheyLeadTo)
{
    fs::create_directories(folder / "sub");
    const struct
    {
        const char* Case;
        std::vector<std::pair<std::string, std::string>> Links; // name, what it points at
        std::string Final;
    } cases[] = {
        {"to an absolute name that does not exist", {{"a.kzv", (folder / "sub/new.kzv").string()}}, "sub/new.kzv"},
        {"to a relative name that does not exist", {{"sub/b.kzv", "../made.kzv"}}, "made.kzv"},
        {"chain ending where nothing is", {{"c1.kzv", "sub/c2.kzv"}, {"sub/c2.kzv", "c3.kzv"}, {"sub/c3.kzv", "end.kzv"}},
         "sub/end.kzv"},
        {"to an existing file", {{"d.kzv", "sub/existing.kzv"}}, "sub/existing.kzv"},
    };
    std::ofstream(folder / "sub/existing.kzv") << "old";
    for (const auto& c : cases)
    {
        for (const auto& [name, to] : c.Links)
            fs::create_symlink(to, folder / name);
        const fs::path first = folder / c.Links.front().first;
        ASSERT_TRUE(Save(first, c.Case)) << c.Case << ": " << reason;
        for (const auto& link : c.Links)
            EXPECT_TRUE(fs::is_symlink(folder / link.first)) << c.Case << ": " << link.first;
        EXPECT_EQ(Read(folder / c.Final), c.Case);
        EXPECT_FALSE(fs::is_symlink(folder / c.Final)) << c.Case;
    }
    // No temporary file is left anywhere.
    for (const fs::path& where : {folder, folder / "sub"})
        for (const std::string& name : Entries(where))
            EXPECT_NE(name.front(), '.') << name;
}

TEST_F(SafeFileWriterTest, LinksInALoopFailWithTheReasonAndWriteNothing)
{
    fs::create_symlink("self.kzv", folder / "self.kzv");
    fs::create_symlink("b.kzv", folder / "a.kzv");
    fs::create_symlink("a.kzv", folder / "b.kzv");
    const std::vector<std::string> before = Entries(folder);
    for (const char* name : {"self.kzv", "a.kzv"})
    {
        reason.clear();
        EXPECT_FALSE(Save(folder / name, "new")) << name;
        EXPECT_EQ(reason, wxString::FromUTF8(std::strerror(ELOOP))) << name;
        EXPECT_EQ(Entries(folder), before) << name;
        EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
    }
}

// Temporary files that killed saves left behind are removed at the next save
// of their file, once older than an hour; nothing else is.
TEST_F(SafeFileWriterTest, StaleTemporariesOfTheTargetAreRemoved)
{
    const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto minutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(50);
    std::ofstream(folder / "t.kzv") << "old";
    auto make = [&](const std::string& name, fs::file_time_type time) {
        std::ofstream(folder / name) << "left";
        fs::last_write_time(folder / name, time);
    };
    make(".t.kzv.aB3xYz", twoHoursAgo); // stale: removed
    make(".t.kzv.Q1w2E3", twoHoursAgo); // stale: removed
    const std::vector<std::string> kept = {
        ".t.kzv.Zz9Yy8",  // a save that may still run
        ".t.kzv.aB3xY",   // five characters
        ".t.kzv.aB3xYz7", // seven
        ".t.kzv.aB3-Yz",  // not a letter or digit
        "t.kzv.aB3xYz",   // no leading dot
        ".t.kzvXaB3xYz",  // no dot before the letters
        ".u.kzv.aB3xYz",  // another file's
        ".t.kzv.aB3xYz.bak",
    };
    for (const std::string& name : kept)
        make(name, name == ".t.kzv.Zz9Yy8" ? minutesAgo : twoHoursAgo);
    // Of the pattern, but not regular files.
    fs::create_directory(folder / ".t.kzv.D1r2c3");
    fs::last_write_time(folder / ".t.kzv.D1r2c3", twoHoursAgo);
    fs::create_symlink("t.kzv", folder / ".t.kzv.L1n2k3");

    ASSERT_TRUE(Save(folder / "t.kzv", "new")) << reason;

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".t.kzv.D1r2c3", ".t.kzv.L1n2k3", "t.kzv"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(folder), expected);
    EXPECT_EQ(Read(folder / "t.kzv"), "new");
    EXPECT_EQ(Read(folder / ".t.kzv.aB3xY"), "left");
}

// Through a link, the temporaries are those of the file it leads to.
TEST_F(SafeFileWriterTest, StaleTemporariesAreThoseOfTheFileALinkLeadsTo)
{
    fs::create_directories(folder / "real");
    fs::create_symlink("real/t.kzv", folder / "link.kzv");
    std::ofstream(folder / "real/.t.kzv.aB3xYz") << "left";
    std::ofstream(folder / ".link.kzv.aB3xYz") << "left";
    for (const char* name : {"real/.t.kzv.aB3xYz", ".link.kzv.aB3xYz"})
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(2));

    ASSERT_TRUE(Save(folder / "link.kzv", "new")) << reason;
    EXPECT_EQ(Entries(folder / "real"), std::vector<std::string>{"t.kzv"});
    EXPECT_TRUE(fs::exists(folder / ".link.kzv.aB3xYz"));
}

// A text written piece by piece comes out whole, small pieces and pieces
// larger than the writer's buffer alike; one that fails part way leaves the
// old file and no temporary file.
TEST_F(SafeFileWriterTest, PiecesMakeTheWholeTextAndAFailureTouchesNothing)
{
    const fs::path target = folder / "t.nt";
    std::ofstream(target) << "old";
    const std::string large(200000, 'x');
    std::string expected;
    auto produce = [&](int failAfter) {
        return [&, failAfter](const PieceWriter& write) {
            expected.clear();
            for (int i = 0; i < 5000; ++i)
            {
                if (i == failAfter)
                    return false;
                const std::string piece = i % 1000 == 999 ? large : "<a> <b> \"" + std::to_string(i) + "\" .\n";
                expected += piece;
                if (!write(piece))
                    return false;
            }
            return true;
        };
    };
    EXPECT_FALSE(WriteFileSafely(wxString::FromUTF8(target.string()), produce(4000), reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"t.nt"});

    ASSERT_TRUE(WriteFileSafely(wxString::FromUTF8(target.string()), produce(-1), reason)) << reason;
    EXPECT_EQ(Read(target), expected);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"t.nt"});
}
