#pragma once

// What the tests of the editor and of the command-line tool share, without
// any window: a folder of their own, files in it, a shell command's output.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

// A folder of its own for each test, removed with what it holds afterwards.
// It is made under a name no other folder has (mkdtemp), so that the folder
// removed is always the one made here.
class TempDir
{
public:
    TempDir()
    {
        std::string name = (std::filesystem::temp_directory_path() / "kzv-test-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("no temporary folder could be made: " + name);
        root = name;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Root() const { return root; }
    std::filesystem::path Path(const std::string& name) const { return root / name; }
    // Writes bytes as they are, so tests control line ends and encodings.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const
    {
        const auto path = root / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path root;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ShellRun
{
    int Status; // -1 when the command did not end by itself
    std::string Output;
};

// Runs a command line in the shell, as a script does: its exit status and
// its standard output.
inline ShellRun RunShell(const std::string& command)
{
    ShellRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.Output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
