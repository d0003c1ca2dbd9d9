// The guard before converting through the shipped tables: it lists and loads the sets only
// for a source that needs them compared.
#include <gtest/gtest.h>

#include "data/Catalogue.h"
#include "tests/support/TempFolder.h"
#include "conversion/SourceGuard.h"
#include "detection/DetectableSet.h"
#include "detection/ReadingCheck.h"

namespace vkt {
namespace {

// The catalogue's entry for a built-in set's name or a table's file name without ".tab".
std::string EntryFor(const Catalogue& catalogue, const std::string& name) {
    for (const auto& entry : catalogue.CharSets) {
        if (entry == name || entry.ends_with("<" + name + ".tab>")) return entry;
    }
    ADD_FAILURE() << name << " is not installed";
    return name;
}

TEST(SourceGuard, ListsTheSetsOnlyForASourceThatNeedsThemCompared) {
    const std::string cyrillicUtf8 = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
    const std::string cyrillicCp1251 =
        "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 \xF4\xF0\xE0\xED\xF6\xF3"
        "\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 \xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE.\n";
    struct Case {
        const char* what;
        std::string text;
        std::string named;
        bool listed;
        std::optional<std::string> readsAs;
    };
    const std::vector<Case> cases = {
        {"ASCII", "Plain words.\n", "cp1251", false, std::nullopt},
        {"UTF-8 named UTF-8", cyrillicUtf8, "UTF-8", false, std::nullopt},
        {"cp1251 named cp1251", cyrillicCp1251, "cp1251", true, std::nullopt},
        {"UTF-8 named cp1251", cyrillicUtf8, "cp1251", true, "UTF-8"},
        // A short text: no table could read it better by the margins than its own does, so the
        // guard reads only the named table, the destination's and the Unicode forms.
        {"a greeting in cp1251 named cp1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\n", "cp1251", false,
         std::nullopt},
        {"a greeting in cp866 named cp1251", "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!\n", "cp1251", true, "cp866"},
        {"a greeting in UTF-8 named cp1251", "Привет, мир!\n", "cp1251", true, "UTF-8"},
    };
    auto files = MakeSystemFileSystem();
    const DataFolders folders{std::string(VKT_PROGRAM_DIR) + "/", ""};
    const Catalogue catalogue = BuildCatalogue(*files, folders);
    test::TempFolder data;
    for (const auto& [what, text, named, listed, readsAs] : cases) {
        data.Write("letter.txt", text);
        int listings = 0;
        SourceGuard guard(*files, folders, [&] {
            ++listings;
            return catalogue.CharSets;
        });
        const CharSet set = ResolveCharSet(*files, folders, EntryFor(catalogue, named));
        const auto finding = guard.Check(data.Path("letter.txt"), set);
        EXPECT_EQ(listings, listed ? 1 : 0) << what;
        EXPECT_EQ(finding.has_value(), readsAs.has_value()) << what;
        if (finding && readsAs) {
            EXPECT_EQ(finding->ReadsAs, EntryFor(catalogue, *readsAs)) << what;
        }
    }
}

// The guard of the command line reads each table file once, for its entry and its codes alike;
// it must weigh the sets that the catalogue's entries load.
// The window's question names the sets as sentences do, by their descriptions, and says of a
// source that is not text just that.
TEST(GuardQuestion, NamesTheSetsByTheirDescriptionsOrSaysTheSourceIsNotText) {
    const GuardTexts texts;
    const std::string padded = "Cyrillic (Windows-1251)" + std::string(21, ' ') + " <cp1251.tab>";
    EXPECT_EQ(GuardQuestion(texts, {padded, "UTF-8", GuardTrip::OtherSet}),
              "The source file reads as text in\n\r\"UTF-8\"\n\rand not in the chosen character set\n\r"
              "\"Cyrillic (Windows-1251)\".\n\rConvert it anyway?");
    EXPECT_EQ(GuardQuestion(texts, {padded, {}, GuardTrip::NotText}),
              "The source file does not read as text in any of the character sets.\n\rConvert it anyway?");
}

TEST(LoadCatalogueSets, LoadsTheSetsOfTheCataloguesEntries) {
    test::TempFolder user;
    user.Write("cp1251.tab", "#Mine\r\n00C0 41\r\n");       // stands in for a shipped table
    user.Write("bare.tab", "0410 C0\n0411 C1\n");            // no description: its first line is an entry
    user.Write("empty.tab", "");
    user.Write(std::string(150, 'w') + ".tab", "#" + std::string(100, 'L') + "\n0410 C0\n");  // an entry cut short
    auto files = MakeSystemFileSystem();
    for (const DataFolders& folders : {DataFolders{std::string(VKT_PROGRAM_DIR) + "/", ""},
                                       DataFolders{std::string(VKT_PROGRAM_DIR) + "/", user.Path()}}) {
        const auto expected = LoadDetectableSets(*files, folders, BuildCatalogue(*files, folders).CharSets);
        const auto sets = LoadCatalogueSets(*files, folders);
        ASSERT_EQ(sets.size(), expected.size()) << folders.User;
        ASSERT_GT(sets.size(), 40u);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(sets[i].Name, expected[i].Name);
            EXPECT_EQ(sets[i].Form, expected[i].Form) << sets[i].Name;
            EXPECT_EQ(sets[i].Key, expected[i].Key) << sets[i].Name;
            EXPECT_EQ(sets[i].Decode, expected[i].Decode) << sets[i].Name;
        }
    }
}

// The shortcut before ranking: whenever it says that no set can read a sample better than the
// named one, the ranking agrees; and it does say so for a long, correctly named text.
TEST(NoBetterReadingPossible, NeverHidesWhatTheRankingFinds) {
    const std::string russian = "Съешь же ещё этих мягких французских булок, да выпей чаю. ";
    const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy. ";
    const std::string greek = "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. ";
    auto files = MakeSystemFileSystem();
    const DataFolders folders{std::string(VKT_PROGRAM_DIR) + "/", ""};
    const CharSetDetector detector(LoadCatalogueSets(*files, folders));
    const Catalogue catalogue = BuildCatalogue(*files, folders);
    std::vector<std::string> samples;
    for (const auto& text : {russian, czech, greek}) {
        for (const int repeats : {1, 8}) {
            std::string repeated;
            for (int i = 0; i < repeats; ++i) repeated += text;
            samples.push_back(repeated);
        }
    }
    const std::string cp1251Long = [] {
        std::string text;
        for (int i = 0; i < 40; ++i) text += "\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5. ";
        return text;
    }();
    samples.push_back(cp1251Long);
    samples.push_back(cp1251Long.substr(0, 30));
    samples.push_back("\xFF\xFE" "A\0b\0c\0");  // UTF-16 with its mark
    std::size_t shortcuts = 0;
    for (const auto& sample : samples) {
        for (const char* named : {"cp1251", "koi8-r", "cp1250", "cp1252", "iso-8859-7", "cp866", "UTF-8", "UNICODE"}) {
            const std::string entry = EntryFor(catalogue, named);
            if (!NoBetterReadingPossible(detector, sample, entry)) continue;
            ++shortcuts;
            EXPECT_EQ(BetterReadingThan(detector.Detect(sample), entry), std::nullopt) << named << ": " << sample;
        }
    }
    EXPECT_TRUE(NoBetterReadingPossible(detector, cp1251Long, EntryFor(catalogue, "cp1251")));
    EXPECT_FALSE(NoBetterReadingPossible(detector, samples[1], EntryFor(catalogue, "cp1251")));  // UTF-8 named cp1251
    EXPECT_GT(shortcuts, 5u);
}

// The shortcut that reads no other table: whenever it says that no table could read a sample
// better, the ranking of every set agrees; and it does say so for short and for common text.
TEST(NoTableCouldReadBetter, NeverHidesWhatTheRankingFinds) {
    auto files = MakeSystemFileSystem();
    const DataFolders folders{std::string(VKT_PROGRAM_DIR) + "/", ""};
    const CharSetDetector all(LoadCatalogueSets(*files, folders));
    const Catalogue catalogue = BuildCatalogue(*files, folders);
    const auto fewFor = [&](const std::string& entry) {
        std::vector<DetectableSet> sets{BuiltInSet("UTF-8", TextForm::Utf8), BuiltInSet("UNICODE", TextForm::Utf16)};
        if (auto set = LoadDetectableSet(*files, ResolveCharSet(*files, folders, entry)); set && set->Form == TextForm::Bytes) {
            sets.push_back(std::move(*set));
        }
        return CharSetDetector(std::move(sets));
    };
    const std::vector<std::string> samples = {
        "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!",                  // cp1251
        "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!",                  // cp866
        "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2!",                  // koi8-r
        "Привет, мир!",                                                  // UTF-8
        "Caf\xE9 cr\xE8me, na\xEFve",                                   // cp1252
        "\xFF\xFE" "A\0b\0",                                            // UTF-16 with its mark
        std::string(30, '\xEE') + "\x01\x02",                           // no text
    };
    std::size_t shortcuts = 0;
    for (const auto& sample : samples) {
        for (const char* named : {"cp1251", "koi8-r", "cp866", "cp1252", "iso-8859-7", "UTF-8", "UNICODE"}) {
            const std::string entry = EntryFor(catalogue, named);
            if (!NoTableCouldReadBetter(fewFor(entry), sample, entry)) continue;
            ++shortcuts;
            EXPECT_EQ(BetterReadingThan(all.Detect(sample), entry), std::nullopt) << named << ": " << sample;
        }
    }
    EXPECT_TRUE(NoTableCouldReadBetter(fewFor(EntryFor(catalogue, "cp1251")), samples[0], EntryFor(catalogue, "cp1251")));
    EXPECT_GT(shortcuts, 3u);
}

}  // namespace
}  // namespace vkt
