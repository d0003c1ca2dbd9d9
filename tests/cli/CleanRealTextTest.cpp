// Clean real text that vkt-convert --repair once "repaired" (issue 34), through the real program and
// the shipped tables: the language model learned from real text scores each line above every
// mis-reading of it, so nothing is changed.
#include <gtest/gtest.h>

#include "Process.h"
#include "TempFolder.h"
#include "MisreadText.h"

namespace vkt {
namespace {

struct CleanCase {
    std::string What;
    std::string Text;  // UTF-8
    std::string Set;   // the set the file is written in and named with -f
    std::string Once;  // what the repair made of it before
};

class CleanRealText : public ::testing::Test {
protected:
    test::ProcessResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {VKT_CONVERT_PATH, "--tables", VKT_APPDIR});
        return test::RunProcess(args, data.Path(), {});
    }
    test::TempFolder data;
};

TEST_F(CleanRealText, IsLeftAsItIs) {
    const std::vector<CleanCase> cases = {
        {"a heading in capitals after a Latin word", "CGROUPS ВЕРСИИ 1\n", "UTF-8", "CGROUPS ¬≈–—»» 1"},
        {"Turkish capitals with the dotted I", "GERİBİLDİRİM\n", "UTF-8", "GERŠBŠLDŠRŠM"},
        {"Romanian with comma below", "fișierul țintă\n", "UTF-8", "fiºierul þintã"},
        {"Serbian Cyrillic", "Српски језик: Ђорђе\n", "UTF-8", "—рпски Љезик: АорРе"},
        {"Kazakh", "Қазақ тілі\n", "UTF-8", "Ќазаќ тілі"},
        {"Esperanto", "Ĉiuĵaŭde\n", "UTF-8", "Ęiu¼ażde"},
        {"Czech", "při\n", "UTF-8", "pųi"},
        {"Russian fortunes in DOS 866: an initial", "-- Х.Торри\n", "cp866", "-- ’.“орри"},
        {"Russian fortunes in DOS 866: initials without blanks", "Д.И.Фонвизин\n", "cp866", "„.€.”онвизин"},
        {"a Greek manual page's markup", "\\fIΕΠΙΛΟΓΗ\\fP\n", "UTF-8", "\\fI®Δ≠∂æ¶™\\fP"},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.Set == "UTF-8" ? c.Text : test::WriteIn(c.Text, c.Set, VKT_APPDIR);
        data.Write("t.txt", bytes);
        const auto result = Run({"--repair", "-f", c.Set, "-t", "UTF-8", "t.txt", "-"});
        EXPECT_EQ(result.ExitCode, 0) << c.What;
        EXPECT_EQ(result.Out, c.Text) << c.What << " (once: " << c.Once << ")";
        EXPECT_EQ(result.Err.find("repaired"), std::string::npos) << c.What << ": " << result.Err;
    }
}

}  // namespace
}  // namespace vkt
