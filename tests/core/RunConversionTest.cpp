#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "FaultyFileSystem.h"
#include "RecordingHost.h"
#include "RunConversion.h"
#include "TempFolder.h"

namespace vkt {
namespace {

const std::string kCyr = "Cyrillic" + std::string(38, ' ') + " <cyr.tab>";
const std::string kKoi = "KOI" + std::string(38, ' ') + " <koi.tab>";
const std::string kOriginal = "\xC0\xC1 ok";       // in cyr.tab
const std::string kConverted = "\xE1\xE2 ok";      // the same text in koi.tab
const std::string kAsUnicode = std::string("\xFF\xFE\x10\x04\x11\x04 \0o\0k\0", 12);

class RunConversionTest : public ::testing::Test {
protected:
    RunConversionTest() {
        programDir.Write("cyr.tab", "# Cyrillic\r\n0410 C0\r\n0411 C1\r\n");
        programDir.Write("koi.tab", "# KOI\r\n0410 E1\r\n0411 E2\r\n");
        programDir.Write("short.tab", "0410 E1\r\n");
        settings.Maps.ProgramDir = programDir.Path();
        settings.TempFileName = programDir.Path("vkt.$$$");
        data.Write("a.txt", kOriginal);
        request.SourceName = data.Path("a.txt");
        request.DestinationName = data.Path("b.txt");
        request.SourceCharSet = kCyr;
        request.DestinationCharSet = kKoi;
    }

    RunEnd Run() { return RunConversion(request, settings, maps, {files, host, texts}); }

    void ExpectWindowUntouched() {
        EXPECT_TRUE(host.Events.empty() || host.Events.front().starts_with("message") ||
                    host.Events.front().starts_with("question"));
        for (const auto& event : host.Events) {
            EXPECT_FALSE(event.starts_with("caption") || event.starts_with("cursor") || event.starts_with("convert"))
                << event;
        }
    }

    void ExpectWindowReset() {
        EXPECT_EQ(host.Caption, "vkt 1.5.8");
        EXPECT_TRUE(host.ConvertEnabled);
        EXPECT_FALSE(host.Busy);
        EXPECT_EQ(host.Position, 0u);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder programDir;
    test::TempFolder data;
    test::FaultyFileSystem files;
    test::RecordingHost host;
    MessageTexts texts;
    ConversionSettings settings;
    ConversionMaps maps;
    ConversionRequest request;
};

TEST_F(RunConversionTest, EqualCharSetsLookAtNoFile) {
    request.SourceCharSet = request.DestinationCharSet = "UNICODE";
    request.SourceName = data.Path("missing.txt");
    EXPECT_EQ(Run(), RunEnd::EqualCharSets);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0], "Source and destination character sets are same.\n\rConverting not required.");
    ExpectWindowUntouched();
}

TEST_F(RunConversionTest, MissingSourceAsksWithTheFixedTexts) {
    request.SourceName = "";
    EXPECT_EQ(Run(), RunEnd::SourceMissing);
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text, "Source file not exist.");
    EXPECT_EQ(host.Questions[0].Caption, "Error");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::Ok);
    ExpectWindowUntouched();
}

TEST_F(RunConversionTest, MapFailuresShowTheirMessageAndResetTheWindow) {
    const struct {
        std::string source, destination, message;
    } cases[] = {
        {" <none.tab>", " <none2.tab>", "Can't open source char set file"},
        {"UNICODE", " <none.tab>", "Can't open destination char set file"},
        {kCyr, " <short.tab>", "Code tables are not compatible"},
    };
    for (const auto& c : cases) {
        host = {};
        host.Caption = "something else";
        request.SourceCharSet = c.source;
        request.DestinationCharSet = c.destination;
        EXPECT_EQ(Run(), RunEnd::MapsFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.message});
        ExpectWindowReset();
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
    }
}

TEST_F(RunConversionTest, SeparateFileConvertsInEveryDirection) {
    const struct {
        std::string from, to, source, output;
    } cases[] = {
        {kCyr, kKoi, kOriginal, kConverted},
        {kCyr, "UNICODE", kOriginal, kAsUnicode},
        {"UNICODE", kKoi, kAsUnicode, kConverted},
    };
    for (const auto& c : cases) {
        data.Write("a.txt", c.source);
        std::filesystem::remove(data.Path("b.txt"));
        request.SourceCharSet = c.from;
        request.DestinationCharSet = c.to;
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_EQ(data.Read("b.txt"), c.output);
        EXPECT_EQ(data.Read("a.txt"), c.source);
    }
    EXPECT_TRUE(host.Questions.empty());  // no completion box without the prompt
    ExpectWindowReset();
}

TEST_F(RunConversionTest, BusyStateWrapsTheStreamAndCompletionIsReported) {
    request.PromptWhenComplete = true;
    EXPECT_EQ(Run(), RunEnd::Completed);
    const std::vector<std::string> expected = {
        "convert disabled", "cursor busy",    "caption vkt 1.5.8 - Working...", "max 5",
        "reset progress",   "convert enabled", "cursor default",                "caption vkt 1.5.8",
        "question Converting complete.",
    };
    EXPECT_EQ(host.Events, expected);
    EXPECT_EQ(host.Questions[0].Caption, "Complete");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::Ok);
}

TEST_F(RunConversionTest, OverwriteQuestionCancelChangesNothing) {
    data.Write("b.txt", "keep me");
    host.Answers = {QuestionAnswer::Cancel};
    EXPECT_EQ(Run(), RunEnd::OverwriteDeclined);
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text, "Destination file already exists. Overvrite?");
    EXPECT_EQ(host.Questions[0].Caption, "Overwrite confirmation");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::OkCancel);
    EXPECT_EQ(data.Read("b.txt"), "keep me");
    EXPECT_EQ(host.Events.size(), 1u);

    host = {};
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("b.txt"), kConverted);
}

TEST_F(RunConversionTest, KeepBackupReplacesAnOlderBackupWithoutAsking) {
    request.SaveOriginal = true;
    request.DestinationName = "";
    data.Write("a.txt.bak", "old backup");
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("a.txt.bak"), kOriginal);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
}

TEST_F(RunConversionTest, BackupThatCannotBeDeleted) {
    request.SaveOriginal = true;
    data.Write("a.txt.bak", "old backup");
    files.FailingDeletes = 1;
    EXPECT_EQ(Run(), RunEnd::BackupDeleteFailed);
    const std::string backup = data.Path("a.txt.bak");
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't delete \"" + backup +
                                                      "\".\n\rIt may be opened by another application."});
    EXPECT_EQ(data.Read("a.txt.bak"), "old backup");
    EXPECT_EQ(data.Read("a.txt"), kOriginal);
}

TEST_F(RunConversionTest, SourceThatCannotBeRenamedToItsBackup) {
    request.SaveOriginal = true;
    data.Write("a.txt.bak", "old backup");
    files.FailingRenames = 1;
    EXPECT_EQ(Run(), RunEnd::BackupRenameFailed);
    const std::string source = data.Path("a.txt");
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't save original\n\r\"" + source + "\"\n\r to \n\r\"" +
                                                      source + ".bak\".\n\rIt may be opened by another application."});
    EXPECT_FALSE(data.Exists("a.txt.bak"));  // the older backup is gone
    EXPECT_EQ(data.Read("a.txt"), kOriginal);
}

TEST_F(RunConversionTest, ReadOnlySourceCannotBeOpened) {
    files.ReadOnlyNames = {data.Path("a.txt")};
    EXPECT_EQ(Run(), RunEnd::SourceOpenFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't open source file \"" + data.Path("a.txt") + "\"."});
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
    ExpectWindowUntouched();
}

TEST_F(RunConversionTest, ReadOnlySourceWithBackupLeavesTheTextUnderTheBackupName) {
    request.SaveOriginal = true;
    files.ReadOnlyNames = {data.Path("a.txt.bak")};
    EXPECT_EQ(Run(), RunEnd::SourceOpenFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't open source file \"" + data.Path("a.txt.bak") + "\"."});
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt.bak"}));
    EXPECT_EQ(data.Read("a.txt.bak"), kOriginal);
}

TEST_F(RunConversionTest, EmptyDestinationNameCannotBeCreated) {
    request.DestinationName = "";
    EXPECT_EQ(Run(), RunEnd::CreateFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't create \"\""});
    ExpectWindowUntouched();
}

TEST_F(RunConversionTest, InPlaceReplacesTheSourceWithoutAQuestion) {
    request.DestinationName = request.SourceName;
    request.PromptWhenComplete = true;
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
    EXPECT_FALSE(programDir.Exists("vkt.$$$"));
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text, "Converting complete.");
}

TEST_F(RunConversionTest, TwoNamesOfOneFileConvertInPlace) {
    std::filesystem::create_symlink(data.Path("a.txt"), data.Path("link.txt"));
    for (const std::string& other : {data.Path("link.txt"), data.Path() + "./a.txt"}) {
        data.Write("a.txt", kOriginal);
        host = {};
        request.DestinationName = other;
        EXPECT_EQ(ChooseConversionMode(request, files), ConversionMode::ReplaceViaTemp);
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_TRUE(host.Questions.empty());
        EXPECT_EQ(data.Read("a.txt"), kConverted) << other;
    }
}

TEST_F(RunConversionTest, NamesThatDifferOnlyInCaseAreTwoFilesHere) {
    request.DestinationName = data.Path("A.TXT");
    EXPECT_EQ(ChooseConversionMode(request, files), ConversionMode::SeparateFile);
}

TEST_F(RunConversionTest, TemporaryFileHeldByAnotherCopyIsNotTouched) {
    programDir.Write("vkt.$$$", "another copy's output");
    const int fd = ::open(settings.TempFileName.c_str(), O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    request.DestinationName = request.SourceName;
    EXPECT_EQ(Run(), RunEnd::CreateFailed);
    ::close(fd);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't create \"temp file.\""});
    EXPECT_EQ(programDir.Read("vkt.$$$"), "another copy's output");
    EXPECT_EQ(data.Read("a.txt"), kOriginal);
}

TEST_F(RunConversionTest, TemporaryFileAsSourceIsNeverEmptied) {
    programDir.Write("vkt.$$$", kOriginal);
    request.SourceName = request.DestinationName = settings.TempFileName;
    EXPECT_EQ(Run(), RunEnd::CreateFailed);
    EXPECT_EQ(programDir.Read("vkt.$$$"), kOriginal);
}

// Where the text is after each failure of the stream, in each mode.
TEST_F(RunConversionTest, StreamFailuresInEachMode) {
    const std::string big(40000, '\xC0');
    const struct {
        ConversionMode mode;
        bool readFails;
    } cases[] = {
        {ConversionMode::SeparateFile, true},   {ConversionMode::SeparateFile, false},
        {ConversionMode::KeepBackup, true},     {ConversionMode::KeepBackup, false},
        {ConversionMode::ReplaceViaTemp, true}, {ConversionMode::ReplaceViaTemp, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directory(data.Path());
        std::filesystem::remove(settings.TempFileName);
        data.Write("a.txt", big);
        host = {};
        request.PromptWhenComplete = true;
        request.SaveOriginal = c.mode == ConversionMode::KeepBackup;
        request.DestinationName = c.mode == ConversionMode::ReplaceViaTemp ? request.SourceName : data.Path("b.txt");
        files.ReadFailsAfter = c.readFails ? std::optional<std::uint64_t>(20000) : std::nullopt;
        files.WriteFailsAfter = c.readFails ? std::nullopt : std::optional<std::uint64_t>(20000);

        EXPECT_EQ(Run(), c.readFails ? RunEnd::ReadFailed : RunEnd::WriteFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.readFails
                                                              ? "Error reading source file. Process aborted."
                                                              : "Error writing to destination file. Process aborted."});
        EXPECT_TRUE(host.Questions.empty());
        ExpectWindowReset();
        // A read failure leaves the whole blocks before it; a write failure what the disk took.
        const std::string partial(c.readFails ? 16384 : 20000, '\xE1');
        const std::string output = c.mode == ConversionMode::SeparateFile   ? data.Path("b.txt")
                                   : c.mode == ConversionMode::KeepBackup ? data.Path("a.txt")
                                                                          : settings.TempFileName;
        const std::string original = c.mode == ConversionMode::KeepBackup ? "a.txt.bak" : "a.txt";
        EXPECT_TRUE(test::ReadWholeFile(output) == partial) << output;
        EXPECT_TRUE(data.Read(original) == big) << original;
    }
}

TEST_F(RunConversionTest, ReplacingTheSourceRetriesAtTheUsersRequest) {
    request.DestinationName = request.SourceName;
    files.FailingDeletes = 2;
    host.Answers = {QuestionAnswer::Retry, QuestionAnswer::Retry};
    EXPECT_EQ(Run(), RunEnd::Completed);
    ASSERT_EQ(host.Questions.size(), 2u);
    EXPECT_EQ(host.Questions[0].Text, "Source file \"" + request.SourceName +
                                          "\"\n\rcan't be replaced by temporary file.\n\rIt may be opened by another "
                                          "application.");
    EXPECT_EQ(host.Questions[0].Caption, "Error");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::RetryCancel);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
}

TEST_F(RunConversionTest, CancelWhileReplacingKeepsTheConvertedTextInTheTemporaryFile) {
    request.DestinationName = request.SourceName;
    files.FailingDeletes = 1;
    host.Answers = {QuestionAnswer::Cancel};
    EXPECT_EQ(Run(), RunEnd::NotPutInPlace);
    EXPECT_EQ(data.Read("a.txt"), kOriginal);
    EXPECT_EQ(programDir.Read("vkt.$$$"), kConverted);

    host = {};
    files.FailingRenames = 1;
    host.Answers = {QuestionAnswer::Cancel};
    EXPECT_EQ(Run(), RunEnd::NotPutInPlace);
    EXPECT_FALSE(data.Exists("a.txt"));
    EXPECT_EQ(programDir.Read("vkt.$$$"), kConverted);
    ExpectWindowReset();
}

TEST_F(RunConversionTest, MessagesComeFromTheCurrentTexts) {
    texts.CantOpenSource = "Quelle nicht lesbar";
    files.ReadOnlyNames = {data.Path("a.txt")};
    Run();
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Quelle nicht lesbar \"" + data.Path("a.txt") + "\"."});
}

}  // namespace
}  // namespace vkt
