/*
 * Runs whole conversions on real files in temporary folders and compares how the run ended, what
 * the folders then hold and what the user was shown. The fixture writes small tables and a source
 * text and prepares a request from a.txt to b.txt. A test changes the request, the settings or the
 * faults of the file system, calls Run, and then looks at the files and at the recording host.
 * Where a test judges one run out of several by its messages or questions, it empties the host
 * before that run.
 */
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingHost.h"
#include "conversion/RunConversion.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

// An entry holds the heading of the table, padding and the file name in angle brackets. The
// bracketed part is enough to find a table: tests below also use entries such as " <short.tab>".
const std::string kCyr = "Cyrillic" + std::string(38, ' ') + " <cyr.tab>";
const std::string kKoi = "KOI" + std::string(38, ' ') + " <koi.tab>";
const std::string kOriginal = "\xC0\xC1 ok";       // in cyr.tab
const std::string kConverted = "\xE1\xE2 ok";      // the same text in koi.tab
// The mark FF FE, then five characters of two bytes each, low byte first: 2 + 10 = 12. The length
// has to be given, because without it the string would stop at the first NUL, after 7 bytes.
const std::string kAsUnicode = std::string("\xFF\xFE\x10\x04\x11\x04 \0o\0k\0", 12);

// GoogleTest builds a new fixture for each test, so the folders, the faults and the request start
// afresh; only the loops inside a test have to undo what their earlier rounds left.
class RunConversionTest : public ::testing::Test {
protected:
    RunConversionTest() {
        // cyr.tab and koi.tab give the same two characters different bytes, so C0 C1 becomes E1
        // E2. short.tab lacks 0411, which makes it no match for cyr.tab.
        programDir.Write("cyr.tab", "# Cyrillic\r\n0410 C0\r\n0411 C1\r\n");
        programDir.Write("koi.tab", "# KOI\r\n0410 E1\r\n0411 E2\r\n");
        programDir.Write("short.tab", "0410 E1\r\n");
        data.Write("a.txt", kOriginal);
        request.SourceName = data.Path("a.txt");
        request.DestinationName = data.Path("b.txt");
        request.SourceCharSet = Set(kCyr);
        request.DestinationCharSet = Set(kKoi);
    }

    // The set an entry names, its table found in the program folder.
    CharSet Set(const std::string& entry) { return ResolveCharSet(files, {programDir.Path(), ""}, entry); }

    // Keeps only the way the run ended; a test that needs the count or place of replaced
    // characters calls RunConversion itself.
    RunEnd Run() { return RunConversion(request, settings, {files, host, texts}).End; }

    // For runs that must stop before the window is made busy: the first event, if there is one, is
    // a message or a question, and the caption, the cursor and the Convert button are left alone.
    // The prefix "convert" covers both "convert disabled" and "convert enabled".
    void ExpectWindowUntouched() {
        EXPECT_TRUE(host.Events.empty() || host.Events.front().starts_with("message") ||
                    host.Events.front().starts_with("question"));
        for (const auto& event : host.Events) {
            EXPECT_FALSE(event.starts_with("caption") || event.starts_with("cursor") || event.starts_with("convert"))
                << event;
        }
    }

    // For runs that did reach the busy state, whether they completed or failed: the window must be
    // back in its idle state. This looks only at the final values; the order of the changes is
    // checked in BusyStateWrapsTheStreamAndCompletionIsReported.
    void ExpectWindowReset() {
        EXPECT_EQ(host.Caption, "vkt 1.5.8");
        EXPECT_TRUE(host.ConvertEnabled);
        EXPECT_FALSE(host.Busy);
        EXPECT_EQ(host.Position, 0u);
    }

    // Looks at the name itself and does not follow it, so a link that was replaced by a plain file
    // is noticed.
    bool IsLink(const std::string& name) const { return std::filesystem::is_symlink(data.Path(name)); }

    std::vector<std::string> Names() const { return NamesIn(data); }

    // The system lists a folder in no fixed order, so the names are sorted to be compared with a
    // fixed list. Names that start with a dot are listed too, so a forgotten temporary file makes
    // the comparison fail.
    static std::vector<std::string> NamesIn(const test::TempFolder& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder programDir;
    test::TempFolder data;
    // Used both to find the tables and to run the conversion, so a fault set here can strike a
    // table as well as the text.
    test::FaultyFileSystem files;
    test::RecordingHost host;
    MessageTexts texts;
    ConversionSettings settings;
    ConversionRequest request;
};

// The source is missing too, yet the one message is about the sets: they are compared before the
// source is looked for.
TEST_F(RunConversionTest, EqualCharSetsLookAtNoFile) {
    request.SourceCharSet = request.DestinationCharSet = Set("UNICODE");
    request.SourceName = data.Path("missing.txt");
    EXPECT_EQ(Run(), RunEnd::EqualCharSets);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0], "Source and destination character sets are same.\n\rConverting not required.");
    ExpectWindowUntouched();
}

// An empty name counts as a missing source. This is shown as a question with only an OK button,
// not as a plain message, so the test looks in Questions.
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
    programDir.Write("halves.tab", "# Halves\r\n0410 C0\r\nD800 C1\r\n");
    const struct {
        std::string source, destination, message;
    } cases[] = {
        {" <none.tab>", " <none2.tab>", "Can't open source char set file"},
        {"UNICODE", " <none.tab>", "Can't open destination char set file"},
        {kCyr, " <short.tab>", "Code tables are not compatible"},
        {" <halves.tab>", kKoi, "Source char set file refused: line 3 gives a surrogate (D800-DFFF), half of a pair and no character"},
        {"UNICODE", " <halves.tab>", "Destination char set file refused: line 3 gives a surrogate (D800-DFFF), half of a pair and no character"},
    };
    for (const auto& c : cases) {
        host = {};
        // A caption that differs from the idle one shows that the run itself sets it back; with an
        // empty host a run that never wrote the caption could not be told from one that restored
        // it by chance.
        host.Caption = "something else";
        request.SourceCharSet = Set(c.source);
        request.DestinationCharSet = Set(c.destination);
        EXPECT_EQ(Run(), RunEnd::MapsFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.message});
        ExpectWindowReset();
        // The tables are judged before any output exists, so b.txt must not appear, not even
        // empty.
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
    }
}

// A user's own table takes the place of the shipped one of the same name; when it cannot be
// read, the message names the user's file, the one that was tried.
TEST_F(RunConversionTest, UnreadableUserTableIsNamedByItsOwnPath) {
    test::TempFolder userDir;
    userDir.Write("cyr.tab", "# Mine\r\n0410 C0\r\n0411 C1\r\n");
    // The user's table stays in its folder and only can't be read. The run has to fail on it:
    // falling back to the readable cyr.tab of the program folder would let the conversion complete
    // with another table than the user's.
    files.UnreadableNames.insert(userDir.Path("cyr.tab"));
    const DataFolders folders{programDir.Path(), userDir.Path()};
    for (const bool asSource : {true, false}) {
        host = {};
        request.SourceCharSet = ResolveCharSet(files, folders, asSource ? kCyr : "UNICODE");
        request.DestinationCharSet = ResolveCharSet(files, folders, asSource ? kKoi : kCyr);
        EXPECT_EQ(Run(), RunEnd::MapsFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{asSource ? "Can't open source char set file"
                                                                  : "Can't open destination char set file"});
        ASSERT_EQ(host.Subjects.size(), 1u);
        EXPECT_EQ(host.Subjects[0].File, userDir.Path("cyr.tab"));
        EXPECT_EQ(host.Subjects[0].Reason, "Permission denied");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
}

// Each failure names the file it is about and the system's reason, for the command line.
TEST_F(RunConversionTest, MessagesNameTheirFileAndTheSystemsReason) {
    std::filesystem::create_directory(data.Path("folder"));
    // A folder as the source gets the same message as a missing file; only the reason tells the
    // two apart. /dev/full can be opened but takes no bytes, so that case fails while writing
    // without any fault set in the file system.
    const struct {
        std::string source, destinationSet, destination, message;
        MessageSubject subject;
    } cases[] = {
        {data.Path("none.txt"), kKoi, data.Path("b.txt"), "Source file not exist.",
         {data.Path("none.txt"), "No such file or directory"}},
        {data.Path("folder"), kKoi, data.Path("b.txt"), "Source file not exist.",
         {data.Path("folder"), "Is a directory"}},
        {data.Path("a.txt"), " <none.tab>", data.Path("b.txt"), "Can't open destination char set file",
         {programDir.Path("none.tab"), "No such file or directory"}},
        {data.Path("a.txt"), kKoi, data.Path("no/b.txt"), "Can't create \"" + data.Path("no/b.txt") + "\"",
         {data.Path("no/b.txt"), "No such file or directory"}},
        {data.Path("a.txt"), kKoi, data.Path("folder/"), "Can't create \"" + data.Path("folder/") + "\"",
         {data.Path("folder/"), "Is a directory"}},
#ifndef _WIN32  // Windows has no device that is always full
        {data.Path("a.txt"), kKoi, "/dev/full", "Error writing to destination file. Process aborted.",
         {"/dev/full", "No space left on device"}},
#endif
    };
    for (const auto& c : cases) {
        host = {};
        request.SourceName = c.source;
        request.DestinationCharSet = Set(c.destinationSet);
        request.DestinationName = c.destination;
        EXPECT_NE(Run(), RunEnd::Completed) << c.message;
        // A missing source is shown as a question and the other failures as messages. If neither
        // was shown, at(0) throws and the test fails.
        const auto shown = host.Messages.empty() ? host.Questions.at(0).Text : host.Messages.at(0);
        EXPECT_EQ(shown, c.message);
        // A question has a subject as well, so a single subject also shows that no overwrite
        // question came before the failure, although /dev/full exists.
        ASSERT_EQ(host.Subjects.size(), 1u) << c.message;
        EXPECT_EQ(host.Subjects[0].File, c.subject.File);
        EXPECT_EQ(host.Subjects[0].Reason, c.subject.Reason) << c.message;
    }
}

TEST_F(RunConversionTest, SeparateFileConvertsInEveryDirection) {
    // The UNICODE output starts with the mark FF FE, and the mark does not come out as a character
    // when that text is converted on: the 12 bytes of kAsUnicode give the 5 of kConverted.
    const struct {
        std::string from, to, source, output;
    } cases[] = {
        {kCyr, kKoi, kOriginal, kConverted},
        {kCyr, "UNICODE", kOriginal, kAsUnicode},
        {"UNICODE", kKoi, kAsUnicode, kConverted},
    };
    for (const auto& c : cases) {
        data.Write("a.txt", c.source);
        // The output of the round before would bring up the overwrite question, and the check
        // after the loop expects no question at all.
        std::filesystem::remove(data.Path("b.txt"));
        request.SourceCharSet = Set(c.from);
        request.DestinationCharSet = Set(c.to);
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_EQ(data.Read("b.txt"), c.output);
        EXPECT_EQ(data.Read("a.txt"), c.source);
    }
    EXPECT_TRUE(host.Questions.empty());  // no completion box without the prompt
    ExpectWindowReset();
}

// A text with a replaced character is not kept when the settings refuse that: no output, the
// source as it was, no temporary or backup file left, the window reset and no completion box.
TEST_F(RunConversionTest, RefusedReplacementsLeaveEverythingAsItWas) {
    // cyr.tab has no entry for FF, so that byte is replaced. It follows the five characters of
    // kOriginal, hence column 6.
    const std::string withUnmapped = kOriginal + "\xFF";
    settings.RefuseReplacements = true;
    request.PromptWhenComplete = true;
    // In order: a separate file, the source replaced in place, and the source replaced with a
    // backup kept.
    const struct {
        bool saveOriginal;
        std::string destination;
    } modes[] = {{false, "b.txt"}, {false, "a.txt"}, {true, "b.txt"}};
    for (const auto& mode : modes) {
        data.Write("a.txt", withUnmapped);
        request.SaveOriginal = mode.saveOriginal;
        request.DestinationName = data.Path(mode.destination);
        // Called directly, as Run would drop the replacements, which are still counted when the
        // output is refused.
        const RunResult result = RunConversion(request, settings, {files, host, texts});
        EXPECT_EQ(result.End, RunEnd::ReplacementsRefused);
        EXPECT_EQ(result.Replacements.Count, 1u);
        EXPECT_EQ(result.Replacements.Column, 6u);
        EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(data.Read("a.txt"), withUnmapped);
        ExpectWindowReset();
    }
    // The host is not emptied in the loop, so this covers all three runs: a refusal is told only
    // through the result, and the caller has to report it.
    EXPECT_TRUE(host.Questions.empty());
    EXPECT_TRUE(host.Messages.empty());

    // The last mode still stands, so SaveOriginal is on and the output goes to a.txt, although the
    // destination name is b.txt.
    data.Write("a.txt", kOriginal);  // nothing replaced: converted as always
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
}

TEST_F(RunConversionTest, BusyStateWrapsTheStreamAndCompletionIsReported) {
    request.PromptWhenComplete = true;
    EXPECT_EQ(Run(), RunEnd::Completed);
    // The whole list is compared, so the order counts and so does the absence of other events. The
    // button is disabled before anything else happens, and the window is idle again before the
    // completion box opens. The 5 is the length of a.txt in bytes.
    const std::vector<std::string> expected = {
        "convert disabled", "cursor busy",    "caption vkt 1.5.8 - Working...", "max 5",
        "reset progress",   "convert enabled", "cursor default",                "caption vkt 1.5.8",
        "question Converting complete.",
    };
    EXPECT_EQ(host.Events, expected);
    EXPECT_EQ(host.Questions[0].Caption, "Complete");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::Ok);
}

// The completion box says what was replaced in a second line, when it has a text for that;
// a text with nothing replaced is reported as always.
TEST_F(RunConversionTest, TheCompletionBoxNamesTheReplacedCharacters) {
    request.PromptWhenComplete = true;
    // In the first row the two FF bytes stand after a line end, so %1 is 2, the place %2:%3 is 2:1
    // and %4 is the bare code FF. The second row also replaces a character, but with an empty line
    // text the box keeps its single line. The last row reads C3 BC as U+00FC, which koi.tab does
    // not have.
    const struct {
        std::string source;
        std::string line;
        std::string box;
        // Rows that end before this field convert from cyr.tab.
        std::string from = kCyr;
    } rows[] = {
        {kOriginal + "\r\n\xFF\xFF", "%1 lost, first at %2:%3 (%4)", "Converting complete.\n\r2 lost, first at 2:1 (code FF)"},
        {kOriginal + "\xFF", "", "Converting complete."},
        {kOriginal, "%1 lost, first at %2:%3 (%4)", "Converting complete."},
        // A character that the destination lacks is shown beside its number.
        {"\xC3\xBC ok", "%1 lost, first at %2:%3 (%4)", "Converting complete.\n\r1 lost, first at 1:1 (U+00FC \xC3\xBC)", "UTF-8"},
    };
    for (const auto& row : rows) {
        request.SourceCharSet = Set(row.from);
        host = {};
        // Without this the overwrite question would come before the completion box and Questions
        // would hold two entries.
        std::filesystem::remove(data.Path("b.txt"));
        data.Write("a.txt", row.source);
        settings.ReplacedCharactersLine = row.line;
        EXPECT_EQ(Run(), RunEnd::Completed);
        ASSERT_EQ(host.Questions.size(), 1u);
        EXPECT_EQ(host.Questions[0].Text, row.box);
        EXPECT_EQ(host.Questions[0].Caption, "Complete");
    }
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
    // The question is the only event: the window is not made busy until the user has agreed.
    EXPECT_EQ(host.Events.size(), 1u);

    // This also drops the Cancel answer. The host's reply when no answer is set lets the overwrite
    // go ahead, and many tests here lean on that.
    host = {};
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("b.txt"), kConverted);
}

// An existing destination is replaced only by a complete output: after every failure it
// is as it was, with no temporary file beside it; a completed output takes over its
// permissions, and a link as the destination stays a link.
TEST_F(RunConversionTest, ExistingDestinationIsReplacedWhole) {
    // The order of the names matters: the check of FlushFilesCalls compares with >=, so a fault
    // that strikes before the flush belongs in front of Permissions.
    enum class Fault { None, Read, Write, Permissions, Flush, Replace };
    // Twice as long as the 20000 bytes after which reading or writing fails, so the fault strikes
    // in the middle of the text.
    const std::string big(40000, '\xC0');
    // None comes last because the part after the loop needs the converted b.txt and a file system
    // with no fault left set.
    for (const Fault fault : {Fault::Read, Fault::Write, Fault::Permissions, Fault::Flush, Fault::Replace, Fault::None}) {
        SCOPED_TRACE(static_cast<int>(fault));
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directory(data.Path());
        data.Write("a.txt", big);
        data.Write("b.txt", "old destination");
#ifndef _WIN32
        // 0640 differs from the 0644 that a new file gets under the common umask 022, so
        // permissions that were not taken over would show.
        std::filesystem::permissions(data.Path("b.txt"), std::filesystem::perms(0640));
        std::filesystem::create_symlink("b.txt", data.Path("link.txt"));
        // From here on the destination is named through the link, so every fault is also tried on
        // the way through it.
        request.DestinationName = data.Path("link.txt");
#endif
        host = {};
        files.ReadFailsAfter = fault == Fault::Read ? std::optional<std::uint64_t>(20000) : std::nullopt;
        files.WriteFailsAfter = fault == Fault::Write ? std::optional<std::uint64_t>(20000) : std::nullopt;
        files.FailingPermissions = fault == Fault::Permissions;
        files.FailingFlushes = fault == Fault::Flush;
        files.FailingReplaces = fault == Fault::Replace ? 1 : 0;
        files.FlushFilesCalls = 0;
        const RunEnd end = Run();
        // A failed read or write ends the run before the flush; the later faults and the run
        // without a fault call it exactly once.
        EXPECT_EQ(files.FlushFilesCalls, fault == Fault::None || fault >= Fault::Permissions ? 1 : 0);
        std::vector<std::string> names = {"a.txt", "b.txt"};
#ifndef _WIN32
        names.push_back("link.txt");
        EXPECT_TRUE(IsLink("link.txt"));
        EXPECT_EQ(std::filesystem::status(data.Path("b.txt")).permissions(), std::filesystem::perms(0640));
#endif
        EXPECT_EQ(Names(), names);
        if (fault == Fault::None) {
            EXPECT_EQ(end, RunEnd::Completed);
            // Compared inside EXPECT_TRUE, so that a failure does not print 40000 bytes.
            EXPECT_TRUE(data.Read("b.txt") == std::string(40000, '\xE1'));
            continue;
        }
        // Failing to set the permissions, to flush or to replace counts as a write failure. There
        // is no Retry box here, unlike when the source itself is to be replaced in place.
        EXPECT_EQ(end, fault == Fault::Read ? RunEnd::ReadFailed : RunEnd::WriteFailed);
        EXPECT_EQ(data.Read("b.txt"), "old destination");
        ASSERT_EQ(host.Subjects.size(), 2u);  // the overwrite question, then the failure
        // The failure names the destination as the user gave it, the link where there is one, and
        // not the file it leads to.
        EXPECT_EQ(host.Subjects[1].File, fault == Fault::Read ? data.Path("a.txt") : request.DestinationName);
    }
    // The request may still name the link, while the read-only file is its target: the check has
    // to follow the link, and the message keeps the name of the request.
    files.ReadOnlyNames = {data.Path("b.txt")};  // a destination the user may not write stays
    host = {};
    EXPECT_EQ(Run(), RunEnd::CreateFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't create \"" + request.DestinationName + "\""});
    EXPECT_TRUE(data.Read("b.txt") == std::string(40000, '\xE1'));
}

#ifndef _WIN32
// A new destination gets the permission bits of any new file, not those of the temporary file.
TEST_F(RunConversionTest, NewDestinationGetsTheModeOfANewFile) {
    // A new file asks for 0666, and the mask 027 leaves 0640 of it. The mask belongs to the whole
    // process, so it is put back right after the run, before the checks.
    const mode_t old = ::umask(027);
    EXPECT_EQ(Run(), RunEnd::Completed);
    ::umask(old);
    EXPECT_EQ(std::filesystem::status(data.Path("b.txt")).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(data.Read("b.txt"), kConverted);
}
#endif

// With SaveOriginal set the source is the destination, so an empty destination name is no error
// here; EmptyDestinationNameCannotBeCreated shows the other case.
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

// The original becomes the backup only after the stream completed; when that fails, the
// source, any older backup and the folder are as they were.
TEST_F(RunConversionTest, OriginalThatCannotBecomeTheBackup) {
    const std::string source = data.Path("a.txt"), backup = data.Path("a.txt.bak");
    // The fault is the same in both cases. Whether an older backup is in the way decides which end
    // and which message the run gives.
    const struct {
        bool olderBackup;
        RunEnd end;
        std::string message;
    } cases[] = {
        {true, RunEnd::BackupDeleteFailed, "Can't delete \"" + backup + "\".\n\rIt may be opened by another application."},
        {false, RunEnd::BackupRenameFailed, "Can't save original\n\r\"" + source + "\"\n\r to \n\r\"" + backup +
                                                "\".\n\rIt may be opened by another application."},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(backup);
        if (c.olderBackup) data.Write("a.txt.bak", "old backup");
        host = {};
        request.SaveOriginal = true;
        files.FailingLinkOrMoves = 1;
        EXPECT_EQ(Run(), c.end);
        EXPECT_EQ(host.Messages, std::vector<std::string>{c.message});
        EXPECT_EQ(data.Read("a.txt"), kOriginal);
        // Read gives no value for a file that does not exist, so nullopt stands for "no backup was
        // made".
        EXPECT_EQ(data.Read("a.txt.bak"), c.olderBackup ? std::optional<std::string>("old backup") : std::nullopt);
        EXPECT_EQ(Names(), c.olderBackup ? (std::vector<std::string>{"a.txt", "a.txt.bak"})
                                         : (std::vector<std::string>{"a.txt"}));
        ExpectWindowReset();
    }
}

// The source is only read: a read-only source converts into a separate file, while an in-place
// conversion of it stops before anything changes.
TEST_F(RunConversionTest, ReadOnlySourceInEachMode) {
    // The mode is not passed to the run. The loop expresses it through the request: SaveOriginal
    // for KeepBackup, equal names for ReplaceViaTemp, and b.txt without SaveOriginal for a
    // separate file.
    const struct {
        ConversionMode mode;
        RunEnd end;
    } cases[] = {
        {ConversionMode::SeparateFile, RunEnd::Completed},
        {ConversionMode::KeepBackup, RunEnd::SourceNotWritable},
        {ConversionMode::ReplaceViaTemp, RunEnd::SourceNotWritable},
    };
    files.ReadOnlyNames = {data.Path("a.txt")};
    for (const auto& c : cases) {
        std::filesystem::remove(data.Path("b.txt"));
        // Written again for each mode, since no mode may touch it here: a separate file needs no
        // backup, and the other two stop before they would replace it.
        data.Write("a.txt.bak", "old backup");
        host = {};
        request.SaveOriginal = c.mode == ConversionMode::KeepBackup;
        request.DestinationName = c.mode == ConversionMode::ReplaceViaTemp ? request.SourceName : data.Path("b.txt");
        EXPECT_EQ(Run(), c.end);
        EXPECT_EQ(data.Read("a.txt"), kOriginal);
        EXPECT_EQ(data.Read("a.txt.bak"), "old backup");
        if (c.end == RunEnd::Completed) {
            EXPECT_EQ(data.Read("b.txt"), kConverted);
            continue;
        }
        EXPECT_EQ(host.Messages, std::vector<std::string>{"Source file \"" + data.Path("a.txt") +
                                                          "\" can't be replaced by temporary file."});
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
        // The source is found to be not writable before the window is made busy, so there is
        // nothing to reset.
        ExpectWindowUntouched();
    }
}

TEST_F(RunConversionTest, EmptyDestinationNameCannotBeCreated) {
    request.DestinationName = "";
    EXPECT_EQ(Run(), RunEnd::CreateFailed);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Can't create \"\""});
    ExpectWindowUntouched();
}

// The destination exists, as it is the source, but no overwrite question is asked: the one
// question is the completion box.
TEST_F(RunConversionTest, InPlaceReplacesTheSourceWithoutAQuestion) {
    request.DestinationName = request.SourceName;
    request.PromptWhenComplete = true;
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));  // no temporary file is left
    // The program folder must not be used for temporary files either.
    EXPECT_EQ(NamesIn(programDir), (std::vector<std::string>{"cyr.tab", "koi.tab", "short.tab"}));
    ASSERT_EQ(host.Questions.size(), 1u);
    EXPECT_EQ(host.Questions[0].Text, "Converting complete.");
}

// Two names of one file: the output replaces the file under the name the user asked to write,
// and a symbolic link stays a link to the converted file.
TEST_F(RunConversionTest, TwoNamesOfOneFileConvertInPlace) {
#ifndef _WIN32
    std::filesystem::create_symlink("a.txt", data.Path("link.txt"));
#endif
    const struct {
        std::string destination;
        // The name that holds the new text afterwards. For the symbolic link that is its target;
        // for the hard link it is the name asked for, since replacing one name of a file leaves
        // its other names with the old content.
        std::string convertedName;
    } cases[] = {
#ifndef _WIN32
        // A symbolic link needs a privilege on Windows.
        {data.Path("link.txt"), "a.txt"},
#endif
        {data.Path() + "./a.txt", "a.txt"},
        {data.Path("hard.txt"), "hard.txt"},
    };
    for (const auto& c : cases) {
        // Each round parts the two names into separate files, so the hard link is made anew. The
        // old name has to go first, because create_hard_link fails when the name is taken.
        std::filesystem::remove(data.Path("hard.txt"));
        data.Write("a.txt", kOriginal);
        std::filesystem::create_hard_link(data.Path("a.txt"), data.Path("hard.txt"));
        host = {};
        request.DestinationName = c.destination;
        // The names differ as text, so the choice has to rest on whether both lead to the same
        // file.
        EXPECT_EQ(ChooseConversionMode(request, files), ConversionMode::ReplaceViaTemp);
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_TRUE(host.Questions.empty());
        EXPECT_EQ(data.Read(c.convertedName), kConverted) << c.destination;
#ifdef _WIN32
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "hard.txt"}));
#else
        EXPECT_TRUE(IsLink("link.txt"));
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "hard.txt", "link.txt"}));
#endif
    }
}

TEST_F(RunConversionTest, LinkAsTheSourceInPlaceConvertsItsTarget) {
#ifdef _WIN32
    GTEST_SKIP() << "a symbolic link needs a privilege on Windows, and Wine makes none";
#endif
    for (const bool backup : {false, true}) {
        // The folder is emptied because create_symlink fails when the link is still there from the
        // round before.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path("real"));
        data.Write("real/a.txt", kOriginal);
        std::filesystem::create_symlink("real/a.txt", data.Path("link.txt"));
        request.SourceName = request.DestinationName = data.Path("link.txt");
        request.SaveOriginal = backup;
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_TRUE(IsLink("link.txt"));
        EXPECT_EQ(data.Read("link.txt"), kConverted);
        // The backup stands beside the real file, not beside the link, and takes its name from the
        // target.
        EXPECT_EQ(data.Read("real/a.txt.bak"), backup ? std::optional<std::string>(kOriginal) : std::nullopt);
    }
}

TEST_F(RunConversionTest, NamesThatDifferOnlyInCaseAreTwoFilesHere) {
    // Nothing is converted here. No file named A.TXT was written, so where case matters this is
    // simply a new destination.
    request.DestinationName = data.Path("A.TXT");
#ifdef _WIN32
    // Windows names ignore case: both lead to the one file.
    EXPECT_EQ(ChooseConversionMode(request, files), ConversionMode::ReplaceViaTemp);
#else
    EXPECT_EQ(ChooseConversionMode(request, files), ConversionMode::SeparateFile);
#endif
}

// Each run writes to a file of its own: what other runs left beside the source is never touched.
TEST_F(RunConversionTest, OtherRunsTemporaryFilesAreNotTouched) {
    data.Write(".vkt-aaaaaa.tmp", "another run's output");
    for (const bool backup : {false, true}) {
        data.Write("a.txt", kOriginal);
        request.DestinationName = request.SourceName;
        request.SaveOriginal = backup;
        EXPECT_EQ(Run(), RunEnd::Completed);
        EXPECT_EQ(data.Read("a.txt"), kConverted);
        EXPECT_EQ(data.Read(".vkt-aaaaaa.tmp"), "another run's output");
    }
    // The backup comes from the second round. A temporary file left by either run would show as a
    // further name.
    EXPECT_EQ(Names(), (std::vector<std::string>{".vkt-aaaaaa.tmp", "a.txt", "a.txt.bak"}));
}

// Where the text is after each failure of the stream, in each mode: in place, the source and
// any older backup are as they were and the temporary file is gone.
TEST_F(RunConversionTest, StreamFailuresInEachMode) {
    const std::string big(40000, '\xC0');
    enum class Fault { Read, Write, Permissions };
    // A failure to set the permissions comes after the text has been written, yet it must leave as
    // little behind as a failure in the middle.
    const struct {
        ConversionMode mode;
        Fault fault;
    } cases[] = {
        {ConversionMode::SeparateFile, Fault::Read},     {ConversionMode::SeparateFile, Fault::Write},
        {ConversionMode::SeparateFile, Fault::Permissions},
        {ConversionMode::KeepBackup, Fault::Read},       {ConversionMode::KeepBackup, Fault::Write},
        {ConversionMode::KeepBackup, Fault::Permissions}, {ConversionMode::ReplaceViaTemp, Fault::Read},
        {ConversionMode::ReplaceViaTemp, Fault::Write},  {ConversionMode::ReplaceViaTemp, Fault::Permissions},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directory(data.Path());
        data.Write("a.txt", big);
        if (c.mode == ConversionMode::KeepBackup) data.Write("a.txt.bak", "old backup");
        host = {};
        // Asks for the completion box, so that the empty Questions below shows that a failed run
        // does not open it.
        request.PromptWhenComplete = true;
        request.SaveOriginal = c.mode == ConversionMode::KeepBackup;
        request.DestinationName = c.mode == ConversionMode::ReplaceViaTemp ? request.SourceName : data.Path("b.txt");
        // Each round sets or clears all three faults, so none is left over from the case before.
        files.ReadFailsAfter = c.fault == Fault::Read ? std::optional<std::uint64_t>(20000) : std::nullopt;
        files.WriteFailsAfter = c.fault == Fault::Write ? std::optional<std::uint64_t>(20000) : std::nullopt;
        files.FailingPermissions = c.fault == Fault::Permissions;

        const bool readFailed = c.fault == Fault::Read;
        EXPECT_EQ(Run(), readFailed ? RunEnd::ReadFailed : RunEnd::WriteFailed);
        EXPECT_EQ(host.Messages, std::vector<std::string>{readFailed
                                                              ? "Error reading source file. Process aborted."
                                                              : "Error writing to destination file. Process aborted."});
        EXPECT_TRUE(host.Questions.empty());
        ExpectWindowReset();
        EXPECT_TRUE(data.Read("a.txt") == big);
        if (c.mode == ConversionMode::SeparateFile) {
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));  // no partial output
        } else if (c.mode == ConversionMode::KeepBackup) {
            EXPECT_EQ(data.Read("a.txt.bak"), "old backup");
            // b.txt is missing from the list although the request names it: with SaveOriginal the
            // destination name is not used.
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
        } else {
            EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
        }
    }
}

TEST_F(RunConversionTest, ReplacingTheSourceRetriesAtTheUsersRequest) {
    request.DestinationName = request.SourceName;
    // Two failures and two Retry answers: the first two attempts each bring up the box and the
    // third succeeds, hence two questions and a completed run.
    files.FailingReplaces = 2;
    host.Answers = {QuestionAnswer::Retry, QuestionAnswer::Retry};
    EXPECT_EQ(Run(), RunEnd::Completed);
    ASSERT_EQ(host.Questions.size(), 2u);
    EXPECT_EQ(host.Questions[0].Text, "Source file \"" + request.SourceName +
                                          "\"\n\rcan't be replaced by temporary file.\n\rIt may be opened by another "
                                          "application.");
    EXPECT_EQ(host.Questions[0].Caption, "Error");
    EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::RetryCancel);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt"}));
}

// Cancel in the replacement box leaves the source as it was and removes the temporary file,
// also where the original had already been moved to its backup; nothing is reported complete.
TEST_F(RunConversionTest, CancelWhileReplacingLeavesTheSourceAsItWas) {
    const struct {
        bool backup;
        bool noSecondNames;
        std::vector<std::string> names;
    } cases[] = {
        {false, false, {"a.txt"}},
        {true, false, {"a.txt", "a.txt.bak"}},
        {true, true, {"a.txt"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(data.Path("a.txt.bak"));
        host = {};
        request.DestinationName = request.SourceName;
        request.SaveOriginal = c.backup;
        files.NoSecondNames = c.noSecondNames;
        files.FailingReplaces = 1;
        host.Answers = {QuestionAnswer::Cancel};
        // Set so that the single question below, the Retry box, also proves that no completion box
        // followed.
        request.PromptWhenComplete = true;
        EXPECT_EQ(Run(), RunEnd::NotPutInPlace);
        ASSERT_EQ(host.Questions.size(), 1u);
        EXPECT_EQ(host.Questions[0].Buttons, QuestionButtons::RetryCancel);
        EXPECT_EQ(data.Read("a.txt"), kOriginal);
        EXPECT_EQ(Names(), c.names);
        ExpectWindowReset();
    }
}

// The result must be the same as with second names: the older backup is replaced without harm to
// the original, and only the way there differs.
TEST_F(RunConversionTest, BackupWithoutSecondNamesMovesTheOriginal) {
    files.NoSecondNames = true;
    request.SaveOriginal = true;
    data.Write("a.txt.bak", "old backup");
    EXPECT_EQ(Run(), RunEnd::Completed);
    EXPECT_EQ(data.Read("a.txt"), kConverted);
    EXPECT_EQ(data.Read("a.txt.bak"), kOriginal);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "a.txt.bak"}));
}

TEST_F(RunConversionTest, MessagesComeFromTheCurrentTexts) {
    // Run passes the texts anew with each call, so changes made after the fixture was built take
    // effect. The message is put together from SourceFile, the quoted name and CantReplace.
    texts.SourceFile = "Quelldatei";
    texts.CantReplace = "kann nicht ersetzt werden.";
    files.ReadOnlyNames = {data.Path("a.txt")};
    request.DestinationName = request.SourceName;
    EXPECT_EQ(Run(), RunEnd::SourceNotWritable);
    EXPECT_EQ(host.Messages,
              std::vector<std::string>{"Quelldatei \"" + data.Path("a.txt") + "\" kann nicht ersetzt werden."});
}

}  // namespace
}  // namespace vkt
