// The order in which a save reaches the disk.

#include "core/SafeFileWriter.h"

#include <gtest/gtest.h>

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
