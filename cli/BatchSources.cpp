/*
 * Finds the sources that a batch must leave out, before any is converted. A first pass gives each
 * file's identity to the earliest source that has it; with backups on, a second pass looks up the
 * file at each backup name among those identities. The verdicts then become messages and a yes or
 * no for failure.
 */
#include "cli/BatchSources.h"

#include <map>

#include "conversion/MessageTexts.h"
#include <utility>

namespace vkt {
namespace {

using FileIdentity = std::pair<std::uint64_t, std::uint64_t>;

// A source and its backup are each the other's pair: neither is converted, so that neither
// text is lost under the other.
void MarkBackupsOfSources(const std::vector<std::string>& sources, const BatchShape& shape, FileSystem& files,
                          const std::map<FileIdentity, std::size_t>& firstOf, std::vector<SourceCheck>& checks) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (checks[i].Verdict != SourceVerdict::Convert) continue;
        const auto target = files.ResolveLink(sources[i]);
        if (!target) continue;
        // With the simple method and ".bak", sources a.txt and a.txt.bak clash: the first gets
        // BackupIsASource, the second BackupOfAnother. The name is made from the link's target,
        // not from the link.
        const auto backup = files.StampOf(ChooseBackupName(files, *target, shape.Control, shape.Suffix));
        if (!backup) continue;
        const auto found = firstOf.find({backup->Device, backup->Inode});
        if (found == firstOf.end() || found->second == i) continue;
        checks[found->second] = {SourceVerdict::BackupOfAnother, sources[i]};
        checks[i] = {SourceVerdict::BackupIsASource, sources[found->second]};
    }
}

}  // namespace

BatchShape BatchShapeOf(const CommandOptions& options) {
    // The values follow the order of BatchShape's fields; the first two are both bool, so swapping
    // them would still compile.
    return {options.Backup || options.InPlace, options.Backup, options.Backups, options.BackupSuffix};
}

std::vector<SourceCheck> CheckBatchSources(const std::vector<std::string>& sources, const BatchShape& shape,
                                           FileSystem& files) {
    std::vector<SourceCheck> checks(sources.size());
    std::map<FileIdentity, std::size_t> firstOf;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const auto stamp = files.StampOf(sources[i]);
        if (!stamp) continue;  // its conversion says what is wrong with it
        // Such a source stays out of firstOf, so a pipe named twice gets this verdict both times.
        if (shape.InPlace && !stamp->Regular && !stamp->Folder) {
            checks[i] = {SourceVerdict::NotARegularFile, {}};
            continue;
        }
        const auto [found, first] = firstOf.try_emplace({stamp->Device, stamp->Inode}, i);
        if (!first) checks[i] = {SourceVerdict::NamedAgain, sources[found->second]};
    }
    // This pass needs firstOf complete, since the source at a backup name may come later in the
    // list.
    if (shape.Backups) MarkBackupsOfSources(sources, shape, files, firstOf, checks);
    return checks;
}

std::string VerdictMessage(const SourceCheck& check) {
    switch (check.Verdict) {
    case SourceVerdict::Convert: return {};
    case SourceVerdict::NamedAgain: return "named again: the same file as " + check.Other + ", converted once";
    case SourceVerdict::BackupOfAnother:
        return "the backup of " + check.Other + " would replace it, and both are sources of this batch; neither is converted";
    case SourceVerdict::BackupIsASource:
        return "its backup would replace " + check.Other + ", a source of this batch; neither is converted";
    case SourceVerdict::NotARegularFile: return kNotARegularFileText;
    }
    return {};
}

bool VerdictFails(const SourceCheck& check) {
    // A file named again is no failure: the verdict of its first mention counts for it.
    return check.Verdict != SourceVerdict::Convert && check.Verdict != SourceVerdict::NamedAgain;
}

}  // namespace vkt
