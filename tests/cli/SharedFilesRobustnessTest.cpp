// The real program among files that are shared, renamed, edited and named twice: a file under
// two names, an edit saved during a batch, pipes and devices as sources and destinations,
// numbered backups with gaps, links in shared folders. Nothing the user had is ever lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

const std::string kOriginal = "\xC0\xC1 text\n";
const std::string kConverted = "\xE1\xE2 text\n";
// Text that -f auto reads as cp1251 with the shipped tables, and the same in UTF-8.
const std::string kRussian = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xDD\xF2\xEE \xEE\xE1\xFB\xF7\xED\xFB\xE9 "
                             "\xF0\xF3\xF1\xF1\xEA\xE8\xE9 \xF2\xE5\xEA\xF1\xF2 \xE4\xEB\xFF \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE8.\n";
const std::string kRussianUtf8 = "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u042D\u0442\u043E "
                                 "\u043E\u0431\u044B\u0447\u043D\u044B\u0439 \u0440\u0443\u0441\u0441\u043A\u0438\u0439 "
                                 "\u0442\u0435\u043A\u0441\u0442 \u0434\u043B\u044F \u043F\u0440\u043E\u0432\u0435\u0440\u043A\u0438.\n";

std::string LargeText(std::size_t size) {
    std::string text;
    text.reserve(size + 8);
    while (text.size() < size) text += "\xC0\xC1 abc\n";
    text.resize(size);
    return text;
}

std::string Converted(std::string text) {
    for (char& c : text) {
        if (c == '\xC0') c = '\xE1';
        else if (c == '\xC1') c = '\xE2';
    }
    return text;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t TemporaryNamesIn(const std::string& folder) {
    const auto names = NamesIn(folder);
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(".vkt-"); }));
}

// Quoted for sh, for the runs that need the shell's redirections.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class SharedFiles : public ::testing::Test {
protected:
    SharedFiles() {
        tables.Write("a.tab", "#A\r\n0410 C0\r\n0411 C1\r\n");
        tables.Write("b.tab", "#B\r\n0410 E1\r\n0411 E2\r\n");
    }
    // With -t a the sets are the same and a destination gets a byte-for-byte copy.
    std::vector<std::string> Command(std::vector<std::string> args, const std::string& to = "b") const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "-q", "--tables", tables.Path(), "-f", "a", "-t", to});
        return args;
    }
    // Each source's set detected among the shipped tables.
    static std::vector<std::string> DetectingCommand(std::vector<std::string> args) {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "-q", "-f", "auto", "-t", "UTF-8"});
        return args;
    }
    std::string ShellCommand(const std::vector<std::string>& args, const std::string& to = "b") const {
        std::string line;
        for (const auto& arg : Command(args, to)) line += Quoted(arg) + " ";
        return line;
    }
    test::ProcessResult Shell(const std::string& line) const { return test::RunProcess({"/bin/sh", "-c", line}); }
    test::TempFolder tables, data;
};

// A file named twice in one batch is converted once, whatever the two names are and however
// far apart they stand; its backup is its original.
TEST_F(SharedFiles, OneFileUnderTwoNamesIsConvertedOnce) {
    std::vector<std::string> farApart;
    for (int i = 0; i < 250; ++i) farApart.push_back("f" + std::to_string(i) + ".txt");
    const struct {
        std::string situation;
        std::vector<std::string> options;
        std::vector<std::string> between;  // files named between the two names
        std::string first, second;
        std::string backup;
        bool detect = false;  // -f auto -t UTF-8, and the text is kRussian
    } cases[] = {
        {"a link, then its target", {"-b"}, {}, "l.txt", "a.txt", "a.txt.bak"},
        {"a name and ./ the name", {"--backup=numbered"}, {}, "a.txt", "./a.txt", "a.txt.bak"},
        {"a link and its target 250 files apart", {"-i"}, farApart, "l.txt", "a.txt", ""},
        {"a link, then its target, each set detected", {"-b"}, {}, "l.txt", "a.txt", "a.txt.bak", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove(entry);
        const std::string original = c.detect ? kRussian : kOriginal;
        const std::string converted = c.detect ? kRussianUtf8 : kConverted;
        data.Write("a.txt", original);
        std::filesystem::create_symlink("a.txt", data.Path("l.txt"));
        std::vector<std::string> args = c.options;
        args.push_back(data.Path(c.first));
        for (const auto& name : c.between) {
            data.Write(name, kOriginal);
            args.push_back(data.Path(name));
        }
        args.push_back(c.second.starts_with("./") ? data.Path() + c.second : data.Path(c.second));
        const auto result = test::RunProcess(c.detect ? DetectingCommand(args) : Command(args));
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(data.Read("a.txt"), converted);
        if (!c.backup.empty()) {
            EXPECT_EQ(data.Read(c.backup), original);
        }
        EXPECT_NE(result.Err.find(": named again: the same file as " + data.Path(c.first) + ", converted once\n"),
                  std::string::npos)
            << result.Err;
        for (const auto& name : c.between) EXPECT_EQ(data.Read(name), kConverted) << name;
    }
}

// With -b a a.bak, a's original would be kept where a.bak's own text is: neither is converted.
TEST_F(SharedFiles, ASourceThatIsTheBackupOfAnotherIsRefused) {
    data.Write("a.txt", kOriginal);
    data.Write("a.txt.bak", "the older backup \xC0\n");
    const auto result = test::RunProcess(Command({"-b", data.Path("a.txt"), data.Path("a.txt.bak")}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: " + data.Path("a.txt") + ": its backup would replace " +
                              data.Path("a.txt.bak") + ", a source of this batch; neither is converted\n" +
                              "vkt-convert: " + data.Path("a.txt.bak") + ": the backup of " + data.Path("a.txt") +
                              " would replace it, and both are sources of this batch; neither is converted\n");
    EXPECT_EQ(data.Read("a.txt"), kOriginal);
    EXPECT_EQ(data.Read("a.txt.bak"), "the older backup \xC0\n");
}

// An edit saved while the batch converts a file, before the file's output takes its place,
// is kept: the output is dropped and the file reported. The other files are converted.
TEST_F(SharedFiles, AnEditSavedDuringABatchIsKept) {
    for (std::size_t size = 32 << 20;; size *= 2) {
        SCOPED_TRACE(size);
        data.Write("a.txt", kOriginal);
        data.Write("big.txt", LargeText(size));
        test::ProcessResult result;
        std::thread run([&] { result = test::RunProcess(Command({"-i", data.Path("a.txt"), data.Path("big.txt")})); });
        // Both temporary files: a.txt is converted, big.txt is being converted.
        for (int wait = 0; wait < 20000 && TemporaryNamesIn(data.Path()) < 2; ++wait) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        test::WriteWholeFile(data.Path("a.txt"), kOriginal + "IMPORTANT EDIT\n");
        run.join();
        if (result.ExitCode == 0 && size < (256u << 20)) continue;  // the edit came too late
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "vkt-convert: " + data.Path("a.txt") + ": changed while it was converted; left as it is\n");
        EXPECT_EQ(data.Read("a.txt"), kOriginal + "IMPORTANT EDIT\n");
        EXPECT_TRUE(data.Read("big.txt") == Converted(LargeText(size)));
        EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{"a.txt", "big.txt"}));
        break;
    }
}

// Standard output appended to the source would grow it until the disk is full, converted or
// copied (the same set on both sides). The shell's limit of a file's size stops a run that
// would.
TEST_F(SharedFiles, OutputAppendedToItsSourceIsRefused) {
    for (const std::string to : {"b", "a"}) {
        SCOPED_TRACE("-t " + to);
        data.Write("a.txt", kOriginal);
        const auto result = Shell("ulimit -f 1024; " + ShellCommand({"--force", data.Path("a.txt"), "-"}, to) + ">> " +
                                  Quoted(data.Path("a.txt")));
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "vkt-convert: " + data.Path("a.txt") + ": the output is the source\n");
        EXPECT_EQ(data.Read("a.txt"), kOriginal);
    }
}

std::optional<ino_t> InodeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_ino;
}

// A copy (the same set on both sides) whose destination is its source under another name
// leaves the file as it was: a second name of it, a link to it, the -d folder that holds it.
// Standard input read from the destination is read whole before the destination is replaced.
TEST_F(SharedFiles, ACopyOntoItsOwnSourceLeavesItWhole) {
    const std::string text = LargeText(200000);
    const struct {
        std::string situation;
        std::string line;  // for the shell
    } cases[] = {
        {"a second name", ShellCommand({"--overwrite", data.Path("a.txt"), data.Path("second.txt")}, "a")},
        {"a link", ShellCommand({"--overwrite", data.Path("a.txt"), data.Path("link.txt")}, "a")},
        {"the -d folder", ShellCommand({"--overwrite", "-d", data.Path(), data.Path("a.txt")}, "a")},
        {"standard input", ShellCommand({"--overwrite", "-", data.Path("a.txt")}, "a") + "< " + Quoted(data.Path("a.txt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove(entry);
        data.Write("a.txt", text);
        std::filesystem::create_hard_link(data.Path("a.txt"), data.Path("second.txt"));
        std::filesystem::create_symlink("a.txt", data.Path("link.txt"));
        const auto inode = InodeOf(data.Path("a.txt"));
        const auto result = Shell(c.line);
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_TRUE(data.Read("a.txt") == text) << data.Read("a.txt").value_or("").size() << " bytes";
        EXPECT_TRUE(std::filesystem::is_symlink(data.Path("link.txt")));
        EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{"a.txt", "link.txt", "second.txt"}));
        if (c.situation != "standard input") {
            EXPECT_EQ(InodeOf(data.Path("a.txt")), inode);
            EXPECT_EQ(InodeOf(data.Path("second.txt")), inode);
        }
    }
}

// Everything written into a pipe until its writer closes it.
std::string ReadPipe(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return text;
}

bool IsPipe(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A pipe as the destination, named or in the -d folder, is written as a stream (as > writes
// it): the program waits for the pipe's reader, which comes late, and the output reaches it
// whole, small or large; the pipe stays a pipe.
TEST_F(SharedFiles, APipeAsTheDestinationIsWrittenAsAStream) {
    std::filesystem::create_directory(data.Path("out"));
    for (const std::size_t size : {10u, 200000u}) {
        const std::string text = LargeText(size);
        data.Write("s.txt", text);
        const struct {
            std::string situation, pipe;
            std::vector<std::string> args;
        } cases[] = {
            {"named", data.Path("p"), {data.Path("s.txt"), data.Path("p")}},
            {"in the -d folder", data.Path("out/s.txt"), {"-d", data.Path("out"), data.Path("s.txt")}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.situation + " " + std::to_string(size));
            std::filesystem::remove(c.pipe);
            ASSERT_EQ(::mkfifo(c.pipe.c_str(), 0600), 0);
            test::ProcessResult result;
            std::thread run([&] { result = test::RunProcess(Command(c.args)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            std::string received;
            std::atomic<bool> read = false;
            std::thread reader([&] {
                received = ReadPipe(c.pipe);
                read = true;
            });
            run.join();
            // A program that did not wait for the reader has left it waiting for a writer.
            while (!read) {
                if (const int writer = ::open(c.pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                    ::close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            reader.join();
            EXPECT_EQ(result.ExitCode, 0) << result.Err;
            EXPECT_TRUE(received == Converted(text)) << received.size() << " bytes received";
            EXPECT_TRUE(IsPipe(c.pipe));
            EXPECT_EQ(TemporaryNamesIn(data.Path()) + TemporaryNamesIn(data.Path("out")), 0u);
        }
    }
    const auto toNull = test::RunProcess(Command({data.Path("s.txt"), "/dev/null"}));
    EXPECT_EQ(toNull.ExitCode, 0) << toNull.Err;
}

// A pipe, /dev/stdin and a file of /proc are read once, as streams, to their end; in place a
// pipe is refused before it is read.
TEST_F(SharedFiles, SourcesThatAreNoFilesAreReadAsStreams) {
    const std::string text = LargeText(100000);
    data.Write("s.txt", text);
    const std::string pipe = data.Path("p");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto fromPipe = Shell("cat " + Quoted(data.Path("s.txt")) + " > " + Quoted(pipe) + " & " +
                                ShellCommand({pipe, data.Path("o1.txt")}));
    EXPECT_EQ(fromPipe.ExitCode, 0) << fromPipe.Err;
    EXPECT_TRUE(data.Read("o1.txt") == Converted(text));

    const auto fromStdin = Shell(ShellCommand({"/dev/stdin", data.Path("o2.txt")}) + "< " + Quoted(data.Path("s.txt")));
    EXPECT_EQ(fromStdin.ExitCode, 0) << fromStdin.Err;
    EXPECT_TRUE(data.Read("o2.txt") == Converted(text));

    const auto fromProc = test::RunProcess(Command({"--force", "/proc/self/status", data.Path("o3.txt")}));
    EXPECT_EQ(fromProc.ExitCode, 0) << fromProc.Err;
    EXPECT_NE(data.Read("o3.txt").value_or("").find("Name:"), std::string::npos);

    for (const std::string flag : {"-i", "-b"}) {
        const auto inPlace = test::RunProcess(Command({flag, pipe}));
        EXPECT_EQ(inPlace.ExitCode, 1);
        EXPECT_EQ(inPlace.Err, "vkt-convert: " + pipe + ": not a regular file; it cannot be converted in place\n");
        EXPECT_TRUE(IsPipe(pipe));
    }
}

// Numbered backups as GNU cp keeps them: one above the highest number there, gaps or not;
// "existing" numbers them once any numbered backup exists.
TEST_F(SharedFiles, NumberedBackupsFollowTheHighestNumber) {
    const struct {
        std::string control;
        std::vector<std::string> before;
        std::string expected;  // the name the original gets
    } cases[] = {
        {"numbered", {}, "s.txt.bak"},
        {"numbered", {"s.txt.bak"}, "s.txt.bak.~1~"},
        {"numbered", {"s.txt.bak", "s.txt.bak.~2~"}, "s.txt.bak.~3~"},
        {"numbered", {"s.txt.bak.~9~", "s.txt.bak.~10~"}, "s.txt.bak.~11~"},
        {"existing", {"s.txt.bak"}, "s.txt.bak"},
        {"existing", {"s.txt.bak", "s.txt.bak.~2~"}, "s.txt.bak.~3~"},
        {"simple", {"s.txt.bak.~4~"}, "s.txt.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control + " " + c.expected);
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove(entry);
        data.Write("s.txt", kOriginal);
        for (const auto& name : c.before) data.Write(name, "older " + name);
        const auto result = test::RunProcess(Command({"--backup=" + c.control, data.Path("s.txt")}));
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(data.Read(c.expected), kOriginal);
        for (const auto& name : c.before) {
            if (name != c.expected) {
                EXPECT_EQ(data.Read(name), "older " + name);
            }
        }
    }
}

// The suffix of the backup as GNU cp and mv read it: --suffix (-S), else SIMPLE_BACKUP_SUFFIX
// (set and not empty), else .bak; one that is empty or holds a / is a usage error and nothing
// is converted.
TEST_F(SharedFiles, BackupSuffixFromTheOptionOrTheVariable) {
    const std::string usage = ": the backup suffix is added to each SOURCE's name; it cannot be empty or hold a /\n";
    const struct {
        std::vector<std::string> options;
        std::optional<std::string> variable;  // SIMPLE_BACKUP_SUFFIX; nullopt: unset
        std::vector<std::string> before;
        std::string backup;                   // the name the original gets; empty: refused
        std::string err;
    } cases[] = {
        {{"-b"}, std::nullopt, {}, "s.txt.bak", ""},
        {{"-b", "-S", ".orig"}, std::nullopt, {}, "s.txt.orig", ""},
        {{"-b", "--suffix=~"}, std::nullopt, {}, "s.txt~", ""},
        {{"-b"}, ".env", {}, "s.txt.env", ""},
        {{"-b", "--suffix", ".opt"}, ".env", {}, "s.txt.opt", ""},
        {{"-b"}, "", {}, "s.txt.bak", ""},
        {{"--backup=numbered", "-S", ".old"}, std::nullopt, {"s.txt.old"}, "s.txt.old.~1~", ""},
        {{"-b", "--suffix="}, std::nullopt, {}, "", "vkt-convert: --suffix=" + usage},
        {{"-b", "-S", "x/y"}, ".env", {}, "", "vkt-convert: --suffix=x/y" + usage},
        {{"-b"}, "a/b", {}, "", "vkt-convert: SIMPLE_BACKUP_SUFFIX=a/b" + usage},
        {{"-i", "-S", ".x"}, std::nullopt, {}, "", "vkt-convert: --suffix names the backup's suffix and goes with --backup\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options) + " " + c.variable.value_or("(unset)"));
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove(entry);
        data.Write("s.txt", kOriginal);
        for (const auto& name : c.before) data.Write(name, "older " + name);
        std::vector<std::string> args = c.options;
        args.push_back(data.Path("s.txt"));
        std::vector<std::string> argv = {"/usr/bin/env"};
        if (c.variable) argv.push_back("SIMPLE_BACKUP_SUFFIX=" + *c.variable);
        else argv.insert(argv.end(), {"-u", "SIMPLE_BACKUP_SUFFIX"});
        for (auto& arg : Command(args)) argv.push_back(std::move(arg));
        const auto result = test::RunProcess(argv);
        EXPECT_EQ(result.ExitCode, c.backup.empty() ? 2 : 0);
        EXPECT_EQ(result.Err, c.err);
        EXPECT_EQ(data.Read("s.txt"), c.backup.empty() ? kOriginal : kConverted);
        std::vector<std::string> names = c.before;
        names.push_back("s.txt");
        if (!c.backup.empty()) names.push_back(c.backup);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(NamesIn(data.Path()), names);
        if (!c.backup.empty()) {
            EXPECT_EQ(data.Read(c.backup), kOriginal);
        }
    }
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A new output takes its source's permission bits less the umask, as a copy does: a secret
// stays secret in every mode that makes a new file, converted or copied (the same set on both
// sides).
TEST_F(SharedFiles, ANewOutputTakesTheSourcesPermissions) {
    std::filesystem::create_directory(data.Path("out"));
    const struct {
        mode_t source, umask, output;
    } modes[] = {{0600, 022, 0600}, {0664, 027, 0640}, {0755, 022, 0755}};
    for (const auto& m : modes) {
        const struct {
            std::vector<std::string> args;
            std::string output;
            std::string to = "b";
        } runs[] = {
            {{data.Path("secret.txt"), data.Path("o.txt")}, data.Path("o.txt")},
            {{"-d", data.Path("out"), data.Path("secret.txt")}, data.Path("out/secret.txt")},
            {{data.Path("secret.txt")}, data.Path("secret.b.txt")},
            {{data.Path("secret.txt"), data.Path("o.txt")}, data.Path("o.txt"), "a"},
            {{"-d", data.Path("out"), data.Path("secret.txt")}, data.Path("out/secret.txt"), "a"},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(std::to_string(m.source) + " " + run.output + " -t " + run.to);
            std::filesystem::remove(run.output);
            data.Write("secret.txt", kOriginal);
            ASSERT_EQ(::chmod(data.Path("secret.txt").c_str(), m.source), 0);
            const mode_t previous = ::umask(m.umask);
            const auto result = test::RunProcess(Command(run.args, run.to));
            ::umask(previous);
            EXPECT_EQ(result.ExitCode, 0) << result.Err;
            EXPECT_EQ(data.Read(run.output.substr(data.Path().size())), run.to == "b" ? kConverted : kOriginal);
            EXPECT_EQ(ModeOf(run.output), m.output);
        }
    }
}

// An empty name is no name left out.
TEST_F(SharedFiles, AnEmptyNameIsAUsageError) {
    data.Write("s.txt", kOriginal);
    const std::vector<std::string> cases[] = {
        {data.Path("s.txt"), ""}, {"-o", "", data.Path("s.txt")}, {"-d", "", data.Path("s.txt")}};
    for (const auto& args : cases) {
        const auto result = test::RunProcess(Command(args));
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Err, "vkt-convert: an empty name is no file: give SOURCE, DESTINATION, -o and -d a name\n");
    }
    EXPECT_EQ(NamesIn(data.Path()), std::vector<std::string>{"s.txt"});
}

// Links the program must not write through: one that leads nowhere, one in a circle, and, in
// a sticky folder that all may write, one that another user planted there.
TEST_F(SharedFiles, LinksThatAreNotWrittenThrough) {
    data.Write("s.txt", kOriginal);
    std::filesystem::create_directory(data.Path("victim"));
    data.Write("victim/config.txt", "victim's own\n");
    std::filesystem::create_directory(data.Path("shared"));
    ASSERT_EQ(::chmod(data.Path("shared").c_str(), 01777), 0);
    std::filesystem::create_symlink("nowhere.txt", data.Path("dangling.txt"));
    std::filesystem::create_symlink("loop.txt", data.Path("loop.txt"));
    std::filesystem::create_symlink(data.Path("victim/config.txt"), data.Path("shared/out.txt"));
    const bool planted = ::geteuid() == 0 && ::lchown(data.Path("shared/out.txt").c_str(), 65534, 65534) == 0;
    const struct {
        std::string name, reason;
    } cases[] = {
        {"dangling.txt", "a link that leads to no file"},
        {"loop.txt", "Too many levels of symbolic links"},
        {"shared/out.txt", "a link in a shared folder, made by another user; not followed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name.starts_with("shared") && !planted) continue;
        const auto result = test::RunProcess(Command({"--overwrite", data.Path("s.txt"), data.Path(c.name)}));
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "vkt-convert: " + data.Path(c.name) + ": can't create the destination (" + c.reason + ")\n");
        EXPECT_TRUE(std::filesystem::is_symlink(data.Path(c.name)));
    }
    EXPECT_FALSE(data.Exists("nowhere.txt"));
    EXPECT_EQ(data.Read("victim/config.txt"), "victim's own\n");
    EXPECT_EQ(TemporaryNamesIn(data.Path()) + TemporaryNamesIn(data.Path("shared")), 0u);
}

// In a sticky folder, a backup of another user's file cannot be made; the failure leaves no
// second name of the file behind, however often it is tried.
TEST_F(SharedFiles, AFailedBackupLeavesNothingBehind) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user here";
    ::chmod(tables.Path().c_str(), 0755);
    ::chmod(data.Path().c_str(), 01777);
    if (test::RunProcessAs(65534, 65534, Command({"--list"})).ExitCode != 0) {
        GTEST_SKIP() << "the user nobody cannot reach the program or its tables here";
    }
    data.Write("s.txt", kOriginal);
    ASSERT_EQ(::chmod(data.Path("s.txt").c_str(), 0666), 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = test::RunProcessAs(65534, 65534, Command({"-b", data.Path("s.txt")}));
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_NE(result.Err.find("(Operation not permitted)"), std::string::npos) << result.Err;
        EXPECT_EQ(data.Read("s.txt"), kOriginal);
        EXPECT_EQ(NamesIn(data.Path()), std::vector<std::string>{"s.txt"});
    }
}

// A name with a newline or an escape sequence reaches the terminal quoted, as GNU tools quote
// it: it cannot forge a line of its own, nor move the cursor.
TEST_F(SharedFiles, ControlCharactersInNamesAreShownEscaped) {
    const std::string forged = "gone.txt: Source file not exist.\nvkt-convert: report.txt";
    const auto result = test::RunProcess(Command({"-i", data.Path(forged)}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    EXPECT_NE(result.Err.find("'" + data.Path("gone.txt: Source file not exist.") + "'$'\\n''vkt-convert: report.txt'"),
              std::string::npos)
        << result.Err;
    const auto escape = test::RunProcess(Command({"-i", data.Path("red\x1b[31m.txt")}));
    EXPECT_EQ(escape.Err.find('\x1b'), std::string::npos) << escape.Err;
    EXPECT_NE(escape.Err.find("$'\\033'"), std::string::npos) << escape.Err;
}

// --check wants a code table, a file of a few KiB: a device without end or a pipe is refused
// at once, and --detect reads a pipe once, to a sample.
TEST_F(SharedFiles, CheckAndDetectEndOnWhatIsNoFile) {
    const std::string pipe = data.Path("p");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), pipe}) {
        const auto check = test::RunProcess({VKT_CONVERT_PATH, "--tables", tables.Path(), "--check", name});
        EXPECT_EQ(check.ExitCode, 1);
        EXPECT_EQ(check.Err, "vkt-convert: " + name + ": not a regular file; a code table is a file\n");
    }
    const auto detect = Shell("printf 'plain text\\n' > " + Quoted(pipe) + " & " + Quoted(VKT_CONVERT_PATH) +
                              " --tables " + Quoted(tables.Path()) + " --detect " + Quoted(pipe));
    EXPECT_EQ(detect.ExitCode, 0) << detect.Err;
    EXPECT_NE(detect.Out.find(pipe), std::string::npos) << detect.Out;
}

// In place, the access list and the other extended attributes go with the converted file:
// nobody gains or loses access by a conversion.
TEST_F(SharedFiles, AccessListsAndAttributesStayInPlace) {
    data.Write("s.txt", kOriginal);
    ::chmod(data.Path("s.txt").c_str(), 0640);
    const std::string file = Quoted(data.Path("s.txt"));
    if (Shell("setfacl -m u:1000:r,g::-,m::r " + file + " && setfattr -n user.note -v kept " + file).ExitCode != 0) {
        GTEST_SKIP() << "setfacl and setfattr (packages acl and attr) or the file system's support are missing";
    }
    const auto before = Shell("getfacl -cn " + file + " && getfattr -n user.note --only-values " + file);
    EXPECT_NE(before.Out.find("user:1000:r--"), std::string::npos) << before.Out;
    for (const std::string flag : {"-i", "-b"}) {
        SCOPED_TRACE(flag);
        data.Write("s.txt", kOriginal);  // the same file, written again
        const auto result = test::RunProcess(Command({flag, data.Path("s.txt")}));
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(data.Read("s.txt"), kConverted);
        EXPECT_EQ(Shell("getfacl -cn " + file + " && getfattr -n user.note --only-values " + file).Out, before.Out);
    }
}

// Two runs with backups on one file at once: the file is converted once, its backup is its
// original, and the run that came second says why it left the file alone.
TEST_F(SharedFiles, TwoRunsOnOneFileAtOnce) {
    const std::string text = LargeText(40 << 20);
    data.Write("a.txt", text);
    test::ProcessResult results[2];
    std::thread first([&] { results[0] = test::RunProcess(Command({"-b", data.Path("a.txt")})); });
    std::thread second([&] { results[1] = test::RunProcess(Command({"-b", data.Path("a.txt")})); });
    first.join();
    second.join();
    EXPECT_TRUE(data.Read("a.txt") == Converted(text));
    EXPECT_TRUE(data.Read("a.txt.bak") == text);
    const std::string prefix = "vkt-convert: " + data.Path("a.txt") + ": ";
    for (const auto& result : results) {
        const bool leftAlone = result.Err == prefix + "is being converted by another run; left as it is\n" ||
                               result.Err == prefix + "changed while it was converted; left as it is\n";
        EXPECT_TRUE((result.ExitCode == 0 && result.Err.empty()) || (result.ExitCode == 1 && leftAlone))
            << result.ExitCode << " " << result.Err;
    }
    EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
}

}  // namespace
}  // namespace vkt
