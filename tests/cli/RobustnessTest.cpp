// The real program under faults and odd input: nothing the user gave it is ever lost.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/Process.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

const std::string kTableA = "#A\r\n0410 C0\r\n0411 C1\r\n";
const std::string kTableB = "#B\r\n0410 E1\r\n0411 E2\r\n";
const std::string kTableSwap = "#C\r\n0410 C1\r\n0411 C0\r\n";

std::string Converted(std::string text) {
    for (char& c : text) {
        if (c == '\xC0') c = '\xE1';
        else if (c == '\xC1') c = '\xE2';
    }
    return text;
}

// A text that differs from its conversion in every part of it.
std::string LargeText(std::size_t size, char seed) {
    std::string text;
    text.reserve(size + 8);
    const std::string pattern = std::string("\xC0\xC1 a") + seed;
    while (text.size() < size) text += pattern;
    text.resize(size);
    return text;
}

class Robustness : public ::testing::Test {
protected:
    Robustness() {
        tables.Write("a.tab", kTableA);
        tables.Write("b.tab", kTableB);
        tables.Write("c.tab", kTableSwap);
    }
    // The texts hold controls, which no text holds: --force leaves out the check before converting.
    // With -t a the sets are the same and a destination gets a byte-for-byte copy.
    std::vector<std::string> Command(std::vector<std::string> args, const std::string& to = "b") const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "-q", "--force", "--tables", tables.Path(), "-f", "a", "-t", to});
        return args;
    }
    std::vector<std::string> SwapCommand(std::vector<std::string> args) const { return Command(std::move(args), "c"); }
    test::TempFolder tables, data;
};

TEST_F(Robustness, WriteFailureOnAFullDevice) {
    data.Write("s.txt", LargeText(100000, 1));
    const auto result = test::RunProcess(Command({data.Path("s.txt"), "/dev/full"}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err,
              "vkt-convert: /dev/full: can't write the converted text (No space left on device)\n");
    EXPECT_EQ(data.Read("s.txt"), LargeText(100000, 1));
}

TEST_F(Robustness, WriteFailureOnAFileSystemThatFillsUp) {
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    data.Write("s.txt", LargeText(200000, 1));
    const auto result = test::RunProcess(Command({data.Path("s.txt"), small.Path("o.txt")}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: " + small.Path("o.txt") +
                              ": can't write the converted text (No space left on device)\n");
    EXPECT_EQ(data.Read("s.txt"), LargeText(200000, 1));
}

TEST_F(Robustness, OddNamesAreTakenAsTheyAre) {
    const std::string deep = [] {
        std::string path;
        for (int i = 0; i < 14; ++i) path += std::string(200, static_cast<char>('a' + i)) + "/";
        return path;
    }();
    std::filesystem::create_directories(data.Path(deep));
    const std::vector<std::string> names = {"with blanks .txt", "\"quoted\".txt", "new\nline.txt",
                                            "bytes \xFF\xFE\x80.txt", "-leading.txt", deep + "long.txt"};
    for (const auto& name : names) {
        data.Write(name, "\xC0\xC1");
        const auto result = test::RunProcess(Command({"--", data.Path(name), data.Path(name + ".out")}));
        EXPECT_EQ(result.ExitCode, 0) << name << ": " << result.Err;
        EXPECT_EQ(data.Read(name + ".out"), "\xE1\xE2") << name;
        const auto inPlace = test::RunProcess(Command({"-b", "--", data.Path(name)}));
        EXPECT_EQ(inPlace.ExitCode, 0) << name << ": " << inPlace.Err;
        EXPECT_EQ(data.Read(name), "\xE1\xE2") << name;
        EXPECT_EQ(data.Read(name + ".bak"), "\xC0\xC1") << name;
    }
}

constexpr unsigned kNobody = 65534;  // user and group

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

uid_t OwnerOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

void EmptyFolder(const test::TempFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) std::filesystem::remove_all(entry);
}

// Converting from a to c swaps the two letters, so that a second run gives the text back.
std::string Swapped(std::string text) {
    for (char& c : text) {
        if (c == '\xC0') c = '\xC1';
        else if (c == '\xC1') c = '\xC0';
    }
    return text;
}

// In every mode the source keeps its permission bits and its owner; the converted file of an
// in-place conversion takes them over, and the backup is the original file itself.
TEST_F(Robustness, EveryModeKeepsTheSourcesPermissions) {
    const bool root = ::geteuid() == 0;
    for (const mode_t mode : {0600u, 0755u, 0444u}) {
        for (const std::string flag : {"", "-b", "-i"}) {
            SCOPED_TRACE(std::to_string(mode) + " " + flag);
            EmptyFolder(data);
            data.Write("s.txt", "\xC0\xC1 text");
            if (root) {
                ASSERT_EQ(::chown(data.Path("s.txt").c_str(), kNobody, kNobody), 0);
            }
            ::chmod(data.Path("s.txt").c_str(), mode);
            const uid_t owner = OwnerOf(data.Path("s.txt"));
            const auto args = flag.empty() ? Command({data.Path("s.txt"), data.Path("o.txt")})
                                           : Command({flag, data.Path("s.txt")});
            const auto result = test::RunProcess(args);
            EXPECT_EQ(result.ExitCode, 0) << result.Err;
            EXPECT_EQ(data.Read(flag.empty() ? "o.txt" : "s.txt"), "\xE1\xE2 text");
            EXPECT_EQ(ModeOf(data.Path("s.txt")), mode);
            EXPECT_EQ(OwnerOf(data.Path("s.txt")), owner);
            if (flag == "") {
                EXPECT_EQ(data.Read("s.txt"), "\xC0\xC1 text");
            }
            if (flag == "-b") {
                EXPECT_EQ(data.Read("s.txt.bak"), "\xC0\xC1 text");
                EXPECT_EQ(ModeOf(data.Path("s.txt.bak")), mode);
            }
            const std::vector<std::string> names = flag == "-b" ? std::vector<std::string>{"s.txt", "s.txt.bak"}
                                                   : flag == "-i" ? std::vector<std::string>{"s.txt"}
                                                                  : std::vector<std::string>{"o.txt", "s.txt"};
            EXPECT_EQ(NamesIn(data.Path()), names);
        }
    }
}

// An existing destination replaced by a converted text or by a copy keeps its permission bits
// and, where the user may give it, its owner, though the new text was written into a new file.
TEST_F(Robustness, AReplacedDestinationKeepsItsPermissions) {
    const bool root = ::geteuid() == 0;
    data.Write("s.txt", "\xC0\xC1 text");
    for (const std::string to : {"b", "a"}) {
        for (const mode_t mode : {0640u, 0604u}) {
            SCOPED_TRACE("-t " + to + " " + std::to_string(mode));
            data.Write("o.txt", "old destination");
            ASSERT_EQ(::chmod(data.Path("o.txt").c_str(), mode), 0);
            if (root) {
                ASSERT_EQ(::chown(data.Path("o.txt").c_str(), kNobody, kNobody), 0);
            }
            const uid_t owner = OwnerOf(data.Path("o.txt"));
            const auto result = test::RunProcess(Command({"--overwrite", data.Path("s.txt"), data.Path("o.txt")}, to));
            EXPECT_EQ(result.ExitCode, 0) << result.Err;
            EXPECT_EQ(data.Read("o.txt"), to == "b" ? "\xE1\xE2 text" : "\xC0\xC1 text");
            EXPECT_EQ(ModeOf(data.Path("o.txt")), mode);
            EXPECT_EQ(OwnerOf(data.Path("o.txt")), owner);
            EXPECT_EQ(NamesIn(data.Path()), (std::vector<std::string>{"o.txt", "s.txt"}));
        }
    }
}

// A user who may not write the program folder, the source or the source's folder.
TEST_F(Robustness, UnprivilegedUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the program as another user here";
    ::chmod(tables.Path().c_str(), 0755);  // the program folder: readable, not writable
    ::chmod(data.Path().c_str(), 0755);
    if (test::RunProcessAs(kNobody, kNobody, Command({"--list"})).ExitCode != 0) {
        GTEST_SKIP() << "the user nobody cannot reach the program or its tables here";
    }
    const std::string source = data.Path("s.txt");
    const std::string named = "vkt-convert: " + source + ": ";
    const struct {
        std::string situation;
        std::string flag;
        bool folderWritable;
        bool sourceReadOnly;  // owned by root, mode 0444
        int exitCode;
        std::string err;
    } cases[] = {
        {"program folder not writable", "-i", true, false, 0, ""},
        {"program folder not writable", "-b", true, false, 0, ""},
        {"read-only source into a separate file", "", true, true, 0, ""},
        {"read-only source in place", "-i", true, true, 1,
         named + "can't be replaced by the converted text (Permission denied)\n"},
        {"read-only source with a backup", "-b", true, true, 1,
         named + "can't be replaced by the converted text (Permission denied)\n"},
        {"source folder not writable", "-i", false, false, 1,
         named + "can't create a temporary file in " + data.Path() + " (Permission denied)\n"},
        {"source folder not writable, backup", "-b", false, false, 1,
         named + "can't create a temporary file in " + data.Path() + " (Permission denied)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation + " " + c.flag);
        EmptyFolder(data);
        ASSERT_EQ(::chown(data.Path().c_str(), c.folderWritable ? kNobody : 0, 0), 0);
        data.Write("s.txt", "\xC0\xC1 text");
        if (!c.sourceReadOnly) {
            ASSERT_EQ(::chown(source.c_str(), kNobody, kNobody), 0);
        }
        ::chmod(source.c_str(), c.sourceReadOnly ? 0444 : 0644);
        const auto args = c.flag.empty() ? Command({source, data.Path("o.txt")}) : Command({c.flag, source});
        const auto result = test::RunProcessAs(kNobody, kNobody, args);
        EXPECT_EQ(result.ExitCode, c.exitCode);
        EXPECT_EQ(result.Err, c.err);
        const bool converted = c.exitCode == 0;
        if (c.flag.empty()) {
            EXPECT_EQ(data.Read("o.txt"), "\xE1\xE2 text");
            EXPECT_EQ(data.Read("s.txt"), "\xC0\xC1 text");
        } else {
            EXPECT_EQ(data.Read("s.txt"), converted ? "\xE1\xE2 text" : "\xC0\xC1 text");
            EXPECT_EQ(ModeOf(source), c.sourceReadOnly ? 0444u : 0644u);
            const bool backup = converted && c.flag == "-b";
            EXPECT_EQ(NamesIn(data.Path()), backup ? (std::vector<std::string>{"s.txt", "s.txt.bak"})
                                                   : (std::vector<std::string>{"s.txt"}));
        }
        EXPECT_EQ(NamesIn(tables.Path()), (std::vector<std::string>{"a.tab", "b.tab", "c.tab"}));
    }
}

// A symbolic link converted in place stays a link; the file it leads to is converted and
// keeps its permissions, and its backup lies beside it.
TEST_F(Robustness, LinkInPlaceStaysALink) {
    for (const std::string flag : {"-i", "-b"}) {
        SCOPED_TRACE(flag);
        EmptyFolder(data);
        std::filesystem::create_directory(data.Path("real"));
        data.Write("real/s.txt", "\xC0\xC1 text");
        ::chmod(data.Path("real/s.txt").c_str(), 0640);
        std::filesystem::create_symlink("real/s.txt", data.Path("l.txt"));
        const auto result = test::RunProcess(Command({flag, data.Path("l.txt")}));
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_TRUE(std::filesystem::is_symlink(data.Path("l.txt")));
        EXPECT_EQ(data.Read("real/s.txt"), "\xE1\xE2 text");
        EXPECT_EQ(ModeOf(data.Path("real/s.txt")), 0640u);
        EXPECT_EQ(NamesIn(data.Path("real")), flag == "-b" ? (std::vector<std::string>{"s.txt", "s.txt.bak"})
                                                           : (std::vector<std::string>{"s.txt"}));
        if (flag == "-b") {
            EXPECT_EQ(data.Read("real/s.txt.bak"), "\xC0\xC1 text");
        }
    }
}

// The temporary file lies beside the source: where that file system is full, the run stops
// with its message and the source stays whole, with nothing left beside it.
TEST_F(Robustness, FullFileSystemAsTheSourcesHome) {
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    for (const std::string flag : {"-i", "-b"}) {
        SCOPED_TRACE(flag);
        const std::string original = LargeText(40000, 3);
        test::WriteWholeFile(small.Path("s.txt"), original);
        const auto result = test::RunProcess(Command({flag, small.Path("s.txt")}));
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.Err, "vkt-convert: " + small.Path("s.txt") +
                                  ": can't write the converted text (No space left on device)\n");
        EXPECT_TRUE(test::ReadWholeFile(small.Path("s.txt")) == original);
        EXPECT_EQ(NamesIn(small.Path("")), std::vector<std::string>{"s.txt"});
    }
}

// Every run has a temporary file of its own: eight runs in one folder at once all succeed.
TEST_F(Robustness, EightRunsInPlaceAtOnce) {
    const std::size_t size = 1 << 20;
    std::vector<std::string> names;
    for (int run = 0; run < 8; ++run) {
        names.push_back(std::to_string(run) + ".txt");
        data.Write(names.back(), LargeText(size, static_cast<char>(run)));
    }
    test::ProcessResult results[8];
    std::vector<std::thread> runs;
    for (int run = 0; run < 8; ++run) {
        runs.emplace_back([&, run] { results[run] = test::RunProcess(Command({"-i", data.Path(names[static_cast<std::size_t>(run)])})); });
    }
    for (auto& run : runs) run.join();
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(results[run].ExitCode, 0) << results[run].Err;
        EXPECT_TRUE(data.Read(names[static_cast<std::size_t>(run)]) == Converted(LargeText(size, static_cast<char>(run))));
    }
    EXPECT_EQ(NamesIn(data.Path()), names);
}

pid_t Start(std::vector<std::string> args) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

std::size_t TemporaryNamesIn(const std::string& folder) {
    const auto names = NamesIn(folder);
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.starts_with("."); }));
}

// Waits until the run has made its temporary file (or ended), so that a stop falls within
// the conversion rather than the program's start.
void WaitUntilConverting(pid_t child, const std::string& folder) {
    for (int wait = 0; wait < 10000 && TemporaryNamesIn(folder) == 0; ++wait) {
        siginfo_t info {};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Stopped at a seeded random moment by each signal, then run again with the same command. A
// stop by SIGINT, SIGTERM or SIGHUP leaves every file as before (or, when it came too late,
// the run completed) and no temporary file; SIGKILL cannot be caught, so there the text must
// be whole: the original under its own name or the backup name, or the converted text in place.
TEST_F(Robustness, StoppedAtAnyMomentThenRunAgain) {
    const std::size_t size = 2 << 20;
    std::mt19937 random(20261216);
    int round = 0;
    for (const std::string flag : {"-i", "-b"}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
            for (int repeat = 0; repeat < 2; ++repeat, ++round) {
                SCOPED_TRACE(flag + " signal " + std::to_string(signal) + " round " + std::to_string(round));
                const bool backup = flag == "-b";
                EmptyFolder(data);
                const std::string original = LargeText(size, static_cast<char>(round));
                data.Write("s.txt", original);
                if (backup) data.Write("s.txt.bak", "older backup");
                const auto before = std::pair{data.Read("s.txt"), data.Read("s.txt.bak")};
                const auto args = SwapCommand({flag, data.Path("s.txt")});

                const pid_t child = Start(args);
                WaitUntilConverting(child, data.Path());
                std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 50000)(random)));
                ::kill(child, signal);
                int status = 0;
                ::waitpid(child, &status, 0);

                const auto after = std::pair{data.Read("s.txt"), data.Read("s.txt.bak")};
                const bool unchanged = after == before;
                const bool converted = after.first == Swapped(original) && (!backup || after.second == original);
                const bool bothNamesOriginal = backup && after.first == original && after.second == original;
                if (signal == SIGKILL) {
                    EXPECT_TRUE(unchanged || converted || bothNamesOriginal);
                } else {
                    const bool stopped = (WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal) ||
                                         (WIFSIGNALED(status) && WTERMSIG(status) == signal);
                    const bool completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                    EXPECT_TRUE((stopped && unchanged) || (completed && converted)) << "status " << status;
                    EXPECT_EQ(TemporaryNamesIn(data.Path()), 0u);
                }

                const std::size_t leftBefore = TemporaryNamesIn(data.Path());
                const auto again = test::RunProcess(args);
                EXPECT_EQ(again.ExitCode, 0) << again.Err;
                EXPECT_TRUE(after.first && data.Read("s.txt") == Swapped(*after.first));
                if (backup) {
                    EXPECT_TRUE(data.Read("s.txt.bak") == after.first);
                }
                EXPECT_EQ(TemporaryNamesIn(data.Path()), leftBefore);
            }
        }
    }
}

// An existing destination is replaced only by a complete output, converted or copied (the
// same set on both sides): a full file system or a read error leaves it as it was, with no
// partial output and no temporary file beside it.
TEST_F(Robustness, ExistingDestinationSurvivesAFailure) {
    test::SmallFileSystem small;
    const std::string old = "old destination";
    data.Write("s.txt", LargeText(200000, 1));
    const struct {
        std::string situation, source, folder;
        bool needsSmall;
        std::string reason;
    } cases[] = {
        {"full file system", data.Path("s.txt"), small.Path(""), true, "can't write the converted text (No space left on device)"},
        {"read error", "/proc/self/mem", data.Path("out/"), false, "can't read the source (Input/output error)"},
    };
    for (const std::string to : {"b", "a"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.situation + ", -t " + to);
            if (c.needsSmall && !small.Mounted()) continue;
            std::filesystem::create_directories(c.folder);
            const std::string destination = c.folder + "o.txt";
            test::WriteWholeFile(destination, old);
            const auto result = test::RunProcess(Command({"--overwrite", c.source, destination}, to));
            EXPECT_EQ(result.ExitCode, 1);
            const std::string named = c.needsSmall ? destination : c.source;
            EXPECT_EQ(result.Err, "vkt-convert: " + named + ": " + c.reason + "\n");
            EXPECT_TRUE(test::ReadWholeFile(destination) == old);
            EXPECT_EQ(NamesIn(c.folder), std::vector<std::string>{"o.txt"});
        }
    }
}

// -f auto copies a text that is in the destination's set already as a same-set copy is
// written: a full file system leaves the existing destination as it was.
TEST_F(Robustness, ADetectedTextCopiedUnchangedReplacesTheDestinationWhole) {
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    std::string text;
    while (text.size() < 200000) text += "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440! \u042D\u0442\u043E "
                                         "\u0440\u0443\u0441\u0441\u043A\u0438\u0439 \u0442\u0435\u043A\u0441\u0442.\n";
    data.Write("s.txt", text);
    const std::string destination = small.Path("o.txt");
    test::WriteWholeFile(destination, "old destination");
    const auto result = test::RunProcess(
        {VKT_CONVERT_PATH, "-f", "auto", "-t", "UTF-8", "--overwrite", data.Path("s.txt"), destination});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "vkt-convert: " + data.Path("s.txt") + ": already UTF-8; copied unchanged\nvkt-convert: " +
                              destination + ": can't write the converted text (No space left on device)\n");
    EXPECT_TRUE(test::ReadWholeFile(destination) == "old destination");
    EXPECT_EQ(NamesIn(small.Path("")), std::vector<std::string>{"o.txt"});
}

// Stopped by SIGINT or SIGTERM at a seeded random moment while writing a separate file: the
// old destination stays as it was (or, when the stop came too late, holds the whole output),
// and no temporary file is left.
TEST_F(Robustness, StoppedWhileWritingASeparateFile) {
    const std::string original = LargeText(2 << 20, 5);
    const std::string old = "old destination";
    std::mt19937 random(20261217);
    data.Write("s.txt", original);
    std::filesystem::create_directory(data.Path("out"));
    for (const int signal : {SIGINT, SIGTERM}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " round " + std::to_string(repeat));
            data.Write("out/o.txt", old);
            const pid_t child = Start(Command({"--overwrite", data.Path("s.txt"), data.Path("out/o.txt")}));
            WaitUntilConverting(child, data.Path("out"));
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
            ::kill(child, signal);
            int status = 0;
            ::waitpid(child, &status, 0);
            const bool stopped = WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal;
            const bool completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            const auto after = data.Read("out/o.txt");
            EXPECT_TRUE((stopped && after == old) || (completed && after == Converted(original))) << "status " << status;
            EXPECT_EQ(NamesIn(data.Path("out")), std::vector<std::string>{"o.txt"});
        }
    }
}

// A batch in place killed at seeded random moments, by SIGTERM and by SIGKILL: every file is
// whole, in its old or its new form (with -b, a backup is the whole original), never a
// temporary file in its place; SIGTERM leaves no temporary file either. A second run then
// converts what was left.
TEST_F(Robustness, BatchKilledAtRandomMomentsLeavesEveryFileOldOrNew) {
    constexpr int kFiles = 300;
    std::mt19937 random(20261218);
    std::vector<std::string> originals;
    for (int i = 0; i < kFiles; ++i) {
        originals.push_back(LargeText(std::uniform_int_distribution<std::size_t>(500, 4000)(random), static_cast<char>('a' + i % 26)));
    }
    const auto nameOf = [](int i) { return "f" + std::to_string(1000 + i) + ".txt"; };
    for (const std::string flag : {"-i", "-b"}) {
        for (const int signal : {SIGTERM, SIGKILL}) {
            for (int repeat = 0; repeat < 2; ++repeat) {
                SCOPED_TRACE(flag + " signal " + std::to_string(signal) + " round " + std::to_string(repeat));
                EmptyFolder(data);
                std::vector<std::string> args = {flag};
                for (int i = 0; i < kFiles; ++i) {
                    data.Write(nameOf(i), originals[static_cast<std::size_t>(i)]);
                    args.push_back(data.Path(nameOf(i)));
                }
                const pid_t child = Start(Command(args));
                WaitUntilConverting(child, data.Path());
                std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
                ::kill(child, signal);
                int status = 0;
                ::waitpid(child, &status, 0);

                int converted = 0;
                for (int i = 0; i < kFiles; ++i) {
                    const std::string& original = originals[static_cast<std::size_t>(i)];
                    const auto text = data.Read(nameOf(i));
                    const bool isNew = text == Converted(original);
                    EXPECT_TRUE(isNew || text == original) << nameOf(i);
                    converted += isNew ? 1 : 0;
                    if (flag == "-b") {
                        const auto backup = data.Read(nameOf(i) + ".bak");
                        EXPECT_TRUE(isNew ? backup == original : (!backup || backup == original)) << nameOf(i);
                    }
                }
                if (signal != SIGKILL) {
                    EXPECT_EQ(TemporaryNamesIn(data.Path()), 0u);
                    const bool stopped = WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal;
                    EXPECT_TRUE(stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;
                }
                // Those not converted yet are converted by a second run over them alone.
                std::vector<std::string> rest = {flag};
                for (int i = 0; i < kFiles; ++i) {
                    if (data.Read(nameOf(i)) == originals[static_cast<std::size_t>(i)]) rest.push_back(data.Path(nameOf(i)));
                }
                if (rest.size() > 1) {
                    EXPECT_EQ(test::RunProcess(Command(rest)).ExitCode, 0);
                }
                for (int i = 0; i < kFiles; ++i) {
                    EXPECT_TRUE(data.Read(nameOf(i)) == Converted(originals[static_cast<std::size_t>(i)])) << nameOf(i);
                }
                EXPECT_EQ(static_cast<int>(rest.size()) - 1 + converted, kFiles);
            }
        }
    }
}

}  // namespace
}  // namespace vkt
