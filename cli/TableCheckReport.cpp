/*
 * Turns the findings about a code table into report text and runs the check for each name given on
 * the command line. CheckTables takes one name at a time: it sends fallback files to their own
 * check, refuses what is no plain file of fitting size, finds the path, has the table checked,
 * adds the pairing results and prints the report. The size and kind test has to come before
 * anything opens the file. Reports go to standard output and refusals to standard error, and a
 * failure is kept in the exit status while the remaining names are still checked.
 */
#include "cli/TableCheckReport.h"

#include "cli/ConsoleText.h"
#include "cli/TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "charsets/CharSet.h"
#include "cli/CharSetNames.h"
#include "charsets/CodeTable.h"
#include "cli/ExitStatus.h"
#include "cli/FallbackCheckReport.h"
#include "cli/Counted.h"
#include "cli/TerminalHost.h"

namespace vkt {
namespace {

// digits is a minimum width filled with zeros: 0xA with 4 digits gives "000A". The buffer has room
// for seven digits and the terminator, enough for codes of 2 digits and units of 4.
std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string LineList(const std::vector<std::uint64_t>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    return text;
}

std::string RepeatLines(const std::string& what, const std::vector<RepeatedValue>& repeats, int digits) {
    std::string text;
    for (const auto& repeat : repeats) {
        text += "  " + what + " " + Hex(repeat.Value, digits) + " is listed " +
                (repeat.Lines.size() == 2 ? std::string("twice") : std::to_string(repeat.Lines.size()) + " times") +
                ": lines " + LineList(repeat.Lines) + "\n";
    }
    return text;
}

std::string PairingLine(const std::vector<std::string>& tables) {
    if (tables.empty()) return "  pairs with no installed table (converts with the others through Unicode)\n";
    std::string text = "  pairs with:";
    for (const auto& table : tables) text.append(" ").append(WithoutTableExtension(table));
    return text + "\n";
}

// "pairs with cp1251 by position, but codes C0 C1 read differently through Unicode"; at most
// 16 codes are named.
std::string DisagreementLine(const PairingDisagreement& disagreement) {
    constexpr std::size_t kCodesNamed = 16;
    const auto& codes = disagreement.Codes;
    std::string text = "  pairs with ";
    text.append(WithoutTableExtension(disagreement.Table)).append(" by position, but ");
    text.append(codes.size() == 1 ? "code" : "codes");
    // The limit keeps the line short when two tables differ widely: of 18 codes, 16 are named and
    // "and 2 more" follows.
    for (std::size_t i = 0; i < codes.size() && i < kCodesNamed; ++i) text.append(" ").append(Hex(codes[i], 2));
    if (codes.size() > kCodesNamed) text.append(" and ").append(std::to_string(codes.size() - kCodesNamed)).append(" more");
    text.append(codes.size() == 1 ? " reads" : " read").append(" differently through Unicode\n");
    return text;
}

// The path of a table given by path, or else by the name of an installed table.
std::optional<std::string> TablePath(const std::string& name, const Catalogue& catalogue, FileSystem& files) {
    // A readable file wins over an installed table of the same name. The opened file serves only
    // as a test; the caller gets the path and not the handle.
    if (files.OpenForReading(name)) return name;
    const auto entry = CatalogueEntryForName(name, catalogue, files, catalogue.Folders);
    if (!entry) return std::nullopt;
    const CharSet set = ResolveCharSet(files, catalogue.Folders, *entry);
    // A built-in set has no table file behind it, so there is no path to check.
    if (set.IsBuiltIn()) return std::nullopt;
    return set.File;
}

}  // namespace

// Builds the text without printing it. Descriptions and quoted lines come from the table file, so
// they are escaped before they reach the terminal.
std::string TableCheckReport(const std::string& name, const TableCheck& check) {
    std::string text = QuotedForTerminal(name) + ": " +
                       (check.Description.empty() ? "no description (the first line does not begin with #)"
                                                  : EscapedForTerminal(check.Description)) + "\n";
    text += "  " + Counted(check.EntryLines, "entry line", "entry lines") +
            (check.EntryLines == 0 ? ": the table converts nothing" : "") + "\n";
    for (const auto& line : check.NotEntries) {
        text += "  line " + std::to_string(line.Number) + " is not an entry line (UUUU CC, as in 0410 C0): \"" +
                EscapedForTerminal(line.Text) + "\"\n";
    }
    for (const auto& line : check.Surrogates) {
        text += "  line " + std::to_string(line.Number) +
                " gives a surrogate, half of a pair and no character (UUUU outside D800-DFFF): \"" +
                EscapedForTerminal(line.Text) + "\"\n";
    }
    text += RepeatLines("code", check.RepeatedCodes, 2);
    text += RepeatLines("unit", check.RepeatedUnits, 4);
    // FirstUnusedLine is 0 when no entry line is left over. The unsigned subtraction relies on
    // this test: it needs EntryLines above kMaxTableEntries whenever a line number is set. The 255
    // is written out in the text and has to agree with that constant.
    if (check.FirstUnusedLine != 0) {
        text += "  " + Counted(check.EntryLines - kMaxTableEntries, "entry line", "entry lines") +
                " past the 255th take no part, from line " + std::to_string(check.FirstUnusedLine) + "\n";
    }
    text += PairingLine(check.PairsWith);
    for (const auto& disagreement : check.Disagreements) text += DisagreementLine(disagreement);
    // CheckTables uses the same count for the exit status, so the closing line and the status
    // agree.
    const std::size_t faults = check.FaultCount();
    text += "  " + (faults == 0 ? std::string("no faults") : Counted(faults, "fault", "faults")) + "\n";
    return text;
}

namespace {

// A code table is a file of a few KiB: a pipe or a device (/dev/zero) would be read without
// end, and a file far larger than any table is no table.
constexpr std::uint64_t kLargestTable = 1 << 20;

// The reason for refusing the path, or an empty text when there is none. A name without a stamp is
// let through too, as it may be the name of an installed table and not a path.
std::string RefusedAsTable(FileSystem& files, const std::string& path) {
    const auto stamp = files.StampOf(path);
    if (!stamp) return {};  // the check says that it cannot be read
    if (!stamp->Regular) return "not a regular file; a code table is a file";
    // Exactly 1 MiB (1048576 bytes) still passes.
    if (stamp->Size > kLargestTable) return "larger than 1 MiB: too large for a code table";
    return {};
}

}  // namespace

int CheckTables(const std::vector<std::string>& names, const Catalogue& catalogue, FileSystem& files) {
    int status = kExitCompleted;
    for (const auto& name : names) {
        if (IsFallbackFileName(name)) {
            // The larger status is kept, so a good fallback file cannot hide an earlier failure.
            status = std::max(status, CheckFallbackFile(name, files, catalogue.Folders));
            continue;
        }
        // Looked at before it is opened: a pipe without a writer would wait for one.
        std::string refused = RefusedAsTable(files, name);
        const auto path = refused.empty() ? TablePath(name, catalogue, files) : std::nullopt;
        // The name of an installed table leads to another file than the one looked at above, so
        // the resolved path is tested as well.
        if (path) refused = RefusedAsTable(files, *path);
        if (!refused.empty()) {
            WriteText(stderr, TerminalLines({name, {}}, refused));
            status = kExitFailed;
            continue;
        }
        // No path and a failed read both end as nullopt and share one message below.
        auto check = path ? CheckCodeTable(files, *path) : std::nullopt;
        if (!check) {
            WriteText(stderr, TerminalLines({name, {}}, "cannot read this code table"));
            status = kExitFailed;
            continue;
        }
        // The pairing needs the entry line count from the check, and the disagreements are sought
        // among the tables found here, so these two steps keep their order.
        check->PairsWith = PairingTables(files, catalogue, check->EntryLines, *path);
        check->Disagreements = PairingDisagreements(files, catalogue, *path, check->PairsWith);
        WriteText(stdout, TableCheckReport(name, *check));
        if (check->FaultCount() > 0) status = kExitFailed;
    }
    return status;
}

}  // namespace vkt
