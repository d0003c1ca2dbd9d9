// The lines of failed file operations that no run on this system can provoke (a temporary
// file that cannot be deleted, a file another program holds open on Windows).
#include <gtest/gtest.h>

#include <string>

#include "cli/TerminalHost.h"

namespace vkt {
namespace {

TEST(FailureLines, OneLineEachTheReasonLast) {
    const std::string sharing = "The process cannot access the file because it is being used by another process.";
    const struct {
        MessageSubject subject;
        std::string line;
    } rows[] = {
        {{"a.txt", sharing, FileFailure::Replace, {}, true},
         "vkt-convert: a.txt: can't be replaced by the converted text; another program has it open (" + sharing + ")\n"},
        {{"a.txt.bak", sharing, FileFailure::DeleteBackup, {}, true},
         "vkt-convert: a.txt.bak: can't replace this older backup with the original; another program has it open (" +
             sharing + ")\n"},
        {{"a.txt", "Permission denied", FileFailure::Replace, {}, false},
         "vkt-convert: a.txt: can't be replaced by the converted text (Permission denied)\n"},
        {{".a.txt.vkt1", "Permission denied", FileFailure::DeleteTemporary, {}, false},
         "vkt-convert: .a.txt.vkt1: can't delete this temporary file (Permission denied)\n"},
        {{"a.txt.bak", "Permission denied", FileFailure::RestoreOriginal, "a.txt", false},
         "vkt-convert: a.txt.bak: can't put the original back as a.txt (Permission denied)\n"},
        {{"c.txt", "Is a directory", FileFailure::SaveOriginal, "new\nline.bak", false},
         "vkt-convert: c.txt: can't save the original as 'new'$'\\n''line.bak' (Is a directory)\n"},
        {{"sub", "Is a directory", FileFailure::SourceFolder, {}, false}, "vkt-convert: sub: is a folder, not a file\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TerminalLines(row.subject, "Window text.\n\rSecond line."), row.line);
    }
}

}  // namespace
}  // namespace vkt
