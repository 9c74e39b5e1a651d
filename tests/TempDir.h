#pragma once

// What the tests of the editor and of the command-line tool share, without
// any window: a folder of their own, files in it, a shell command's output.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>

// A folder of its own for each test, removed with what it holds afterwards.
class TempDir
{
public:
    TempDir() : root(std::filesystem::temp_directory_path() / ("kzv-test-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(root);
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
