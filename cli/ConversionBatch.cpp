#include "cli/ConversionBatch.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <array>
#include <set>
#include <vector>
#include <string>

#include "cli/BatchSources.h"
#include "cli/CopyUnchanged.h"
#include "cli/Counted.h"
#include "cli/DetectSource.h"
#include "data/DestinationName.h"
#include "cli/ExitStatus.h"
#include "conversion/FailureSubject.h"
#include "conversion/RunConversion.h"
#include "conversion/SourceGuard.h"
#include "cli/RepairSource.h"
#include "conversion/OutputGroup.h"
#include "cli/SignalGuard.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalHost.h"
#include "charsets/CharSet.h"
#include "text/Unicode.h"

namespace vkt {
namespace {

// The most characters that the line on replaced characters lists.
constexpr std::size_t kListedCharacters = 10;

struct Job {
    std::string Source;
    std::string Destination;    // empty for the in-place modes
    bool NameProposed = false;  // SOURCE alone: the destination is the name the window proposes
};

// A UTF-16 file that begins with FE FF, or without a mark has its zero bytes where big-endian
// text has them.
bool LiesBigEndian(const std::string& path, FileSystem& files) {
    auto file = files.OpenForReading(path);
    if (!file) return false;
    std::array<std::uint8_t, 4096> start{};
    std::size_t got = 0;
    while (got < start.size()) {
        const auto read = file->ReadSome(start.data() + got, start.size() - got);
        if (!read || *read == 0) break;
        got += *read;
    }
    if (got >= 2 && start[0] == 0xFE && start[1] == 0xFF) return true;
    if (got >= 2 && start[0] == 0xFF && start[1] == 0xFE) return false;
    return text::GuessUnitOrder(start.data(), got) == text::UnitOrder::HighByteFirst;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Proposed(const std::string& source, const std::string& toEntry) {
    return ProposedDestinationName(source, toEntry).value_or(std::string{});
}

// SOURCE [DESTINATION]: the destination given, else standard output for standard input, else
// the name the window would propose.
Job SingleJob(const CommandOptions& options, const std::string& toEntry) {
    const auto& names = options.Names;
    const std::string source = SourceNameOf(names[0]);
    const std::string given = names.size() == 2 ? names[1] : options.Output;
    if (!given.empty()) return {source, DestinationNameOf(given)};
    if (IsStandardStream(names[0])) return {source, kStandardOutputName};
    return {source, Proposed(source, toEntry), true};
}

std::vector<Job> PlanJobs(const CommandOptions& options, const std::string& toEntry) {
    std::vector<Job> jobs;
    for (const auto& name : options.Names) {
        if (options.Backup || options.InPlace) {
            jobs.push_back({name, {}});
        } else if (!options.OutputDir.empty()) {
            const std::string base = BaseName(name);
            jobs.push_back({name, InFolder(options.OutputDir, options.Propose ? Proposed(base, toEntry) : base)});
        }
    }
    if (!options.IsBatch()) jobs.push_back(SingleJob(options, toEntry));
    return jobs;
}

// A bar on standard error when that is a terminal, unless the output goes to the same screen.
bool ShowProgress(const CommandOptions& options, const std::vector<Job>& jobs) {
    const auto toOutput = [](const Job& job) { return job.Destination == kStandardOutputName; };
    const bool toScreen = ::isatty(STDOUT_FILENO) == 1 && std::any_of(jobs.begin(), jobs.end(), toOutput);
    return !options.Quiet && ::isatty(STDERR_FILENO) == 1 && !toScreen;
}

class BatchRunner {
public:
    BatchRunner(const CommandOptions& options, const ChosenSets& sets, FileSystem& files, SourceGuard* guard,
                const RepairCatalogue* repair, bool showProgress)
        : options_(options), sets_(sets), files_(files), repair_(repair),
          host_({options.Overwrite, showProgress}, stderr), guard_(guard) {
        settings_.Maps.DefaultChar = static_cast<std::uint8_t>(options.DefaultChar[0]);
        settings_.Maps.NonUnicode = !options.KeepUnmapped;
        settings_.Maps.UnpairedThroughUnicode = true;
        settings_.WriteUtf8Mark = options.Utf8Mark;
        settings_.RefuseReplacements = options.Strict;
        settings_.DropUnwritable = options.Drop;
        settings_.Maps.LackingAsDefaultChar = true;
        settings_.OmitMark = options.NoMark;
        if (!options.LineEnds.empty()) settings_.LineEnds = ParseLineEnd(options.LineEnds);
        settings_.Maps.Fallbacks = sets.Fallbacks;
    }

    // The files of a batch in groups: the outputs of a group wait in their temporary files
    // and take their places together (see OutputGroup).
    int RunAll(const std::vector<Job>& jobs) {
        std::vector<std::string> sources;
        for (const auto& job : jobs) sources.push_back(job.Source);
        checks_ = options_.IsBatch() ? CheckBatchSources(sources, BatchShapeOf(options_), files_)
                                     : std::vector<SourceCheck>(jobs.size());
        int worst = kExitCompleted;
        for (std::size_t next = 0; next < jobs.size();) {
            worst = std::max(worst, RunGroup(jobs, next));
            // A stop held back while a group was put in place ends the batch after it.
            if (stoppedBy_ != 0 && next < jobs.size()) return 128 + stoppedBy_;
        }
        return worst;
    }

private:
    // The source is read through its repair, which hands the repaired text on in a set of its
    // own; the finding is said once the file is converted.
    int ConvertRepaired(const Job& job, FileSystem& files, const SourceRepair& repair) {
        RepairCount count;
        const CharSet handedOn = RepairedTextSet(sets_.To);
        RepairingFileSystem repairing(files, job.Source, *repair.Set, repair_->Search(), repair.Plan, handedOn, count);
        const int status = Convert(job, repairing, handedOn, nullptr, false);
        if (status == kExitCompleted) {
            host_.ShowMessageAbout({job.Source, {}}, RepairMessage(*repair_, repair.Plan, count.Lines));
        }
        return status;
    }

    // So that the temporary files of a group stay few and small.
    static constexpr std::size_t kGroupFiles = 200;
    static constexpr std::uint64_t kGroupBytes = 16u << 20;

    // One guard a group: a signal ends the batch, leaving every file of the group as it was;
    // once the group's outputs are being put in place, it ends the batch after the last of
    // them. A job that names a file of an earlier job of the group waits for the next group,
    // so that it finds that job's output in place.
    int RunGroup(const std::vector<Job>& jobs, std::size_t& next) {
        SignalGuard guard(files_);
        OutputGroup group(kGroupFiles, kGroupBytes);
        std::vector<int> statuses;
        std::vector<std::size_t> waiting;  // indexes into statuses of the outputs in the group
        std::set<std::string> names;
        const std::size_t first = next;
        for (; next < jobs.size() && !group.Full(); ++next) {
            const Job& job = jobs[next];
            const std::string& destination = job.Destination.empty() ? job.Source : job.Destination;
            if (const SourceCheck& check = checks_[next]; check.Verdict != SourceVerdict::Convert) {
                host_.ShowMessageAbout({job.Source, {}}, VerdictMessage(check));
                statuses.push_back(VerdictFails(check) ? kExitFailed : kExitCompleted);
                continue;
            }
            if (names.contains(job.Source) || names.contains(destination)) break;
            const std::size_t before = group.Count();
            const auto repair =
                repair_ ? FindSourceRepair(*repair_, guard, job.Source, sets_.From.Entry) : std::nullopt;
            const bool convert = sets_.From.Entry != sets_.To.Entry || sets_.Mend || ChangeAsked(job, guard);
            settings_.Maps.ConvertSameSet = convert && sets_.From.Entry == sets_.To.Entry;
            statuses.push_back(repair                       ? ConvertRepaired(job, guard, *repair)
                               : convert                   ? Convert(job, guard, sets_.From, &group)
                               : KeepUnchanged(job, guard, group) ? kExitCompleted
                                                           : kExitFailed);
            if (group.Count() == before) continue;
            waiting.push_back(statuses.size() - 1);
            names.insert({job.Source, destination});
        }
        const auto ends = group.PutInPlace({guard, host_, texts_});
        stoppedBy_ = guard.Finish();
        for (std::size_t i = 0; i < ends.size(); ++i) {
            statuses[waiting[i]] = ends[i] == RunEnd::Completed ? kExitCompleted : kExitFailed;
        }
        int worst = kExitCompleted;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            const Job& job = jobs[first + i];
            // Nobody named that file: say where the output went.
            if (statuses[i] == kExitCompleted && job.NameProposed && !options_.Quiet) {
                host_.ShowMessageAbout({job.Source, {}}, "output written to " + job.Destination);
            }
            if (statuses[i] == kExitCompleted && options_.Verbose) {
                host_.ShowMessageAbout({job.Source, {}}, texts_.ConvertingComplete);
            }
            worst = std::max(worst, statuses[i]);
        }
        return worst;
    }

    // guarded: the source is checked first; a repair has found which set it is read in. A
    // completed output waits in group when there is one, else it is put in place at once.
    int Convert(const Job& job, FileSystem& files, const CharSet& from, OutputGroup* group, bool guarded = true) {
        if (WritesIntoItsSource(job, files)) return kExitFailed;
        // An output folder that holds the source would have the output replace it.
        if (!options_.OutputDir.empty() && files.SameFile(job.Source, job.Destination)) {
            host_.ShowMessageAbout({job.Destination, {}},
                                   "Output would replace its source; give -d another folder, or use -i or -b.");
            return kExitFailed;
        }
        ConversionRequest request;
        request.SourceName = job.Source;
        request.DestinationName = job.Destination.empty() ? job.Source : job.Destination;
        request.SourceCharSet = from;
        request.DestinationCharSet = sets_.To;
        request.SaveOriginal = options_.Backup;
        request.Backups = options_.Backups;
        request.BackupSuffix = options_.BackupSuffix;
        if (guarded) {
            if (const int refused = CheckSource(request, files); refused != kExitCompleted) return refused;
        }
        const ConversionServices services{files, host_, texts_};
        const RunResult result =
            group ? RunConversion(request, settings_, services, *group) : RunConversion(request, settings_, services);
        if (result.UnmarkedBigEndian) {
            host_.ShowMessageAbout({job.Source, {}}, "no byte-order mark; read as big-endian UTF-16 by its zero bytes");
        }
        const bool refused = result.End == RunEnd::ReplacementsRefused;
        ReportReplacements(job.Source, result.Replacements, refused);
        if (refused) return kExitReplaced;
        return result.End == RunEnd::Completed ? kExitCompleted : kExitFailed;
    }

    // A source that reads as text in another set, that reads as converted already, or that is
    // no text at all is not converted in place, nor with --strict; into a separate file or
    // standard output it is converted after a warning.
    int CheckSource(const ConversionRequest& request, FileSystem& files) {
        if (guard_ == nullptr) return kExitCompleted;
        const auto finding = guard_->Check(request.SourceName, request.SourceCharSet, request.DestinationCharSet);
        if (!finding) return kExitCompleted;
        const bool refuse = options_.Strict || ChooseConversionMode(request, files) != ConversionMode::SeparateFile;
        host_.ShowMessageAbout({request.SourceName, {}},
                               GuardMessage(*finding) +
                                   (refuse ? "; not converted (--force converts it anyway)" : "; converting it anyway"));
        return refuse ? kExitGuard : kExitCompleted;
    }

    static std::string GuardMessage(const GuardFinding& finding) {
        const std::string named = CommandLineSetName(finding.Named);
        switch (finding.Trip) {
            case GuardTrip::NotText: return "not text in any set";
            case GuardTrip::AlreadyConverted:
                return "reads as " + CommandLineSetName(finding.ReadsAs) + " text already, not as " + named;
            case GuardTrip::OtherSet: break;
        }
        return "reads as " + CommandLineSetName(finding.ReadsAs) + " text, not as " + named;
    }

    // Standard output appended to the source would grow it for as long as it is read.
    bool WritesIntoItsSource(const Job& job, FileSystem& files) {
        if (job.Destination != kStandardOutputName) return false;
        const auto output = files.StampOf(kStandardOutputName);
        const auto read = files.StampOf(job.Source);
        if (!output || !read || !output->Regular || !output->SameFile(*read)) return false;
        host_.ShowMessageAbout({job.Source, {}}, "the output is the source");
        return true;
    }

    // One line when characters were replaced or transliterated; with --strict it says that
    // the file was not converted.
    void ReportReplacements(const std::string& source, const ReplacementReport& report, bool refused) {
        if (report.Count == 0 && report.Transliterated == 0) return;
        std::string text;
        if (report.Transliterated > 0) {
            text += Counted(report.Transliterated, "character", "characters");
            text += " transliterated";
        }
        if (report.Count > 0) {
            // With //IGNORE towards a code table every character not converted is dropped.
            const bool dropped = report.Dropped > 0;
            if (report.Transliterated > 0) {
                text += ", ";
                text += std::to_string(report.Count);
                text += dropped ? " dropped" : " replaced";
            } else {
                text += Counted(report.Count, "character", "characters");
                text += dropped ? " dropped" : " could not be converted";
            }
            text += " (first at line ";
            text += std::to_string(report.Line);
            text += ", column ";
            text += std::to_string(report.Column);
            text += ", ";
            text += DescribeFirstReplaced(report);
            text += ")";
        }
        if (!report.Tally.empty()) {
            text += ": ";
            text += DescribeTally(report, kListedCharacters);
        }
        if (refused) text += "; not converted (--strict)";
        host_.ShowMessageAbout({source, {}}, text);
    }

    // With the same set on both sides: a mark to write or remove, line ends to change, or a
    // UNICODE source that lies big-endian (UNICODE is written little-endian).
    bool ChangeAsked(const Job& job, FileSystem& files) const {
        if (options_.Utf8Mark || options_.NoMark || !options_.LineEnds.empty()) return true;
        return sets_.From.Entry == kUnicodeSetName && LiesBigEndian(job.Source, files);
    }

    // Nothing to convert: in place the source stays as it is, a destination gets a copy, which
    // waits in group with the converted outputs.
    bool KeepUnchanged(const Job& job, FileSystem& files, OutputGroup& group) {
        if (WritesIntoItsSource(job, files)) return false;
        if (!job.Destination.empty()) return CopyUnchanged(job.Source, job.Destination, files, host_, texts_, &group);
        if (files.FileExists(job.Source)) return true;
        // OK alone: the answer says nothing.
        static_cast<void>(host_.AskQuestionAbout(MissingSourceOf(job.Source, files), kSourceMissingText,
                                                 kSourceMissingCaption, QuestionButtons::Ok));
        return false;
    }

    const CommandOptions& options_;
    const ChosenSets& sets_;
    FileSystem& files_;
    const RepairCatalogue* repair_;
    TerminalHost host_;
    const MessageTexts texts_;
    ConversionSettings settings_;
    SourceGuard* guard_;
    std::vector<SourceCheck> checks_;  // one for each job
    int stoppedBy_ = 0;
};

}  // namespace

int ConvertEach(const CommandOptions& options, const ChosenSets& sets, FileSystem& files, SourceGuard* guard,
                const RepairCatalogue* repair) {
    const auto jobs = PlanJobs(options, sets.To.Entry);
    BatchRunner runner(options, sets, files, guard, repair, ShowProgress(options, jobs));
    return runner.RunAll(jobs);
}

}  // namespace vkt
