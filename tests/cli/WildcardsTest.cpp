// vkt-convert.exe expands "*" and "?" in names itself, as a Linux shell does before it starts.
#include <gtest/gtest.h>

#include <map>

#include "cli/Wildcards.h"

namespace vkt {
namespace {

// A folder of ru1.txt, ru2.txt and sub\ru3.txt, as the system's search lists it.
std::vector<std::string> ListFolder(const std::string& pattern) {
    static const std::map<std::string, std::vector<std::string>> kMatches = {
        {"ru*.txt", {"ru2.txt", "ru1.txt"}}, {"sub\\ru?.txt", {"ru3.txt"}}, {"ru?.txt", {"ru1.txt", "ru2.txt"}}};
    const auto found = kMatches.find(pattern);
    return found == kMatches.end() ? std::vector<std::string>{} : found->second;
}

struct WildcardCase {
    const char* Name;
    std::vector<std::string> Typed;
    std::vector<std::string> Expanded;
    // The pattern that found no file. Expanded then lacks it but keeps the names after it, as
    // ru1.txt after x*.txt.
    std::optional<std::string> Unmatched;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WildcardCase; without it a failure shows the case as raw bytes.
void PrintTo(const WildcardCase& c, std::ostream* out) { *out << c.Name; }

class Wildcards : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, ExpandNamesOnly) {
    const WildcardCase& c = GetParam();
    const auto expanded = ExpandWildcards(c.Typed, ListFolder);
    EXPECT_EQ(expanded.Arguments, c.Expanded);
    EXPECT_EQ(expanded.Unmatched, c.Unmatched);
}

// The last argument puts Name into the test's name, so it must be unique here and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wildcards,
    ::testing::Values(
        WildcardCase{"SortedMatches", {"vkt-convert", "-f", "cp866", "-t", "UTF-8", "-d", "out", "ru*.txt"},
                     {"vkt-convert", "-f", "cp866", "-t", "UTF-8", "-d", "out", "ru1.txt", "ru2.txt"}, std::nullopt},
        WildcardCase{"FolderKept", {"vkt-convert", "-i", "sub\\ru?.txt"}, {"vkt-convert", "-i", "sub\\ru3.txt"}, std::nullopt},
        // -c ? is the default character, whatever one-letter files the folder holds.
        WildcardCase{"OptionValuesStay", {"vkt-convert", "-c", "?", "-o", "*.out", "ru?.txt"},
                     {"vkt-convert", "-c", "?", "-o", "*.out", "ru1.txt", "ru2.txt"}, std::nullopt},
        WildcardCase{"NoMatch", {"vkt-convert", "-i", "x*.txt", "ru1.txt"}, {"vkt-convert", "-i", "ru1.txt"}, "x*.txt"},
        WildcardCase{"AfterDoubleDash", {"vkt-convert", "-i", "--", "-ru*.txt"}, {"vkt-convert", "-i", "--"}, "-ru*.txt"},
        WildcardCase{"PlainNames", {"vkt-convert", "-i", "a.txt", "-"}, {"vkt-convert", "-i", "a.txt", "-"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vkt
