#include "CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "CharSetNames.h"
#include "DestinationName.h"
#include "RunConversion.h"
#include "SignalGuard.h"
#include "TerminalHost.h"

namespace vkt {
namespace {

constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;
constexpr int kExitUsage = 2;

struct Options {
    std::string From;
    std::string To;
    std::string Source;
    std::string Destination;
    std::string TablesDir;
    std::string DefaultChar = "?";
    bool Backup = false;
    bool InPlace = false;
    bool KeepUnmapped = false;
    bool Overwrite = false;
    bool Quiet = false;
    bool Verbose = false;
    bool List = false;
};

// A usage error that the option parser itself cannot see.
struct UsageError {
    std::string Message;
};

std::string WithSeparator(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

void DefineOptions(CLI::App& app, Options& options) {
    app.add_option("-f,--from", options.From, "Character set of SOURCE: UNICODE or a code table name");
    app.add_option("-t,--to", options.To, "Character set of the output: UNICODE or a code table name");
    app.add_option("SOURCE", options.Source, "The file to convert");
    app.add_option("DESTINATION", options.Destination, "Where the output goes (proposed from SOURCE when left out)");
    app.add_option("--tables", options.TablesDir, "Folder of the code tables (default: the program's folder)");
    app.add_option("-c,--default-char", options.DefaultChar, "Character for characters the output set lacks (one byte)");
    app.add_flag("-b,--backup", options.Backup, "Convert in place, keeping the original as SOURCE.bak");
    app.add_flag("-i,--in-place", options.InPlace, "Convert in place, replacing SOURCE");
    app.add_flag("--keep-unmapped", options.KeepUnmapped,
                 "Between two code tables, pass codes 128-255 that they leave unmapped unchanged");
    app.add_flag("--overwrite", options.Overwrite, "Overwrite an existing DESTINATION");
    app.add_flag("-q,--quiet", options.Quiet, "No progress bar");
    app.add_flag("-v,--verbose", options.Verbose, "Say \"Converting complete.\" after a completed conversion");
    app.add_flag("--list", options.List, "List the character sets of the tables folder");
}

std::optional<UsageError> CheckConversionOptions(const Options& options) {
    if (options.From.empty() || options.To.empty()) return UsageError{"both --from and --to are required"};
    if (options.Source.empty()) return UsageError{"SOURCE is required"};
    if (options.Backup && options.InPlace) return UsageError{"--backup and --in-place exclude each other"};
    if ((options.Backup || options.InPlace) && !options.Destination.empty()) {
        return UsageError{"DESTINATION cannot be given with --backup or --in-place"};
    }
    if (options.DefaultChar.size() != 1) return UsageError{"--default-char takes exactly one byte"};
    return std::nullopt;
}

int ListCharSets(FileSystem& files, const std::string& tablesDir) {
    const Catalogue catalogue = BuildCatalogue(files, tablesDir);
    for (const auto& line : CharSetListing(files, tablesDir, catalogue)) std::printf("%s\n", line.c_str());
    return kExitCompleted;
}

int Convert(const Options& options, FileSystem& files, const std::string& tablesDir) {
    const Catalogue catalogue = BuildCatalogue(files, tablesDir);
    const auto from = CatalogueEntryForName(options.From, catalogue);
    const auto to = CatalogueEntryForName(options.To, catalogue);
    for (const auto& [name, entry] : {std::pair{options.From, from}, std::pair{options.To, to}}) {
        if (!entry) {
            std::fprintf(stderr, "vkt-convert: unknown character set \"%s\" (see --list)\n", name.c_str());
            return kExitUsage;
        }
    }

    ConversionRequest request;
    request.SourceName = options.Source;
    request.SourceCharSet = *from;
    request.DestinationCharSet = *to;
    request.SaveOriginal = options.Backup;
    if (options.InPlace) request.DestinationName = options.Source;
    else if (!options.Destination.empty()) request.DestinationName = options.Destination;
    else request.DestinationName = ProposedDestinationName(options.Source, *to).value_or(std::string{});

    ConversionSettings settings;
    settings.Maps.ProgramDir = tablesDir;
    settings.Maps.DefaultChar = static_cast<std::uint8_t>(options.DefaultChar[0]);
    settings.Maps.NonUnicode = !options.KeepUnmapped;

    TerminalHost host({options.Overwrite, !options.Quiet && ::isatty(STDERR_FILENO) == 1}, stderr);
    const MessageTexts texts;
    ConversionMaps maps;
    SignalGuard guard(files);
    const RunEnd end = RunConversion(request, settings, maps, {guard, host, texts});
    if (end != RunEnd::Completed) return kExitStopped;
    if (options.Verbose) std::printf("%s\n", texts.ConvertingComplete.c_str());
    return kExitCompleted;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{
        "vkt-convert: converts a text file between 8-bit code pages and UNICODE (UTF-16LE)\n"
        "  vkt-convert -f SET -t SET [options] SOURCE [DESTINATION]\n"
        "  vkt-convert --list [--tables DIR]",
        "vkt-convert"};
    Options options;
    DefineOptions(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return kExitCompleted;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "vkt-convert: %s\n", error.what());
        return kExitUsage;
    }

    auto files = MakeSystemFileSystem();
    const std::string tablesDir = options.TablesDir.empty() ? RunningProgramFolder() : WithSeparator(options.TablesDir);
    if (options.List) return ListCharSets(*files, tablesDir);
    if (const auto problem = CheckConversionOptions(options)) {
        std::fprintf(stderr, "vkt-convert: %s\n", problem->Message.c_str());
        return kExitUsage;
    }
    return Convert(options, *files, tablesDir);
}

}  // namespace vkt
