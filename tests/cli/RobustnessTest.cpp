// The real program under faults and odd input: nothing the user gave it is ever lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "Process.h"
#include "SmallFileSystem.h"
#include "TempFolder.h"

namespace vkt {
namespace {

const std::string kTableA = "#A\r\n0410 C0\r\n0411 C1\r\n";
const std::string kTableB = "#B\r\n0410 E1\r\n0411 E2\r\n";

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
    }
    std::vector<std::string> Command(std::vector<std::string> args) const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "-q", "--tables", tables.Path(), "-f", "a", "-t", "b"});
        return args;
    }
    test::TempFolder tables, data;
};

TEST_F(Robustness, WriteFailureOnAFullDevice) {
    data.Write("s.txt", LargeText(100000, 1));
    const auto result = test::RunProcess(Command({data.Path("s.txt"), "/dev/full"}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "Error writing to destination file. Process aborted.\n");
    EXPECT_EQ(data.Read("s.txt"), LargeText(100000, 1));
}

TEST_F(Robustness, WriteFailureOnAFileSystemThatFillsUp) {
    test::SmallFileSystem small;
    if (!small.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    data.Write("s.txt", LargeText(200000, 1));
    const auto result = test::RunProcess(Command({data.Path("s.txt"), small.Path("o.txt")}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "Error writing to destination file. Process aborted.\n");
    EXPECT_EQ(data.Read("s.txt"), LargeText(200000, 1));
}

TEST_F(Robustness, UnwritableTemporaryFileLeavesTheSourceAlone) {
    std::filesystem::create_directory(tables.Path("vkt.$$$"));
    data.Write("s.txt", "\xC0 text");
    const auto result = test::RunProcess(Command({"-i", data.Path("s.txt")}));
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "Can't create \"temp file.\"\n");
    EXPECT_EQ(data.Read("s.txt"), "\xC0 text");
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

// Killed at a random moment of a conversion, the program leaves the original text whole
// under its own name or the backup name, or, once the stream has completed, the converted
// text whole under the source's name or the temporary name.
TEST_F(Robustness, KilledAtAnyMomentLosesNoText) {
    const std::size_t size = 16 << 20;
    std::mt19937 random(20261215);
    for (const std::string mode : {"separate", "backup", "in-place"}) {
        for (int round = 0; round < 8; ++round) {
            const std::string original = LargeText(size, static_cast<char>(round));
            const std::string converted = Converted(original);
            std::filesystem::remove_all(data.Path());
            std::filesystem::create_directory(data.Path());
            std::filesystem::remove(tables.Path("vkt.$$$"));
            data.Write("s.txt", original);
            std::vector<std::string> args = Command({});
            if (mode == "backup") args.push_back("-b");
            if (mode == "in-place") args.push_back("-i");
            args.push_back(data.Path("s.txt"));
            if (mode == "separate") args.push_back(data.Path("o.txt"));

            const pid_t child = ::fork();
            if (child == 0) {
                std::vector<char*> argv;
                for (auto& arg : args) argv.push_back(arg.data());
                argv.push_back(nullptr);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 80000)(random)));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);

            const auto source = data.Read("s.txt");
            const auto backup = data.Read("s.txt.bak");
            const auto temporary = tables.Read("vkt.$$$");
            const bool originalWhole = source == original || backup == original;
            const bool convertedWhole = source == converted || temporary == converted;
            SCOPED_TRACE(mode + " round " + std::to_string(round));
            const bool kept = mode == "separate" ? source == original
                              : mode == "backup"  ? originalWhole
                                                  : originalWhole || convertedWhole;
            EXPECT_TRUE(kept);
        }
    }
}

// Two copies converting in place share the one temporary name: each source ends with its own
// converted text, or untouched with the creation-failure message; never with the other's text.
TEST_F(Robustness, TwoCopiesInPlaceNeverMixTheirTexts) {
    const std::size_t size = 8 << 20;
    for (int round = 0; round < 5; ++round) {
        const std::string first = LargeText(size, 1), second = LargeText(size, 2);
        data.Write("1.txt", first);
        data.Write("2.txt", second);
        test::ProcessResult results[2];
        std::thread one([&] { results[0] = test::RunProcess(Command({"-i", data.Path("1.txt")})); });
        std::thread two([&] { results[1] = test::RunProcess(Command({"-i", data.Path("2.txt")})); });
        one.join();
        two.join();
        const std::string originals[2] = {first, second};
        for (int copy = 0; copy < 2; ++copy) {
            SCOPED_TRACE("round " + std::to_string(round) + " copy " + std::to_string(copy));
            const auto text = data.Read(std::to_string(copy + 1) + ".txt");
            if (results[copy].ExitCode == 0) {
                EXPECT_TRUE(text == Converted(originals[copy]));
            } else {
                EXPECT_EQ(results[copy].Err, "Can't create \"temp file.\"\n");
                EXPECT_TRUE(text == originals[copy]);
            }
        }
    }
}

}  // namespace
}  // namespace vkt
