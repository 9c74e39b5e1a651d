// The command-line tool's own behaviour: arguments, exit statuses, reading.

#include "TempDir.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Runs the tool on small files in a temporary folder and compares exit status, standard output and
// error output with exact texts. Most tests go through Tool; those that need a real argument
// vector, no display or a full device start the program with Process. Status 0 means success, 1
// findings, differences or conflicts, and 2 wrong use or a file that cannot be read or written.
// Steps inside a test build on each other: a skos or marc run leaves a registry, FILE.ids, beside
// the thesaurus, and later commands take identifiers and the base URI from it.
class KzvToolTest : public ::testing::Test
{
protected:
    // Writing a name again replaces the file's contents under the same path, which is how tests
    // edit a thesaurus between two commands while its registry stays.
    std::string Write(const std::string& name, const std::string& bytes) { return temp.Write(name, bytes).string(); }

    // Runs the real program without a display, its arguments passed as bytes
    // with no shell between; its output goes to the file outputPath when
    // one is given.
    ToolRun Process(const std::vector<std::string>& args, const std::string& outputPath = {})
    {
        // The outputs go to files, not pipes, so the parent can wait first and read afterwards; a
        // full pipe would block the child. The next run empties both files, so the texts are read
        // before returning.
        const std::string captured = (folder / "process.out").string(), errors = (folder / "process.err").string();
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            // With an outputPath the caller looks at that file itself, and Out stays empty in the
            // result.
            const std::string& outName = outputPath.empty() ? captured : outputPath;
            const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit leaves without running the test program's exit handlers or flushing its copied
            // buffers in the child. 127 is none of the tool's own statuses 0, 1 and 2, so a failed
            // start shows up as a wrong status.
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
                ::_exit(127);
            // By convention the program's own path is the first argument. execv wants pointers to
            // non-const char but does not write through them, which is why the casts are allowed.
            std::vector<char*> argv{const_cast<char*>(KZV_TOOL_PATH)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(KZV_TOOL_PATH, argv.data());
            ::_exit(127);
        }
        // If waitpid gets no child, for example because fork failed, status stays -1. WIFEXITED is
        // false for that value, as it is for a child ended by a signal, so both are reported.
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        return {WEXITSTATUS(status), outputPath.empty() ? ReadBytes(captured) : "", ReadBytes(errors)};
    }

    // Must stay declared before folder, which refers into it: members are initialised in the order
    // of their declaration.
    TempDir temp;
    const std::filesystem::path& folder = temp.Root();
};

} // namespace

// A wrong command line must leave the standard output empty, so a script that redirects it does
// not take the usage text for a result.
TEST_F(KzvToolTest, WrongUseGivesUsageAndStatusTwo)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    // In turn: no command, an unknown one, too few or too many files, an option without its value
    // and an option that does not exist.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"frobnicate"},
        {"check"},
        {"check", file, file},
        {"compare", file},
        {"export"},
        {"export", file, "--depth"},
        {"export", file, "--colour", "red"},
    };
    for (const auto& args : wrong)
    {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.Err.find("usage: kzvtool"), std::string::npos) << ::testing::PrintToString(args);
        EXPECT_EQ(run.Out, "");
    }
    // Help that was asked for is a result: it goes to the standard output with status 0, while the
    // same usage after a mistake goes to the error output with status 2.
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("kzvtool export FILE"), std::string::npos);
    const ToolRun version = Tool({"--version"});
    EXPECT_EQ(version.Status, 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the name and leaves the version number open.
    EXPECT_EQ(version.Out.rfind("kzvtool ", 0), 0u);
}

TEST_F(KzvToolTest, UnreadableFileIsNamedWithTheReasonOnOneLine)
{
    const std::string good = Write("good.kzv", "^_A\r\n");
    const std::string fifo = (folder / "fifo.kzv").string();
    // Nothing ever writes to this FIFO. A tool that simply opened it for reading would wait
    // without end, so the kind of file has to be found out first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = (folder / "loop.kzv").string();
    // The link's target is its own name, taken relative to its folder, so following it never
    // arrives at a file.
    std::filesystem::create_symlink("loop.kzv", loop);
    const std::string locked = Write("locked.kzv", "^_A\r\n");
    // The file can still be removed with the folder afterwards, as that depends on the folder's
    // permissions and not on the file's.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string missing = (folder / "missing.kzv").string();
    struct Case
    {
        // The command line, the path the message must name and the reason it must give. In the two
        // compare cases the missing file stands once in each place, so the message has to name the
        // right one of two.
        std::vector<std::string> Args;
        std::string Named, Reason;
    };
    std::vector<Case> cases = {
        {{"check", missing}, missing, "No such file or directory"},
        {{"check", folder.string()}, folder.string(), "Is a directory"},
        {{"check", fifo}, fifo, "not a regular file"},
        {{"check", "/dev/null"}, "/dev/null", "not a regular file"},
        {{"check", loop}, loop, "Too many levels of symbolic links"},
        {{"check", good + "/x"}, good + "/x", "Not a directory"},
        {{"compare", good, missing}, missing, "No such file or directory"},
        {{"compare", missing, good}, missing, "No such file or directory"},
        {{"export", fifo}, fifo, "not a regular file"},
    };
    // Permission bits stop no one running as root.
    if (::geteuid() != 0)
        cases.push_back({{"export", locked}, locked, "Permission denied"});
    for (const Case& c : cases)
    {
        const ToolRun run = Tool(c.Args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(c.Args);
        EXPECT_EQ(run.Out, "");
        // The whole error output is compared: one line and no usage text after it, since the
        // command itself was well formed.
        EXPECT_EQ(run.Err, "kzvtool: " + c.Named + ": cannot be read: " + c.Reason + "\n");
    }
}

TEST_F(KzvToolTest, CheckNamesLinesNestedTooDeep)
{
    const std::string file = Write("deep.kzv", "^_A^cEA\r\n^.^.^_tooDeep\r\n^.^_A1^cEA1\r\n^.^.^.^_deeper\r\n");
    const ToolRun run = Tool({"check", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, file + ":2: invalid item skipped\n" + file + ":4: invalid item skipped\n");
    // B is a Czech label and X an English one, so both links lead somewhere and a file with
    // nothing to report gives status 0.
    EXPECT_EQ(Tool({"check", Write("fine.kzv", "^_A^cX^bB\r\n^.^_B^cY^eX\r\n")}).Status, 0);
}

TEST_F(KzvToolTest, CheckListsEveryProblemInItsOrder)
{
    // Duplicates sort by the file's bytes (Windows-1250: "\x8A" is Š, before
    // "\xE1", á), equal texts in file order; dead links come last, even with
    // duplicates around, a line naming any heading with that label is good.
    const std::string file = Write("t.kzv", "^_\xE1^cSame^bB^bnobody^e\x8A\r\n"
                                            "^.^.^_deep\r\n"
                                            "^_\x8A^cSame\r\n"
                                            "^_B^c^bB^b/\r\n"
                                            "^_\xE1^c^eSame^eGhost\r\n");
    const ToolRun run = Tool({"check", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, file + ":2: invalid item skipped\n" +
                           file + ":1: duplicate Czech label: \xC3\xA1\n" +
                           file + ":5: duplicate Czech label: \xC3\xA1\n" +
                           file + ":4: duplicate English label: [no name]\n" +
                           file + ":5: duplicate English label: [no name]\n" +
                           file + ":1: duplicate English label: Same\n" +
                           file + ":3: duplicate English label: Same\n" +
                           file + ":1: dead See Also: nobody\n" +
                           file + ":1: dead English See Also: \xC5\xA0\n" +
                           file + ":4: dead See Also: /\n" +
                           file + ":5: dead English See Also: Ghost\n");
    EXPECT_EQ(run.Err, "");
}

// Process takes both display variables out of the environment. The finding shows that the file was
// really read, and the empty error output that nothing complained about a missing display.
TEST_F(KzvToolTest, RealProcessNeedsNoDisplay)
{
    const std::string file = Write("deep.kzv", "^_A^cEA\r\n^.^.^_tooDeep\r\n");
    const ToolRun run = Process({"check", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, file + ":2: invalid item skipped\n");
    EXPECT_EQ(run.Err, "");
}

TEST_F(KzvToolTest, CompareStatusFollowsTheReport)
{
    const std::string tree = Write("tree.kzv", "^_A^cEnA\r\n^.^_A1\r\n^_B\r\n");
    // A file compared with itself has no differences: no output and status 0.
    EXPECT_EQ(Tool({"compare", tree, tree}).Status, 0);
    EXPECT_EQ(Tool({"compare", tree, tree}).Out, "");

    // The other file in Windows-1250: the report is UTF-8 all the same.
    const std::string other = Write("other.kzv", "^_A^cEnA2\r\n^_B\r\n^.^_A1\r\n^_\xC8\x61j\r\n^.^.^.^_deep\r\n");
    // In the other file "a" is written \x61 because a hexadecimal escape takes in as many digits
    // as follow, and a plain a after \xC8 would become part of it.
    const ToolRun run = Tool({"compare", tree, other});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "* A\n"
                       "  *eng  EnA -> EnA2\n"
                       "@ A1 (A -> B)\n"
                       "+ \xC4\x8C\x61j (/)\n");
    // For compare a skipped line is a warning beside the report, so it goes to the error output,
    // naming the file it stands in. For check the same message is a finding on the standard
    // output.
    EXPECT_EQ(run.Err, other + ":5: invalid item skipped\n");
}

TEST_F(KzvToolTest, ExportDrawsTheSubtreeOfTheNamedHeading)
{
    // Windows-1250 input ("\xE8" is č), UTF-8 output.
    const std::string file = Write("t.kzv", "^_A^cEnA^aSee\r\n^.^_A1\r\n^.^.^_A11\r\n^.^_\xE8\r\n^_B\r\n^_B\r\n");
    const ToolRun all = Tool({"export", file});
    EXPECT_EQ(all.Status, 0);
    // A heading with a sibling after it is drawn with +, the last one with a backslash. The bar
    // goes on through the lines below A because B follows, and stops where a branch has ended. Two
    // headings named B are both drawn.
    EXPECT_EQ(all.Out, "/\n+-- A\n|   +-- A1\n|   |   \\-- A11\n|   \\-- \xC4\x8D\n+-- B\n\\-- B\n");

    // Depth counts from the named heading: 1 below A shows A1 and č but not A11. The fields add
    // the English label after a slash, and the See text where a heading has one; A1 and č have
    // neither.
    const ToolRun fromA = Tool({"export", file, "--from", "A", "--depth", "1", "--fields", "cz,en,cz-see"});
    EXPECT_EQ(fromA.Status, 0);
    EXPECT_EQ(fromA.Out, "A/EnA; See: See\n+-- A1\n\\-- \xC4\x8D\n");
    // A depth of -1 draws the starting heading alone, though A1 has a child.
    EXPECT_EQ(Tool({"export", file, "--from", "A1", "--depth", "-1"}).Out, "A1\n");

    const ToolRun none = Tool({"export", file, "--from", "Z"});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Err, "kzvtool: " + file + ": no heading has the Czech label Z\n");
    // A label that two headings share is refused with their number; choosing the first would
    // export a subtree the user may not have meant.
    const ToolRun two = Tool({"export", file, "--from", "B"});
    EXPECT_EQ(two.Status, 2);
    EXPECT_EQ(two.Err, "kzvtool: " + file + ": 2 headings have the Czech label B\n");
    EXPECT_EQ(Tool({"export", file, "--fields", "cz,colour"}).Status, 2);
}

TEST_F(KzvToolTest, FailedOutputIsAnErrorNamingTheReason)
{
    // The dead link to Ghost gives check something to print. With a faultless file it would write
    // nothing, and a full device would not be noticed.
    const std::string file = Write("t.kzv", "^_A^bGhost\r\n^.^_A1\r\n");
    // Small outputs fail only when they are flushed at the end.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"export", file}, {"check", file}, {"compare", file, Write("u.kzv", "^_B\r\n")}, {"--help"}})
    {
        // Every write to /dev/full fails with "No space left on device". This needs the real
        // process, as the failure happens on its standard output.
        const ToolRun run = Process(args, "/dev/full");
        // The failed write outranks the command's own result: without it, check and compare would
        // end with 1 here, export and help with 0.
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.Err, "kzvtool: cannot write the output: No space left on device\n");
    }
}

TEST_F(KzvToolTest, OutputCutByAFullFileSystemIsAnError)
{
    const std::filesystem::path small = folder / "small";
    std::filesystem::create_directory(small);
    // Mounting needs privileges that an ordinary user or a container often lacks, so the test is
    // skipped there and does not fail.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    // 5,000 headings draw far more than 64 KB.
    std::string big;
    // A four-digit heading is drawn in 24 bytes: "+-- ", 19 characters and the line end.
    // Altogether that is about 119,000 bytes against the 65,536 of the file system, so the first
    // part is written and the failure comes in the middle.
    for (int i = 0; i < 5000; ++i)
        big += "^_Heading number " + std::to_string(i) + "\r\n";
    const std::string file = Write("big.kzv", big);
    // The file system is unmounted right after the run and before the expectations, so the
    // temporary folder can be removed whatever they find.
    const ToolRun run = Process({"export", file}, (small / "out.txt").string());
    ::umount(small.c_str());
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "kzvtool: cannot write the output: No space left on device\n");

    // Where it fits, the same output is written whole.
    const ToolRun whole = Process({"export", file});
    EXPECT_EQ(whole.Status, 0);
    // What the program writes through its real standard output must be the same bytes as the text
    // collected inside this process.
    EXPECT_EQ(whole.Out, Tool({"export", file}).Out);
}

TEST_F(KzvToolTest, FromSlashIsTheRoot)
{
    const std::string file = Write("t.kzv", "^_A^cEnA\r\n^.^_A1\r\n^_B\r\n");
    // The first line "///" is the Czech label /, the separator / and the English label /. B has no
    // English label and gets no separator. Depth 1 leaves A1 out.
    const ToolRun root = Tool({"export", file, "--from", "/", "--depth", "1", "--fields", "cz,en"});
    EXPECT_EQ(root.Status, 0) << root.Err;
    // The root's labels are "/" in both languages, as in the editor's export.
    EXPECT_EQ(root.Out, "///\n+-- A/EnA\n\\-- B\n");
    // Naming the root and naming no heading are the same export.
    EXPECT_EQ(Tool({"export", file, "--from", "/"}).Out, Tool({"export", file}).Out);
}

TEST_F(KzvToolTest, DepthIsAWholeDecimalNumber)
{
    const std::string file = Write("t.kzv", "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n");
    // A lenient number parser would read "2levels" as 2, "1.5" as 1 or skip the space in " 1".
    // Each of these, the empty text and a lone sign must be refused.
    for (const std::string depth : {"abc", "", "0x10", "1e3", "1.5", " 1", "1 ", "-", "+", "2levels"})
    {
        const ToolRun run = Tool({"export", file, "--depth", depth});
        EXPECT_EQ(run.Status, 2) << '"' << depth << '"';
        EXPECT_EQ(run.Out, "");
        // The message quotes the value as given, which makes an empty one or a stray space
        // visible, and the usage follows because the command line is wrong.
        EXPECT_EQ(run.Err.rfind("kzvtool: --depth needs a whole number, not \"" + depth + "\"\nusage: kzvtool", 0), 0u)
            << run.Err;
    }
    // 0 means no limit. 99999999999 does not fit in 32 bits and must act as a depth beyond the
    // tree, not as an error. A plus sign and leading zeros are accepted, so +002 is 2. -1 leaves
    // the root alone.
    const std::vector<std::pair<std::string, std::string>> good = {
        {"0", "/\n\\-- A\n    \\-- A1\n        \\-- A11\n"},
        {"99999999999", "/\n\\-- A\n    \\-- A1\n        \\-- A11\n"},
        {"2", "/\n\\-- A\n    \\-- A1\n"},
        {"+002", "/\n\\-- A\n    \\-- A1\n"},
        {"-1", "/\n"},
    };
    for (const auto& [depth, drawn] : good)
    {
        const ToolRun run = Tool({"export", file, "--depth", depth});
        EXPECT_EQ(run.Status, 0) << depth << ": " << run.Err;
        EXPECT_EQ(run.Out, drawn) << depth;
    }
}

TEST_F(KzvToolTest, ArgumentBytesMatchLabelsInTheFilesEncoding)
{
    // "\xE8" is č in Windows-1250, and not UTF-8: it names the heading of a
    // Windows-1250 file, and nothing in a UTF-8 file, without a warning.
    const std::string windows = Write("1250.kzv", "^_\xE8^c\x9A\r\n^.^_A1\r\n^_\xE1\r\n");
    // Process hands the byte over as it is, the way a shell would. The output is UTF-8 all the
    // same: \xE8 is printed as \xC4\x8D and the English label \x9A as \xC5\xA1.
    const ToolRun bytes = Process({"export", windows, "--from", "\xE8", "--fields", "cz,en"});
    EXPECT_EQ(bytes.Status, 0);
    EXPECT_EQ(bytes.Out, "\xC4\x8D/\xC5\xA1\n\\-- A1\n");
    EXPECT_EQ(bytes.Err, "");
    // The same heading named in UTF-8, as a UTF-8 terminal types it.
    EXPECT_EQ(Process({"export", windows, "--from", "\xC4\x8D", "--fields", "cz,en"}).Out, bytes.Out);

    const std::string utf8 = Write("utf8.kzv", "^_\xC4\x8D\r\n");
    const ToolRun none = Process({"export", utf8, "--from", "\xE8"});
    EXPECT_EQ(none.Status, 2);
    EXPECT_EQ(none.Out, "");
    // The label comes back in the message as the byte that was given, not converted, so the user
    // sees what was searched for.
    EXPECT_EQ(none.Err, "kzvtool: " + utf8 + ": no heading has the Czech label \xE8\n");
}

TEST_F(KzvToolTest, SkosKeepsIdentifiersInTheRegistryAcrossEdits)
{
    const std::string file = Write("t.kzv", "^_Státy^cStates\r\n^.^_Česko^cCzechia^bNikde\r\n^_Města^cCities\r\n");
    // The first export numbers the headings in file order: Státy is c1, Česko c2 and Města c3. The
    // expectations after the edit rest on these numbers.
    ToolRun first = Tool({"skos", file, "--base", "http://example.org/t/", "--format", "ntriples"});
    ASSERT_EQ(first.Status, 0) << first.Err;
    // Nikde is no heading, so the link has no concept to point to. It is reported with its line,
    // yet the export succeeds with status 0.
    EXPECT_EQ(first.Err, file + ":2: See Also not exported: Nikde\n");
    EXPECT_NE(first.Out.find("<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#broader> "
                             "<http://example.org/t/c1> ."),
              std::string::npos)
        << first.Out;

    // Česko moved under Města, Státy deleted, in a Windows-1250 file: the
    // base URI comes from the registry, Česko keeps c2, Státy's c1 stays
    // deprecated.
    Write("t.kzv", "^_M\xECsta^cCities\r\n^.^_\xC8" "esko^cCzechia\r\n");
    const std::string out = (folder / "t.nt").string();
    // No --base this time: the output can hold full URIs only because the registry remembers the
    // one given before.
    ToolRun second = Tool({"skos", file, "--format", "ntriples", "-o", out});
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(second.Err, file + ": identifier c1 names no heading any more and is kept as deprecated\n");
    const std::string triples = ReadBytes(out);
    EXPECT_NE(triples.find("<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#broader> "
                           "<http://example.org/t/c3> ."),
              std::string::npos)
        << triples;
    // A published identifier must not vanish or pass to another heading, so c1 stays in the
    // output, marked as deprecated, although Státy is gone from the file.
    EXPECT_NE(triples.find("<http://example.org/t/c1> <http://www.w3.org/2002/07/owl#deprecated> "
                           "\"true\"^^<http://www.w3.org/2001/XMLSchema#boolean> ."),
              std::string::npos)
        << triples;
    EXPECT_NE(triples.find("\"M\xC4\x9Bsta\"@cs"), std::string::npos) << "UTF-8 whatever the file's encoding";
    // The registry keeps the last known labels of the deprecated identifier, in UTF-8 although the
    // thesaurus is now Windows-1250.
    EXPECT_NE(ReadBytes(file + ".ids").find("c1\tdeprecated\t-\tStáty\tStates\n"), std::string::npos);
}

TEST_F(KzvToolTest, SkosWrongUseIsStatusTwo)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    // A base URI may come from the option or from the registry. Here there is neither, because no
    // export has succeeded yet.
    EXPECT_EQ(Tool({"skos", file}).Status, 2) << "no base URI anywhere";
    EXPECT_EQ(Tool({"skos", file, "--base", "http://x/", "--format", "rdfxml"}).Status, 2);
    // Options are read as every command reads them: --title may be repeated,
    // any other only given once.
    const ToolRun twice = Tool({"skos", file, "--base", "http://x/", "--base", "http://y/"});
    EXPECT_EQ(twice.Status, 2);
    EXPECT_EQ(twice.Err.rfind("kzvtool: --base given twice\n", 0), 0u) << twice.Err;
    EXPECT_EQ(Tool({"skos", file, "--base", "http://x/", "--frobnicate"}).Err.rfind("kzvtool: unknown option --frobnicate\n", 0), 0u);
    // RDF readers would refuse these, read them as other URIs, or glue the
    // identifiers onto their last word; the reason is told.
    const std::pair<const char*, const char*> bases[] = {
        {"thesaurus/", "it does not start with a scheme"},
        {"http://x/a b/", "it holds a space"},
        {"http://x/>", "it holds a character no URI may hold (>)"},
        {"http:", "it has no host"},
        {"http://", "it has no host"},
        {"x:", "it has no host"},
        {"urn:isbn:", "a URN needs a namespace and a name"},
        {"http://example.org/kzv", "it does not end in / or #"},
    };
    // The beginning of the message must match, with the refused URI quoted and the reason after
    // it.
    for (const auto& [base, reason] : bases)
    {
        const ToolRun run = Tool({"skos", file, "--base", base});
        EXPECT_EQ(run.Status, 2) << base;
        EXPECT_EQ(run.Err.rfind(std::string("kzvtool: the base URI \"") + base + "\" cannot be used: " + reason, 0), 0u)
            << run.Err;
        // A refused base must not be stored. A registry left behind would also supply the
        // following runs with a base URI and so change what they test.
        EXPECT_FALSE(std::filesystem::exists(file + ".ids")) << base;
    }
    // Titles: text that is no UTF-8, tags of no language tag's shape.
    for (const char* title : {"T\xC3", "T\xE8st@cs", "T@-cs", "T@cs-", "T@cs_CZ"})
    {
        const ToolRun run = Tool({"skos", file, "--base", "http://x/", "--title", title});
        EXPECT_EQ(run.Status, 2) << title;
        EXPECT_EQ(run.Out, "") << title;
        EXPECT_EQ(run.Err.rfind("kzvtool: --title: ", 0), 0u) << title << ": " << run.Err;
        EXPECT_FALSE(std::filesystem::exists(file + ".ids")) << title;
    }
    // The damaged registry comes last because the loops above expect that none exists. The message
    // names the registry and its line, not the thesaurus.
    Write("t.kzv.ids", "not a registry\n");
    const ToolRun broken = Tool({"skos", file, "--base", "http://x/"});
    EXPECT_EQ(broken.Status, 2);
    EXPECT_EQ(broken.Err, "kzvtool: " + file + ".ids:1: not an identifier registry\n");
}

// Titles with a language, without one, and with an @ that is part of the
// text; the file's name that is not UTF-8 becomes a title that is.
TEST_F(KzvToolTest, SkosTitlesAreValidText)
{
    const std::string file = Write("t\xE8.kzv", "^_A\r\n");
    // Without --title the file's name is the title. Its byte \xE8 is not UTF-8 by itself and
    // becomes the replacement character, the bytes \xEF\xBF\xBD.
    const ToolRun named = Tool({"skos", file, "--base", "http://x/", "--format", "ntriples"});
    ASSERT_EQ(named.Status, 0) << named.Err;
    EXPECT_NE(named.Out.find("<http://purl.org/dc/terms/title> \"t\xEF\xBF\xBD.kzv\" ."), std::string::npos)
        << named.Out;
    // The base URI is left out, as the run before stored it in the registry.
    const ToolRun titled = Tool({"skos", file, "--format", "ntriples", "--title", "Tezaurus@cs", "--title",
                                 "Thesaurus@en-GB", "--title", "mail@example.org"});
    ASSERT_EQ(titled.Status, 0) << titled.Err;
    // What follows the last @ counts as a language only if it has the shape of a tag: cs and en-GB
    // do, while example.org has a dot, so the whole address stays text.
    for (const char* title : {"\"Tezaurus\"@cs .", "\"Thesaurus\"@en-GB .", "\"mail@example.org\" ."})
        EXPECT_NE(titled.Out.find(std::string("<http://purl.org/dc/terms/title> ") + title), std::string::npos)
            << title << "\n"
            << titled.Out;
}

// -o never replaces the thesaurus or its registry, whatever name leads to
// them.
TEST_F(KzvToolTest, SkosOutputIsNeverItsOwnInput)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    // A successful export first, so that there is a registry for the refused runs to damage.
    ASSERT_EQ(Tool({"skos", file, "--base", "http://x/"}).Status, 0);
    const std::string registry = ReadBytes(file + ".ids");
    std::filesystem::create_symlink(file, folder / "link.ttl");
    // The folder has to exist for the path through sub/.. to lead back to the thesaurus.
    std::filesystem::create_directory(folder / "sub");
    // This file does not exist, so the clash between --ids and -o has to be seen from the names;
    // there is no file yet to compare.
    const std::string ids = (folder / "other.ids").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", file},
             {"-o", file + ".ids"},
             {"-o", (folder / "sub/../t.kzv").string()},
             {"-o", (folder / "link.ttl").string()},
             {"--ids", ids, "-o", ids}})
    {
        std::vector<std::string> command{"skos", file};
        command.insert(command.end(), args.begin(), args.end());
        const ToolRun run = Tool(command);
        EXPECT_EQ(run.Status, 2) << args.back();
        EXPECT_NE(run.Err.find(" would replace "), std::string::npos) << run.Err;
        // Both files are read again after each refusal, so an output opened too early, which would
        // empty one of them, is noticed.
        EXPECT_EQ(ReadBytes(file), "^_A\r\n") << args.back();
        EXPECT_EQ(ReadBytes(file + ".ids"), registry) << args.back();
    }
    EXPECT_FALSE(std::filesystem::exists(ids));
}

// A new base URI and an output that cannot be written: the registry stays
// as it was, so the next export does not publish under a base never used.
TEST_F(KzvToolTest, SkosThatFailsLeavesTheRegistry)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    ASSERT_EQ(Tool({"skos", file, "--base", "http://example.org/t/"}).Status, 0);
    const std::string registry = ReadBytes(file + ".ids");
    // The new heading and the new base URI would both change the registry if the run succeeded.
    // Without them an unchanged registry would prove nothing.
    Write("t.kzv", "^_A\r\n^_B\r\n");
    const ToolRun missing =
        Tool({"skos", file, "--base", "http://example.org/new/", "-o", (folder / "missing/out.ttl").string()});
    EXPECT_EQ(missing.Status, 2);
    // The message adds that the registry is as it was, so the user knows the export can simply be
    // repeated.
    EXPECT_EQ(missing.Err, "kzvtool: " + (folder / "missing/out.ttl").string() +
                               ": cannot be written: No such file or directory; the registry is as it was\n");
    EXPECT_EQ(ReadBytes(file + ".ids"), registry);

    // The standard output on a full device.
    const ToolRun full = Process({"skos", file, "--base", "http://example.org/new/"}, "/dev/full");
    // Here the failure comes while writing, after the output was opened, and the registry must be
    // left alone in that case too.
    EXPECT_EQ(full.Status, 2);
    EXPECT_EQ(ReadBytes(file + ".ids"), registry) << full.Err;
}

// Two exports of one registry at once, as a scheduled export and a second
// one, each of its own version of the thesaurus: no identifier is given to
// two headings.
TEST_F(KzvToolTest, SkosExportsAtOnceGiveNoIdentifierTwice)
{
    std::string common;
    // The many headings make each run take a while, so the two are likely to overlap.
    for (int i = 0; i < 20000; ++i)
        common += "^_Heading " + std::to_string(i) + "\r\n";
    const std::string file = Write("t.kzv", common + "^_P\r\n^_Q\r\n");
    // This run hands out 20,002 identifiers, so the next free one is c20003. Two exports that both
    // read the registry before either has written it would each give that number to their new
    // heading.
    ASSERT_EQ(Tool({"skos", file, "--base", "http://x/", "-o", (folder / "first.nt").string()}).Status, 0);
    // Under two parents: neither is taken for the other renamed.
    const std::string mine = Write("mine.kzv", common + "^_P\r\n^.^_Mine\r\n^_Q\r\n");
    const std::string theirs = Write("theirs.kzv", common + "^_P\r\n^_Q\r\n^.^_Theirs\r\n");
    const std::string ids = file + ".ids";
    std::vector<pid_t> children;
    // Both children are started before either is waited for; waiting inside this loop would run
    // them one after the other.
    for (const std::string& version : {mine, theirs})
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            // Each version writes an output of its own, while both share the registry given by
            // --ids.
            const std::string out = version + ".nt";
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execl(KZV_TOOL_PATH, KZV_TOOL_PATH, "skos", version.c_str(), "--ids", ids.c_str(), "--format",
                    "ntriples", "-o", out.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(child);
    }
    // Both runs must succeed: the second to reach the registry has to wait or start over, not give
    // up.
    for (const pid_t child : children)
    {
        int status = -1;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The identifier of each new heading, from its own export.
    auto idOf = [](const std::string& triples, const std::string& label) {
        // Finds the triple that gives the label and goes back to the start of its subject. The
        // match begins at the closing bracket, so the result is the opening bracket and the URI. A
        // label that is not found gives an empty text.
        const size_t at = triples.find("> <http://www.w3.org/2004/02/skos/core#prefLabel> \"" + label + "\"@cs");
        const size_t start = triples.rfind("<http://x/", at);
        return at == std::string::npos ? std::string() : triples.substr(start, at - start);
    };
    const std::string mineId = idOf(ReadBytes(mine + ".nt"), "Mine");
    const std::string theirsId = idOf(ReadBytes(theirs + ".nt"), "Theirs");
    ASSERT_FALSE(mineId.empty());
    ASSERT_FALSE(theirsId.empty());
    EXPECT_NE(mineId, theirsId);
    const std::string registry = ReadBytes(ids);
    // With the opening bracket and the base cut off, the identifier must begin a registry line.
    // The later run must therefore keep what the earlier one added, even though its own thesaurus
    // lacks that heading.
    for (const std::string& id : {mineId, theirsId})
        EXPECT_NE(registry.find("\n" + id.substr(std::string("<http://x/").size()) + "\t"), std::string::npos) << id;
}

TEST_F(KzvToolTest, MergeWritesTheMergeAndListsConflicts)
{
    const std::string base = Write("base.kzv", "^_A^cE\r\n^.^_A1\r\n^_B\r\n");
    const std::string mine = Write("mine.kzv", "^_A^cE\r\n^.^_A1^cOne\r\n^_B\r\n");
    const std::string theirs = Write("theirs.kzv", "^_A^cE\r\n^.^_A1\r\n^_B\r\n^.^_B1\r\n");
    // MINE gives A1 an English label and THEIRS adds B1 under B. The edits touch different places,
    // so the result holds both and nothing is reported.
    const ToolRun clean = Tool({"merge", base, mine, theirs});
    EXPECT_EQ(clean.Status, 0) << clean.Err;
    EXPECT_EQ(clean.Out, "^_A^cE\r\n^.^_A1^cOne\r\n^_B\r\n^.^_B1\r\n");
    EXPECT_EQ(clean.Err, "");

    // As git's driver runs it: the result over MINE, conflicts named by it;
    // what merges cleanly is merged all the same.
    const std::string other = Write("other.kzv", "^_A^cE2\r\n^.^_A1\r\n^_B\r\n^.^_B1\r\n");
    Write("mine.kzv", "^_A^cE1\r\n^.^_A1\r\n^_B\r\n");
    // The output is also the MINE input, so the inputs have to be read completely before it is
    // written.
    const ToolRun conflict = Tool({"merge", base, mine, other, "-o", mine});
    EXPECT_EQ(conflict.Status, 1);
    EXPECT_EQ(conflict.Out, "");
    EXPECT_EQ(conflict.Err, mine + ":1: conflict: A: English label changed on both sides (mine: E1, theirs: E2)\n");
    // At the conflict MINE's label E1 stays, and B1 from the other side is still added. No
    // conflict marks are put into the file, so it remains a readable thesaurus.
    EXPECT_EQ(ReadBytes(mine), "^_A^cE1\r\n^.^_A1\r\n^_B\r\n^.^_B1\r\n");
    // mine.kzv now holds the merged text, B1 included. Both sides having added the same heading is
    // no conflict, so one message is left. Without -o the result is named <stdout>.
    EXPECT_EQ(Tool({"merge", base, mine, other}).Err,
              "<stdout>:1: conflict: A: English label changed on both sides (mine: E1, theirs: E2)\n");
    // Under git, OUT is a temporary file: --name gives the path to show.
    EXPECT_EQ(Tool({"merge", base, mine, other, "-o", mine, "--name", "dir/t.kzv"}).Err,
              "dir/t.kzv:1: conflict: A: English label changed on both sides (mine: E1, theirs: E2)\n");

    // A line nested too deep is named, and is not in the result.
    const std::string deep = Write("deep.kzv", "^_A^cE\r\n^.^_A1\r\n^.^.^.^_lost\r\n^_B\r\n");
    // The skipped line is named by the input it stands in, as it has no place in the result. It is
    // a warning and does not change the status.
    const ToolRun skipped = Tool({"merge", base, deep, base});
    EXPECT_EQ(skipped.Status, 0);
    EXPECT_EQ(skipped.Out, "^_A^cE\r\n^.^_A1\r\n^_B\r\n");
    EXPECT_EQ(skipped.Err, deep + ":3: invalid item skipped\n");

    // No common ancestor: an empty file, or /dev/null.
    for (const std::string& none : {Write("empty.kzv", ""), std::string("/dev/null")})
    {
        // merge accepts /dev/null as an empty thesaurus, while check refuses it as no regular
        // file. With an empty base both headings count as added, MINE's first.
        const ToolRun added = Tool({"merge", none, Write("m.kzv", "^_M\r\n"), Write("t.kzv", "^_T\r\n")});
        EXPECT_EQ(added.Status, 0) << none;
        EXPECT_EQ(added.Out, "^_M\r\n^_T\r\n") << none;
    }
}

TEST_F(KzvToolTest, MergeWritesInMinesEncoding)
{
    // "\xE8" is č in Windows-1250; THEIRS, in UTF-8, adds š ("\xC5\xA1").
    const std::string base = Write("base.kzv", "^_\xE8\r\n");
    const std::string theirs = Write("theirs.kzv", "^_\xC4\x8D\r\n^_\xC5\xA1\r\n");
    const struct
    {
        // The bytes of MINE before the merge and after it.
        std::string Mine, Merged;
    } cases[] = {
        {"^_\xE8^cEn\r\n", "^_\xE8^cEn\r\n^_\x9A\r\n"},
        {"\xEF\xBB\xBF^_\xC4\x8D^cEn\r\n", "\xEF\xBB\xBF^_\xC4\x8D^cEn\r\n^_\xC5\xA1\r\n"},
    };
    // The base is Windows-1250 and THEIRS is UTF-8, so č must be compared as text; by bytes it
    // would look deleted and added again. The new š is written as \x9A or \xC5\xA1, following
    // MINE, whose byte order mark is kept as well.
    for (const auto& [mineText, merged] : cases)
    {
        const std::string mine = Write("mine.kzv", mineText);
        const ToolRun run = Tool({"merge", base, mine, theirs, "-o", mine});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadBytes(mine), merged);
    }

    // A heading Windows-1250 cannot hold: nothing is written.
    const std::string mine = Write("mine.kzv", "^_\xE8^cEn\r\n");
    const std::string chinese = Write("chinese.kzv", "^_\xC4\x8D\r\n^_\xE4\xB8\xAD\r\n");
    const ToolRun refused = Tool({"merge", base, mine, chinese, "-o", mine});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err, "kzvtool: " + mine +
                               ": cannot be written: the heading \"\xE4\xB8\xAD\" (line 2 of the file) holds the "
                               "character \xE4\xB8\xAD (U+4E2D), which Windows-1250 cannot hold\n");
    // The refusal must come before the output is opened, or the user's own version would be lost.
    EXPECT_EQ(ReadBytes(mine), "^_\xE8^cEn\r\n");
}

TEST_F(KzvToolTest, MergeErrorsAreStatusTwo)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    const std::string missing = (folder / "missing.kzv").string();
    const std::string out = (folder / "out.kzv").string();
    const struct
    {
        // A command line and the first line of the message it must give, without the program's
        // name.
        std::vector<std::string> Args;
        std::string Problem;
    } wrong[] = {
        {{"merge", file, file}, "merge takes three files: BASE MINE THEIRS"},
        {{"merge", file, file, file, file}, "merge takes three files: BASE MINE THEIRS"},
        {{"merge", file, file, file, "-o"}, "-o needs a value"},
        {{"merge", file, file, file, "--name"}, "--name needs a value"},
        {{"merge", file, file, file, "--frobnicate"}, "unknown option --frobnicate"},
        {{"merge", "-x", file, file, file}, "unknown option -x"},
        {{"merge", file, file, file, "-o", out, "-o", file}, "-o given twice"},
        {{"merge", file, file, file, "--name", "a", "--name", "b"}, "--name given twice"},
        {{"merge-ids", file, file}, "merge-ids takes three registries: BASE MINE THEIRS"},
        {{"merge-ids", file, file, file, "--name", "a"}, "unknown option --name"},
        {{"merge-ids", file, file, file, "-o", out, "-o", file}, "-o given twice"},
    };
    // --name belongs to merge alone, so merge-ids calls it unknown. In the other cases too the
    // first line tells the exact mistake, with the usage after it.
    for (const auto& [args, problem] : wrong)
    {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.Err.rfind("kzvtool: " + problem + "\nusage: kzvtool", 0), 0u) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing written on a wrong argument";
    // The output is named here and must not hide the unreadable input: the message is about
    // THEIRS, without the usage, since the arguments were right.
    const ToolRun unread = Tool({"merge", file, file, missing, "-o", file});
    EXPECT_EQ(unread.Status, 2);
    EXPECT_EQ(unread.Err, "kzvtool: " + missing + ": cannot be read: No such file or directory\n");
    // The folder "no" does not exist. The system's reason after the colon is left open.
    const ToolRun unwritten = Tool({"merge", file, file, file, "-o", (folder / "no" / "out.kzv").string()});
    EXPECT_EQ(unwritten.Status, 2);
    EXPECT_EQ(unwritten.Err.rfind("kzvtool: " + (folder / "no" / "out.kzv").string() + ": cannot be written: ", 0),
              0u)
        << unwritten.Err;
}

TEST_F(KzvToolTest, GitDiffPrintsTheChangeReportUnderAHeader)
{
    const std::string before = Write("old.kzv", "^_A^cEnA\r\n^.^_A1\r\n^_B\r\n");
    const std::string after = Write("new.kzv", "^_A^cEnA2\r\n^_B\r\n^.^_A1\r\n");
    // git passes an external diff the path, then file, object name and mode for the old and the
    // new side. Any 40 hexadecimal digits will do as the object name here.
    const std::string hex(40, '1'), mode = "100644";
    const ToolRun changed = Tool({"git-diff", "t.kzv", before, hex, mode, after, hex, mode});
    EXPECT_EQ(changed.Status, 0) << "git stops on any other status";
    // The report under the header is the one compare prints for the same two files, but compare
    // would end with status 1.
    EXPECT_EQ(changed.Out, "diff --kzv a/t.kzv b/t.kzv\n" + Tool({"compare", before, after}).Out);
    EXPECT_EQ(changed.Out, "diff --kzv a/t.kzv b/t.kzv\n"
                           "* A\n"
                           "  *eng  EnA -> EnA2\n"
                           "@ A1 (A -> B)\n");

    // For an added or deleted file git names /dev/null on the other side. Every heading is then
    // new or gone, listed in file order with its parent.
    const ToolRun added = Tool({"git-diff", "t.kzv", "/dev/null", "0", "0", after, hex, mode});
    EXPECT_EQ(added.Status, 0);
    EXPECT_EQ(added.Out, "diff --kzv a/t.kzv b/t.kzv\n+ A (/)\n+ B (/)\n+ A1 (B)\n");
    const ToolRun deleted = Tool({"git-diff", "t.kzv", before, hex, mode, "/dev/null", "0", "0"});
    EXPECT_EQ(deleted.Out, "diff --kzv a/t.kzv b/t.kzv\n- A (/)\n- A1 (A)\n- B (/)\n");
    // A rename adds the new path and git's message about it.
    const ToolRun renamed = Tool({"git-diff", "t.kzv", before, hex, mode, after, hex, mode, "u.kzv",
                                  "similarity index 90%\nrename from t.kzv\nrename to u.kzv\n"});
    EXPECT_EQ(renamed.Out, "diff --kzv a/t.kzv b/u.kzv\n"
                           "similarity index 90%\nrename from t.kzv\nrename to u.kzv\n" +
                               Tool({"compare", before, after}).Out);
    // For a path with an unresolved conflict git passes the path alone, so there is nothing to
    // compare.
    EXPECT_EQ(Tool({"git-diff", "t.kzv"}).Out, "* Unmerged path t.kzv\n");

    // One argument short of the seven git passes is wrong use.
    EXPECT_EQ(Tool({"git-diff", "t.kzv", before, hex, mode, after, hex}).Status, 2);
    const ToolRun unread = Tool({"git-diff", "t.kzv", before, hex, mode, (folder / "gone").string(), hex, mode});
    EXPECT_EQ(unread.Status, 2);
    EXPECT_EQ(unread.Err, "kzvtool: " + (folder / "gone").string() + ": cannot be read: No such file or directory\n");
}

TEST_F(KzvToolTest, MarcAndImportCarryTheThesaurusAndItsIdentifiers)
{
    const std::string text = "^_Státy^aZemě^cStates^eCities\r\n^.^_Česko^bStáty^cCzechia^dBohemia\r\n^_Města\r\n";
    const std::string file = Write("t.kzv", text);
    // A first SKOS export numbered the headings; MARC 21 uses the same numbers.
    ASSERT_EQ(Tool({"skos", file, "--base", "http://example.org/t/"}).Status, 0);
    // Města moves to the front, so file order no longer agrees with the numbers. If marc numbered
    // the headings anew, Města would become c1 and the check of the registry below would fail.
    Write("t.kzv", "^_Města\r\n^_Státy^aZemě^cStates^eCities\r\n^.^_Česko^bStáty^cCzechia^dBohemia\r\n");
    const std::string records = (folder / "t.mrc").string();
    const ToolRun marc = Tool({"marc", file, "--org", "ABC", "-o", records});
    ASSERT_EQ(marc.Status, 0) << marc.Err;
    EXPECT_EQ(marc.Err, "");

    // Each record's 001 is the heading's identifier, the parent's in 550 $0.
    const std::string ids = (folder / "back.ids").string();
    const ToolRun back = Tool({"import", records, "--ids", ids});
    ASSERT_EQ(back.Status, 0) << back.Err;
    // Nothing may be lost on the way through the records: order, nesting, all the fields and the
    // encoding come back byte for byte.
    EXPECT_EQ(back.Out, ReadBytes(file));
    const std::string registry = ReadBytes(ids);
    // Města keeps c3 although it now comes first. Česko's third column is its parent's identifier
    // c1, and headings at the top have a dash there. The next free number stays above the highest
    // one in use.
    for (const char* line : {"c3\tactive\t-\tMěsta\t\n", "c1\tactive\t-\tStáty\tStates\n",
                             "c2\tactive\tc1\tČesko\tCzechia\n", "next\t4\n"})
        EXPECT_NE(registry.find(line), std::string::npos) << line << " in\n" << registry;

    // MARCXML on the standard output reads back the same.
    const ToolRun xml = Tool({"marc", file, "--format", "marcxml"});
    ASSERT_EQ(xml.Status, 0) << xml.Err;
    EXPECT_EQ(xml.Out.rfind("<?xml", 0), 0u);
    // import is not told the format; it has to recognise MARCXML by itself.
    const ToolRun xmlBack = Tool({"import", Write("t.xml", xml.Out)});
    EXPECT_EQ(xmlBack.Status, 0) << xmlBack.Err;
    EXPECT_EQ(xmlBack.Out, ReadBytes(file));
}

TEST_F(KzvToolTest, MarcListsWhatNoRecordCanHoldAndImportWhatItCannotCarry)
{
    // A MARC field adds two indicators, a two-byte subfield code and a terminator to its text:
    // 10,000 + 5 = 10,005 bytes. The directory gives a field's length in four digits, so 9,999 is
    // the limit.
    const std::string file = Write("t.kzv", "^_A\r\n^_" + std::string(10000, 'x') + "^cLong\r\n");
    const ToolRun marc = Tool({"marc", file, "-o", (folder / "t.mrc").string()});
    EXPECT_EQ(marc.Status, 1);
    EXPECT_EQ(marc.Err, file + ":2: not exported: the Czech label: with it the field would take 10,005 bytes, more "
                               "than the 9,999 a field of a record holds\n");
    const ToolRun back = Tool({"import", (folder / "t.mrc").string()});
    EXPECT_EQ(back.Status, 0) << back.Err;
    // The heading itself is not dropped with its Czech label: the second record comes back with
    // the English label alone.
    EXPECT_EQ(back.Out, "^_A\r\n^cLong\r\n");

    // A deleted record is reported, and counted, unless a registry keeps it.
    const std::string deleted = Write("t.kzv", "^_A\r\n^_B\r\n");
    // Registers B as c2. Once B is removed from the file, marc still writes c2, as a deleted
    // record.
    ASSERT_EQ(Tool({"skos", deleted, "--base", "http://example.org/t/"}).Status, 0);
    Write("t.kzv", "^_A\r\n");
    ASSERT_EQ(Tool({"marc", deleted, "-o", (folder / "d.mrc").string()}).Status, 0);
    const ToolRun lost = Tool({"import", (folder / "d.mrc").string()});
    // Without --ids there is nowhere to keep c2, so the import names the loss, counts it and ends
    // with status 1.
    EXPECT_EQ(lost.Status, 1);
    EXPECT_EQ(lost.Out, "^_A\r\n");
    const std::string name = (folder / "d.mrc").string();
    EXPECT_EQ(lost.Err, name + ": not imported: record c2: deleted in the catalogue, so no heading\n" + name +
                            ": not imported: deleted records: 1\n");
    // The same records with a registry to write: c2 is kept there as deprecated, nothing is lost
    // and the status is 0.
    const ToolRun kept = Tool({"import", name, "--ids", (folder / "d.ids").string()});
    EXPECT_EQ(kept.Status, 0) << kept.Err;
    EXPECT_NE(ReadBytes((folder / "d.ids").string()).find("c2\tdeprecated\t-\tB\t\n"), std::string::npos);
}

TEST_F(KzvToolTest, MarcAndImportRefuseWhatWouldLoseAFile)
{
    const std::string file = Write("t.kzv", "^_A\r\n");
    const std::string records = (folder / "t.mrc").string();
    ASSERT_EQ(Tool({"marc", file, "-o", records}).Status, 0);
    const std::string registry = ReadBytes(file + ".ids");
    // A valid registry without entries. Even this one, with nothing in it to lose, must not be
    // replaced.
    const std::string existing = Write("old.ids", "kzv-ids 1\nbase\t\nnext\t1\n");
    // Values that a record cannot take, outputs that would replace an input or each other, a
    // repeated option and an option without its value.
    const std::vector<std::vector<std::string>> usage{
        {"marc", file, "--format", "json"},
        {"marc", file, "--org", "A B"},
        {"marc", file, "--source", ""},
        {"marc", file, "-o", file},
        {"marc", file, "-o", file + ".ids"},
        {"marc", file, "--org", "A", "--org", "B"},
        {"import", records, "-o", records},
        {"import", records, "--ids", records},
        {"import", records, "-o", (folder / "x").string(), "--ids", (folder / "x").string()},
        {"import", records, "--scheme"},
    };
    for (const auto& args : usage)
    {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(run.Err.find("usage: kzvtool"), std::string::npos) << run.Err;
    }
    // In a MARC leader, byte 5 is the record status, n for new, and byte 6 the type, z for
    // authority data. Finding them shows that none of the refused runs wrote over the records.
    EXPECT_EQ(ReadBytes(records).substr(5, 2), "nz");
    EXPECT_EQ(ReadBytes(file), "^_A\r\n");

    // An existing registry is never replaced; nothing is written then.
    const std::string out = (folder / "new.kzv").string();
    // The registry must be checked before the thesaurus is written, or a refused import would
    // leave half of its result behind.
    const ToolRun replacing = Tool({"import", records, "-o", out, "--ids", existing});
    EXPECT_EQ(replacing.Status, 2);
    EXPECT_EQ(replacing.Err, "kzvtool: " + existing +
                                 ": exists; an import writes a new identifier registry and replaces none\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    // No MARC at all, or broken records: an error, nothing written.
    for (const std::string& bytes : {std::string("^_A\r\n"), ReadBytes(records).substr(0, 40)})
    {
        const ToolRun broken = Tool({"import", Write("in.mrc", bytes), "-o", out});
        EXPECT_EQ(broken.Status, 2);
        EXPECT_EQ(broken.Err.rfind("kzvtool: " + (folder / "in.mrc").string() + ": cannot be imported: ", 0), 0u)
            << broken.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    // A failed write of the records leaves the registry as it was.
    Write("t.kzv", "^_A\r\n^_B\r\n");
    // B is new and would get an identifier. It must not enter the registry when the records that
    // use it were not written.
    const ToolRun full = Process({"marc", file}, "/dev/full");
    EXPECT_EQ(full.Status, 2);
    EXPECT_EQ(ReadBytes(file + ".ids"), registry) << full.Err;
    // The same rule for an output that cannot even be opened, because its folder does not exist.
    const ToolRun missing = Tool({"marc", file, "-o", (folder / "missing/t.mrc").string()});
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(ReadBytes(file + ".ids"), registry);
}
