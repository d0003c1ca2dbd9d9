/*
 * Checks a fallback file and prints what it found. CheckFallbackFile opens the file,
 * ReadFallbackFile sorts its lines into texts and faults, and FallbackReport words both for
 * standard output; a single fault is enough for kExitFailed. A file that can't be opened gets a
 * message on standard error and no report.
 */
#include "cli/FallbackCheckReport.h"

#include "cli/ConsoleText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "charsets/FallbackTexts.h"
#include "cli/ExitStatus.h"
#include "data/FileNames.h"
#include "cli/Counted.h"
#include "cli/TerminalHost.h"

namespace vkt {
namespace {

std::string FallbackReport(const std::string& name, const FallbackFileReading& reading) {
    std::string text = name + ": fallback texts of --translit\n";
    text += "  " + Counted(reading.EntryLines, "line", "lines") + " for " +
            Counted(reading.Fallbacks.Texts.size(), "character", "characters") + "\n";
    for (const auto& [number, line] : reading.Faults) {
        text += "  line " + std::to_string(number) + " is not a fallback line (UUUU TEXT, as in 00AB <<): \"" + line +
                "\"\n";
    }
    const std::size_t faults = reading.Faults.size();
    text += "  " + (faults == 0 ? std::string("no faults") : Counted(faults, "fault", "faults")) + "\n";
    return text;
}

}  // namespace

bool IsFallbackFileName(const std::string& name) {
    const std::string_view file = std::string_view(name).substr(FileNameStart(name));
    // Only the given name is lowered, so kFallbackFileName itself must be in lower case. With both
    // ends passed, lengths count too: "translit.txt.bak" doesn't match.
    return std::equal(file.begin(), file.end(), kFallbackFileName.begin(), kFallbackFileName.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

int CheckFallbackFile(const std::string& name, FileSystem& files, const DataFolders& folders) {
    auto file = files.OpenForReading(name);
    // The name is tried as a path first, so a translit.txt in the current folder wins. Only the
    // bare name in this exact spelling goes on to the data folders; "old/translit.txt" does not.
    if (!file && name == kFallbackFileName) file = files.OpenForReading(LocateDataFile(files, folders, name));
    if (!file) {
        WriteText(stderr, TerminalLines({name, {}}, "cannot read this fallback file"));
        return kExitFailed;
    }
    const FallbackFileReading reading = ReadFallbackFile(*file);
    WriteText(stdout, FallbackReport(name, reading));
    return reading.Faults.empty() ? kExitCompleted : kExitFailed;
}

}  // namespace vkt
