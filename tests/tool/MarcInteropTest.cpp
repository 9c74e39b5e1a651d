// MARC 21 authority records from kzvtool as other systems take them: yaz
// reads them, a Zebra catalogue server indexes and finds them, and records
// made as another library makes them come in. Each test runs the real
// programs as child processes.

#include "tool/ToolRun.h"
#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "BuildPaths.h"
#include "core/HeadingList.h"
#include "core/HeadingWriter.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <regex>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The time both forms of an export state, so that they can be compared.
// 2023-11-14 22:13:20 UTC.
constexpr const char* ExportEpoch = "1700000000";
constexpr const char* Organization = "XX-Kzv";
constexpr const char* Source = "kzvt";

struct ProgramRun
{
    int Status = -1; // -1 when it did not end by itself
    std::string Out, Err;
};

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Starts args[0] (a path, or a program on the PATH) with its arguments as
// bytes, no shell between, in folder when one is given; standard input is
// empty, the outputs go to the files given.
pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err, const fs::path& folder = {})
{
    // Made before the fork: the child only calls what is safe there.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // A group of its own, so that a server is stopped with whatever it
    // forked; and stopped too should the tests themselves die.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0)
        ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0)
        ::_exit(127);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

class MarcInteropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("SOURCE_DATE_EPOCH");
        if (old)
            savedEpoch = old;
        hadEpoch = old != nullptr;
        ::setenv("SOURCE_DATE_EPOCH", ExportEpoch, 1);
    }
    void TearDown() override
    {
        if (hadEpoch)
            ::setenv("SOURCE_DATE_EPOCH", savedEpoch.c_str(), 1);
        else
            ::unsetenv("SOURCE_DATE_EPOCH");
    }

    // Runs the program to its end, or for two minutes at most: a client
    // whose server went away must not hang the tests.
    ProgramRun Run(const std::vector<std::string>& args, const fs::path& folder = {})
    {
        const fs::path out = temp.Path("run.out"), err = temp.Path("run.err");
        const pid_t child = Start(args, out, err, folder);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ::kill(-child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << args[0] << " did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
    }

    // kzvtool marc FILE, in the form asked for, to FILE.mrc or FILE.xml.
    fs::path Export(const fs::path& file, const std::string& format, ProgramRun& run)
    {
        const fs::path out = file.string() + (format == "marcxml" ? ".xml" : ".mrc");
        run = Run({KZV_TOOL_PATH, "marc", file.string(), "--format", format, "--org", Organization, "--source", Source,
                   "-o", out.string()});
        return out;
    }

    TempDir temp;

private:
    bool hadEpoch = false;
    std::string savedEpoch;
};

// The first of the programs that is not installed; empty when all are.
std::string Missing(const std::vector<std::string>& programs)
{
    for (const std::string& program : programs)
        if (!OnPath(program))
            return program + " is not installed (scripts/install-deps.sh installs it)";
    return {};
}

// What yaz-marcdump's line form shows of a file: the records (each begins
// with its leader) and its warnings, which it writes among the records in
// parentheses or as XML comments, not to the error output.
struct MarcDump
{
    size_t Records = 0;
    size_t LongestRecord = 0; // bytes, as its leader states
    std::vector<std::string> Warnings;
};

// The lines of a dump that begin with prefix.
size_t CountLines(const std::string& dump, const std::string& prefix)
{
    size_t count = 0;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

MarcDump ReadDump(const std::string& lines)
{
    static const std::regex leader("[0-9]{5}[a-z]z.{17}");
    MarcDump dump;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("(", 0) == 0 || line.rfind("<!--", 0) == 0)
            dump.Warnings.push_back(line);
        else if (std::regex_match(line, leader))
        {
            ++dump.Records;
            dump.LongestRecord = std::max<size_t>(dump.LongestRecord, std::stoul(line.substr(0, 5)));
        }
    return dump;
}

// A thesaurus file's text as the program's writer gives it back.
std::string InWriterForm(const std::string& bytes)
{
    const DecodedText decoded = DecodeFileBytes(bytes);
    ThesaurusHeadings thesaurus;
    ParseHeadings(decoded.Utf8, thesaurus);
    std::string out;
    WriteThesaurusText(thesaurus.Headings, decoded.Format, out);
    return out;
}

// Where two texts part, for a failure message that a file of megabytes
// cannot be.
std::string FirstDifference(const std::string& got, const std::string& expected)
{
    if (got == expected)
        return "none";
    std::istringstream a(got), b(expected);
    std::string x, y;
    for (size_t line = 1;; ++line)
    {
        const bool moreA = static_cast<bool>(std::getline(a, x)), moreB = static_cast<bool>(std::getline(b, y));
        if (!moreA || !moreB || x != y)
            return "line " + std::to_string(line) + ": got " + (moreA ? ::testing::PrintToString(x.substr(0, 300)) : "the end") +
                   ", expected " + (moreB ? ::testing::PrintToString(y.substr(0, 300)) : "the end");
    }
}

size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A thesaurus in the writer's form, what the import gives back of its
// export (UTF-8; empty: the file itself, or its UTF-8 conversion), and the
// line with a part that no record can hold and what its report names.
struct ExchangeCase
{
    std::string Name;
    std::string File;
    std::string Back = {};
    int LeftOutLine = 0;
    std::string LeftOut = {};
};

// A heading with See lines of these lengths. Exported with the tests'
// options its record takes 226 + 17 * lines + their bytes: leader and
// terminators 26, 12 bytes a directory entry, 001 "c1" 3, 003 7, 005 17,
// 008 41, 040 30, 150 "H" 6, 750 "E" 12, and each 450 its line and 5.
std::string HeadingWithSeeLines(const std::vector<size_t>& lengths)
{
    std::string line = "^_H";
    for (size_t i = 0; i < lengths.size(); ++i)
        line += "^a" + std::string(lengths[i], static_cast<char>('a' + i));
    return line + "^cE\r\n";
}

std::vector<ExchangeCase> ExchangeCases()
{
    std::string seeLists = "^_Heslo";
    for (int i = 1; i <= 300; ++i)
        seeLists += "^aodkaz " + std::to_string(i);
    for (int i = 1; i <= 150; ++i)
        seeLists += "^bsouvisí " + std::to_string(i);
    seeLists += "^cHeading";
    for (int i = 1; i <= 250; ++i)
        seeLists += "^dreference " + std::to_string(i);
    for (int i = 1; i <= 120; ++i)
        seeLists += "^erelated " + std::to_string(i);
    seeLists += "\r\n";
    // A field holds 9,999 bytes: indicators, delimiter, code, value, end.
    const std::string fullField = Repeat("ž", 4997);
    const std::string tooLong = Repeat("ž", 5000);
    return {
        {"BundledSample", ReadBytes(KZV_EXAMPLES_DIR "/sample.kzv")},
        // The ISO 2709 of no headings is an empty file.
        {"NoHeadings", ""},
        {"Generated10000", InWriterForm(GenerateThesaurus(10000, FileEncoding::Utf8))},
        {"EmptyLabels", "^cNo Czech label\r\n^.^_Bez anglického\r\n^.^aJen odkaz\r\n^_Další^cOther\r\n"},
        {"Namesakes",
         "^_Řeka^cRiver\r\n^.^_Přítok^cTributary\r\n^.^.^_Potok\r\n^_Hory^cMountains\r\n^.^_Přítok^cTributary\r\n"
         "^.^.^_Bystřina\r\n^_Město\r\n^.^_Park^cPark\r\n^.^.^_Lavičky\r\n^.^_Park^cPark\r\n^.^.^_Stromy\r\n"},
        {"LongSeeLists", seeLists},
        // "Příliš žluťoučký kůň úpěl ďábelské ódy" in Windows-1250.
        {"Windows1250",
         "^_P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2^a\xFAp\xECl^cHorse\r\n"
         "^.^_\xEF\xE1\x62\x65lsk\xE9 \xF3\x64y^bP\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2^cOdes\r\n"},
        {"EmptyLineInsideList", "^_Heslo^aP^a^aQ^bR^b^bS^cTerm^dX^d^dY^eU^e^eV\r\n"},
        // The child's 550 cannot hold that label besides $w and $0: it is
        // placed by its $0 alone.
        {"LabelFillingAField", "^_Nahoře\r\n^." "^_" + fullField + "^cFull\r\n^.^.^_Dítě\r\n"},
        {"LabelLongerThanAField", "^_Nahoře\r\n^.^_" + tooLong + "^cLong\r\n^.^.^_Dítě\r\n",
         "^_Nahoře\r\n^.^cLong\r\n^.^.^_Dítě\r\n", 2, "Czech label"},
        {"ControlCharacter", "^_Ok^aA\x1F" "B^aC^cX\r\n", "^_Ok^aC^cX\r\n", 1, "Czech See line 1"},
        {"MarkupAndBlanks", "^_Výzkum & vývoj <R&D>^a\"Uvozovky\" 'apostrofy'^a]]>^cResearch\t& development\r\n"
                            "^.^_ Mezera ^c X \r\n^.^_😀 ë̃\r\n"},
        // 226 + 17 * 10 + 99,603 = 99,999 bytes: the whole record fits.
        {"RecordFillingItsLimit", HeadingWithSeeLines({9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960, 9963})},
        // One byte more: the last See line gives way.
        {"RecordOverItsLimit", HeadingWithSeeLines({9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960, 9964}),
         HeadingWithSeeLines({9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960, 9960}), 1, "reference line"},
    };
}

const std::vector<std::string> Formats = {"iso2709", "marcxml"};

// A registry's lines, each split at its tabs.
std::vector<std::vector<std::string>> RegistryRows(const std::string& registry)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(registry);
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string>& fields = rows.emplace_back();
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
    }
    return rows;
}

// A registry's identifiers as "ID STATUS PARENT" lines, and its next number.
std::string RegistryIdentities(const std::string& registry)
{
    std::string out;
    for (const std::vector<std::string>& fields : RegistryRows(registry))
        if (fields.size() >= 3 && (fields[1] == "active" || fields[1] == "deprecated"))
            out += fields[0] + " " + fields[1] + " " + fields[2] + "\n";
        else if (fields.size() == 2 && fields[0] == "next")
            out += fields[0] + "\t" + fields[1] + "\n";
    return out;
}

} // namespace

// yaz, the toolkit most library systems read MARC with, reads both forms
// of every export without a warning, as the same records, and the MARCXML
// it converts to ISO 2709 is the ISO 2709 export itself.
TEST_F(MarcInteropTest, YazReadsBothFormsWithoutAWarning)
{
    if (const std::string missing = Missing({"yaz-marcdump"}); !missing.empty())
        GTEST_SKIP() << missing;
    for (const ExchangeCase& c : ExchangeCases())
    {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(InWriterForm(c.File), c.File) << "the case is not in the writer's form";
        const fs::path file = temp.Write(c.Name + ".kzv", c.File);
        std::map<std::string, fs::path> exports;
        std::map<std::string, std::string> dumps;
        for (const std::string& format : Formats)
        {
            SCOPED_TRACE(format);
            ProgramRun run;
            exports[format] = Export(file, format, run);
            // A part left out is reported, with status 1.
            EXPECT_EQ(run.Status, c.LeftOutLine == 0 ? 0 : 1) << run.Err;
            if (c.LeftOutLine == 0)
                EXPECT_EQ(run.Err, "");
            else
            {
                // One line, naming the file's line and what was left out.
                EXPECT_EQ(run.Err.rfind(file.string() + ":" + std::to_string(c.LeftOutLine) + ": not exported: ", 0), 0u)
                    << run.Err;
                EXPECT_NE(run.Err.find(c.LeftOut), std::string::npos) << run.Err;
                EXPECT_EQ(LineCount(run.Err), 1u) << run.Err;
            }

            std::vector<std::string> dump = {"yaz-marcdump"};
            if (format == "marcxml")
                dump.insert(dump.end(), {"-i", "marcxml"});
            dump.push_back(exports[format].string());
            const ProgramRun read = Run(dump);
            EXPECT_EQ(read.Status, 0);
            EXPECT_EQ(read.Err, "");
            dumps[format] = read.Out;
            const MarcDump seen = ReadDump(read.Out);
            EXPECT_EQ(seen.Warnings, std::vector<std::string>{});
            // yaz says nothing about XML it cannot parse: it just shows no
            // records. So each heading's record must be there.
            EXPECT_EQ(seen.Records, LineCount(c.File));
            // Each record states the time SOURCE_DATE_EPOCH gives.
            EXPECT_EQ(CountLines(read.Out, "005 20231114221320.0"), seen.Records);
            EXPECT_EQ(CountLines(read.Out, "008 231114"), seen.Records);
        }
        // The same records, leaders included.
        EXPECT_TRUE(dumps["marcxml"] == dumps["iso2709"])
            << "yaz reads other records from the MARCXML at " << FirstDifference(dumps["marcxml"], dumps["iso2709"]);
        // yaz writes no ISO 2709 record of more than 99,997 bytes: it leaves
        // the last fields of a longer one out. Up to that its conversion of
        // the MARCXML is the ISO 2709 export byte for byte.
        if (ReadDump(dumps["iso2709"]).LongestRecord <= 99997)
        {
            const ProgramRun converted =
                Run({"yaz-marcdump", "-i", "marcxml", "-o", "marc", exports["marcxml"].string()});
            EXPECT_EQ(converted.Status, 0);
            EXPECT_EQ(converted.Err, "");
            EXPECT_TRUE(converted.Out == ReadBytes(exports["iso2709"])) << "yaz's ISO 2709 of the MARCXML differs";
        }
    }
}

// Both forms come back through the import as the file they were made from,
// in UTF-8.
TEST_F(MarcInteropTest, ImportGivesTheFileBack)
{
    if (const std::string missing = Missing({"iconv"}); !missing.empty())
        GTEST_SKIP() << missing;
    for (const ExchangeCase& c : ExchangeCases())
    {
        SCOPED_TRACE(c.Name);
        const fs::path file = temp.Write(c.Name + ".kzv", c.File);
        std::string expected = c.Back.empty() ? c.File : c.Back;
        if (!IsValidUtf8(c.File))
        {
            const ProgramRun utf8 = Run({"iconv", "-f", "WINDOWS-1250", "-t", "UTF-8", file.string()});
            ASSERT_EQ(utf8.Status, 0);
            expected = utf8.Out;
        }
        for (const std::string& format : Formats)
        {
            SCOPED_TRACE(format);
            ProgramRun run;
            const fs::path records = Export(file, format, run);
            EXPECT_EQ(run.Status, c.LeftOutLine == 0 ? 0 : 1) << run.Err;
            const fs::path back = records.string() + ".kzv", ids = records.string() + ".ids";
            const ProgramRun import =
                Run({KZV_TOOL_PATH, "import", records.string(), "-o", back.string(), "--ids", ids.string()});
            EXPECT_EQ(import.Status, 0);
            EXPECT_EQ(import.Err, "");
            const std::string got = ReadBytes(back);
            EXPECT_TRUE(got == expected) << "differs from the thesaurus exported at " << FirstDifference(got, expected);
            // Each heading keeps its identifier and its place in the
            // registry; the labels there are the last exported, so they
            // differ where a part was left out.
            EXPECT_EQ(RegistryIdentities(ReadBytes(ids)), RegistryIdentities(ReadBytes(file.string() + ".ids")));
        }
    }
}

namespace
{

// A free port on the loopback address: one the system just gave out.
int FreeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (s >= 0)
        ::close(s);
    return ok ? ntohs(address.sin_port) : -1;
}

bool Answers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0)
        ::close(s);
    return ok;
}

// A server the test started, stopped with its process group when the test
// ends, however it ends.
class StartedServer
{
public:
    explicit StartedServer(pid_t pid) : pid(pid) {}
    ~StartedServer()
    {
        ::kill(-pid, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                ::kill(-pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    StartedServer(const StartedServer&) = delete;
    StartedServer& operator=(const StartedServer&) = delete;

    // Waits until the server takes connections on the port; false when it
    // ended first or is not there within a minute.
    bool WaitUntilItAnswers(int port) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return false;
            if (Answers(port))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t pid;
};

// The identifier the registry gives the heading with this Czech label.
std::string RegistryId(const std::string& registry, const std::string& czechLabel)
{
    for (const std::vector<std::string>& fields : RegistryRows(registry))
        if (fields.size() == 5 && fields[1] == "active" && fields[3] == czechLabel)
            return fields[0];
    return {};
}

} // namespace

// A catalogue server indexes the ISO 2709 export as it would a library's
// authority file, and finds each heading by its label, its English label and
// its See lines.
TEST_F(MarcInteropTest, ZebraIndexesAndFindsTheHeadings)
{
    if (const std::string missing = Missing({"zebraidx", "zebrasrv", "yaz-client"}); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path file = temp.Write("sample.kzv", ReadBytes(KZV_EXAMPLES_DIR "/sample.kzv"));
    ProgramRun run;
    const fs::path records = Export(file, "iso2709", run);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string registry = ReadBytes(file.string() + ".ids");

    const fs::path server = temp.Path("zebra");
    fs::create_directory(server);
    for (const char* name : {"zebra.cfg", "authority.abs", "authority.att"})
        fs::copy_file(fs::path(KZV_MARC_TEST_DIR) / name, server / name);
    const ProgramRun index = Run({"zebraidx", "-c", "zebra.cfg", "update", records.string()}, server);
    ASSERT_EQ(index.Status, 0) << index.Err;
    EXPECT_NE(index.Err.find("Records: 30 i/u/d 30/0/0"), std::string::npos) << index.Err;
    EXPECT_EQ(index.Err.find("[warn]"), std::string::npos) << index.Err;

    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    const std::string address = "tcp:127.0.0.1:" + std::to_string(port);
    // Threaded: one process, whatever the connections.
    const StartedServer zebra(Start({"zebrasrv", "-T", "-c", "zebra.cfg", address}, server / "server.out",
                                    server / "server.log", server));
    ASSERT_TRUE(zebra.WaitUntilItAnswers(port)) << ReadBytes(server / "server.log");

    struct Search
    {
        std::string Index, Term, CzechLabel;
    };
    const std::vector<Search> searches = {
        {"heading", "Organická chemie", "Organická chemie"},
        {"english", "Fine arts", "Výtvarné umění"},
        {"see", "Výpočetní technika", "Počítače"},
    };
    for (const Search& search : searches)
    {
        SCOPED_TRACE(search.Index + " " + search.Term);
        const std::string id = RegistryId(registry, search.CzechLabel);
        ASSERT_NE(id, "");
        // The whole field (6=3), so that a label found is not just a word
        // of another.
        const fs::path commands = temp.Write("commands", "open " + address + "\nfind @attr 1=" + search.Index +
                                                             " @attr 6=3 \"" + search.Term +
                                                             "\"\nformat usmarc\nshow 1\nquit\n");
        const ProgramRun client = Run({"yaz-client", "-f", commands.string()});
        EXPECT_EQ(client.Status, 0);
        EXPECT_NE(client.Out.find("Number of hits: 1,"), std::string::npos) << client.Out;
        EXPECT_NE(client.Out.find("\n001 " + id + "\n"), std::string::npos) << client.Out;
        EXPECT_NE(client.Out.find("\n150    $a " + search.CzechLabel + "\n"), std::string::npos) << client.Out;
    }
}

namespace
{

size_t CountContaining(const std::vector<std::string>& lines, const std::vector<std::string>& pieces)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::string& piece) { return line.find(piece) != std::string::npos; });
    }));
}

} // namespace

// Records as another library's catalogue exports them (make-foreign.pl),
// in ISO 2709 and as yaz writes them in MARCXML: what the thesaurus can hold
// comes over once, in its place in the hierarchy, and every loss is
// reported once.
TEST_F(MarcInteropTest, ForeignRecordsComeOverWithEveryLossReportedOnce)
{
    if (const std::string missing = Missing({"perl", "yaz-marcdump"}); !missing.empty())
        GTEST_SKIP() << missing;
    if (Run({"perl", "-MMARC::Record", "-e", "1"}).Status != 0)
        GTEST_SKIP() << "MARC::Record is not installed (libmarc-record-perl; scripts/install-deps.sh installs it)";
    const ProgramRun made = Run({"perl", KZV_MARC_TEST_DIR "/make-foreign.pl"});
    ASSERT_EQ(made.Status, 0) << made.Err;
    temp.Write("foreign.mrc", made.Out);
    // MARCXML holds UTF-8 only: the fifth record comes converted.
    const ProgramRun madeUtf8 = Run({"perl", KZV_MARC_TEST_DIR "/make-foreign.pl", "utf8"});
    ASSERT_EQ(madeUtf8.Status, 0) << madeUtf8.Err;
    const ProgramRun xml = Run({"yaz-marcdump", "-o", "marcxml", temp.Write("foreign-utf8.mrc", madeUtf8.Out).string()});
    ASSERT_EQ(xml.Status, 0) << xml.Err;
    ASSERT_EQ(ReadDump(Run({"yaz-marcdump", "-i", "marcxml", temp.Write("foreign.xml", xml.Out).string()}).Out).Records,
              10u);

    // Řeky's second broader term (Krajina) is dropped; the child (Potoky)
    // given before its parent (Vodní toky) lands under it; the MARC-8 record
    // comes in UTF-8; the deleted one (Vodstvo) is no heading; a line break
    // in a See line becomes a blank. Of the loop
    // Alfa-Beta one link goes, so one of the two is on top.
    const std::string head = "^_Voda^aH2O^cWater^dWater (chemistry)\r\n"
                             "^.^_Řeky^aVeletoky^bJezera^cRivers^eLakes\r\n"
                             "^.^_Vodní toky^cWatercourses\r\n"
                             "^.^.^_Potoky^cBrooks\r\n"
                             "^_Krajina^aKrajinný ráz^cLandscape\r\n"
                             "^_Česká republika^aČesko^aZemě koruny české^cCzech Republic\r\n";
    const std::string tail = "^_Dějiny^cHistory\r\n";
    const std::string betaOnTop = head + "^_Beta\r\n^.^_Alfa\r\n" + tail;
    const std::string alfaOnTop = head + "^_Alfa\r\n^.^_Beta\r\n" + tail;

    for (const char* name : {"foreign.mrc", "foreign.xml"})
    {
        SCOPED_TRACE(name);
        const fs::path records = temp.Path(name);
        const fs::path out = records.string() + ".kzv";
        const ProgramRun import = Run({KZV_TOOL_PATH, "import", records.string(), "-o", out.string()});
        EXPECT_EQ(import.Status, 1) << import.Err;
        const std::string got = ReadBytes(out);
        EXPECT_TRUE(got == betaOnTop || got == alfaOnTop) << got;
        // The record whose broader term was dropped is the one on top.
        const std::string loopBrokenAt = got == alfaOnTop ? "f6" : "f7";

        const std::vector<std::string> lines = Lines(import.Err);
        const std::string prefix = records.string() + ": not imported: ";
        // One line a loss, whatever the text it names holds.
        for (const std::string& line : lines)
            EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        // Each loss once, naming its record.
        EXPECT_EQ(CountContaining(lines, {"record f2:", "Krajina"}), 1u) << import.Err;
        EXPECT_EQ(CountContaining(lines, {"record " + loopBrokenAt + ":"}), 1u) << import.Err;
        EXPECT_EQ(CountContaining(lines, {"record f4:"}), 1u) << import.Err;
        EXPECT_EQ(CountContaining(lines, {"record f3:", "Krajinný"}), 1u) << import.Err;
        // What converted cleanly or came over whole is not named.
        for (const char* id : {"f1:", "f5:", "f8:", "f9:"})
            EXPECT_EQ(CountContaining(lines, {std::string("record ") + id}), 0u) << import.Err;
        // Fields the thesaurus has no place for: once per tag, with the count.
        EXPECT_EQ(CountContaining(lines, {"670", "3"}), 1u) << import.Err;
        for (const char* tag : {"024", "667", "680"})
            EXPECT_EQ(CountContaining(lines, {tag}), 1u) << tag << "\n" << import.Err;
        // The subdivision of Dějiny is left out and said so.
        EXPECT_EQ(CountContaining(lines, {"$x"}), 1u) << import.Err;


        // With a registry the deleted record's identifier stays taken there,
        // and is no loss.
        const fs::path ids = records.string() + ".ids";
        const ProgramRun withIds =
            Run({KZV_TOOL_PATH, "import", records.string(), "-o", out.string(), "--ids", ids.string()});
        EXPECT_EQ(withIds.Status, 1);
        EXPECT_TRUE(ReadBytes(out) == got);
        EXPECT_EQ(CountContaining(Lines(ReadBytes(ids)), {"f4\tdeprecated\t"}), 1u) << ReadBytes(ids);
        EXPECT_EQ(CountContaining(Lines(withIds.Err), {"record f4:"}), 0u) << withIds.Err;
        EXPECT_EQ(Lines(withIds.Err).size() + 2, lines.size()) << "the deleted record and its count only";

        // Exported again under that registry, each heading keeps the
        // catalogue's control number, and the deleted record comes back
        // deleted, so that the catalogue can follow them.
        const fs::path exported = temp.Path("again.mrc");
        const ProgramRun again = Run({KZV_TOOL_PATH, "marc", out.string(), "--ids", ids.string(), "-o", exported.string()});
        EXPECT_EQ(again.Status, 0) << again.Err;
        std::string numbers;
        for (const std::string& line : Lines(Run({"yaz-marcdump", exported.string()}).Out))
            if (line.rfind("001 ", 0) == 0)
                numbers += line.substr(4) + " ";
            else if (line.size() == 24 && line[5] == 'd')
                numbers += "deleted:";
        EXPECT_EQ(numbers, "f1 f2 f9 f8 f3 f5 " + std::string(got == alfaOnTop ? "f6 f7" : "f7 f6") + " f10 deleted:f4 ");
    }
}
