// Repair of mis-read text in a conversion: the search finds on the file's sample which
// mis-readings made it (the whole text, or line by line where clean lines stand beside broken
// ones), and the source is then read through a file that gives its text with them undone, block
// by block, so that the conversion run converts the repaired text in every mode without
// knowing of it. The repaired text is handed on as UTF-8, or as UNICODE when the destination
// is UTF-8 itself, so that the run has two different sets to convert between.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "charsets/CharSet.h"
#include "detection/DetectableSet.h"
#include "detection/MojibakeSearch.h"
#include "io/FileSystem.h"

namespace vkt {

// What a repair undoes: one chain on the whole text, or, by line, a few chains that each line
// tries in turn (a line takes the first that gives clearly better text, as the search decided).
struct RepairPlan {
    bool ByLine = false;
    std::vector<MisreadingChain> Chains;  // one when the whole text is repaired
    std::size_t SampleLines = 0;          // by line: the lines of the sample it repairs
};

// The sample's text as a repair reads it: in the source set (a Windows code page reads its
// undefined codes 80-9F as C1 controls, see MojibakeSearch.h), cut after its last line end when
// the sample is cut from a longer file, so that no character is cut in two.
std::u32string RepairSampleText(std::string_view sample, const DetectableSet& source);

// The repair the sample's text needs; nullopt when it has nothing to repair.
std::optional<RepairPlan> PlanRepair(const MojibakeSearch& search, std::u32string_view sampleText);

// What was found, in words: "UTF-8 text that had been read as cp1251 (2 steps undone)", the
// sets named by name(position in the search's sets).
std::string DescribeRepair(const RepairPlan& plan, const std::function<std::string(std::size_t)>& name);

// The set a repair hands the repaired text on in: UTF-8, or UNICODE for a UTF-8 destination.
CharSet RepairedTextSet(const CharSet& destination);

// Lines repaired while the text was read, for the message after a conversion by line.
struct RepairCount {
    std::size_t Lines = 0;
};

// A file system that opens one file (the source) as its repaired text in the set that
// RepairedTextSet names (read in its set as RepairSampleText reads it), and passes every other call to the file system below.
class RepairingFileSystem final : public FileSystem {
public:
    RepairingFileSystem(FileSystem& files, std::string source, DetectableSet sourceSet, const MojibakeSearch& search,
                        RepairPlan plan, const CharSet& handedOnSet, RepairCount& count);

    bool FileExists(const std::string& path) override { return files_.FileExists(path); }
    bool DeleteFile(const std::string& path) override { return files_.DeleteFile(path); }
    bool RenameFile(const std::string& from, const std::string& to) override { return files_.RenameFile(from, to); }
    FileHandlePtr OpenForReading(const std::string& path) override;
    FileHandlePtr Create(const std::string& path) override { return files_.Create(path); }
    bool MayWrite(const std::string& path) override { return files_.MayWrite(path); }
    std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& path) override {
        return files_.CreateTemporaryBeside(path);
    }
    bool CopyPermissions(const std::string& model, const std::string& file) override {
        return files_.CopyPermissions(model, file);
    }
    bool GiveNewFilePermissions(const std::string& file) override { return files_.GiveNewFilePermissions(file); }
    bool IsOtherThanFile(const std::string& path) override { return files_.IsOtherThanFile(path); }
    bool ReplaceFile(const std::string& from, const std::string& to) override { return files_.ReplaceFile(from, to); }
    bool LinkOrMove(const std::string& path, const std::string& to) override { return files_.LinkOrMove(path, to); }
    bool FlushFiles(const std::vector<std::string>& paths) override { return files_.FlushFiles(paths); }
    bool FlushFolders(const std::vector<std::string>& paths) override { return files_.FlushFolders(paths); }
    std::string ResolveLink(const std::string& path) override { return files_.ResolveLink(path); }
    bool SameFile(const std::string& a, const std::string& b) override { return files_.SameFile(a, b); }
    std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) override {
        return files_.ListFiles(folder, extension);
    }
    bool WriteFileAtomically(const std::string& path, const std::string& content) override {
        return files_.WriteFileAtomically(path, content);
    }
    std::string CurrentDirectory() override { return files_.CurrentDirectory(); }
    std::string FailureReason() const override { return files_.FailureReason(); }

private:
    FileSystem& files_;
    std::string source_;
    DetectableSet sourceSet_;
    const MojibakeSearch& search_;
    RepairPlan plan_;
    bool handedOnAsUnicode_ = false;
    RepairCount& count_;
};

}  // namespace vkt
