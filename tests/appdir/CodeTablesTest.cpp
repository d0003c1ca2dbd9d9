// The shipped code tables against glibc's iconv, through the real vkt-convert: every code
// to and from UNICODE and UTF-8, every pair within a family, and a pair across two families.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "io/FileSystem.h"
#include "tests/support/Process.h"
#include "data/TableCheck.h"
#include "tests/support/TempFolder.h"

namespace vkt {
namespace {

struct ShippedTable {
    std::string Name;    // file name without ".tab"
    std::string Iconv;   // the iconv name it was made from
    std::string Family;
    std::map<std::uint8_t, std::uint16_t> Units;  // what iconv gives for each code it defines
};

std::string Between(const std::string& text, const std::string& before, const std::string& after) {
    const auto start = text.find(before);
    if (start == std::string::npos) return {};
    const auto from = start + before.size();
    return text.substr(from, text.find(after, from) - from);
}

std::optional<std::uint16_t> IconvUnit(const std::string& codePage, std::uint8_t code) {
    const iconv_t converter = ::iconv_open("UTF-16LE", codePage.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    char in[1] = {static_cast<char>(code)};
    char out[8] = {};
    char* inPointer = in;
    char* outPointer = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    std::size_t done = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    // Windows-1255 and -1258 hold a letter back until they know whether an accent follows.
    if (done != static_cast<std::size_t>(-1)) done = ::iconv(converter, nullptr, nullptr, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || sizeof out - outLeft != 2) return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

std::vector<ShippedTable> LoadShippedTables() {
    std::vector<ShippedTable> tables;
    for (const auto& entry : std::filesystem::directory_iterator(VKT_PROGRAM_DIR)) {
        if (entry.path().extension() != ".tab") continue;
        const std::string text = test::ReadWholeFile(entry.path().string()).value();
        ShippedTable table{entry.path().stem().string(), Between(text, "from iconv's ", ". "),
                           Between(text, "; family: ", "\r"), {}};
        for (unsigned code = 0; code < 256; ++code) {
            if (const auto unit = IconvUnit(table.Iconv, static_cast<std::uint8_t>(code))) {
                table.Units[static_cast<std::uint8_t>(code)] = *unit;
            }
        }
        tables.push_back(table);
    }
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
    return tables;
}

const std::vector<ShippedTable>& Tables() {
    static const std::vector<ShippedTable> tables = LoadShippedTables();
    return tables;
}

std::string AllBytes() {
    std::string bytes;
    for (unsigned code = 0; code < 256; ++code) bytes.push_back(static_cast<char>(code));
    return bytes;
}

// Every code followed by a blank: read into Unicode, a mark of cp1258 would otherwise be
// composed with the letter of the code before it.
std::string CodesApart() {
    std::string bytes;
    for (unsigned code = 0; code < 256; ++code) bytes += {static_cast<char>(code), ' '};
    return bytes;
}

std::string Convert(const std::string& from, const std::string& to, const std::string& input) {
    test::TempFolder folder;
    folder.Write("in", input);
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "-q", "-f", from, "-t", to, folder.Path("in"), folder.Path("out")});
    EXPECT_EQ(result.ExitCode, 0) << from << " to " << to << ": " << result.Err;
    return folder.Read("out").value_or("");
}

// The whole input through iconv; nullopt when iconv stops at something it cannot convert.
std::optional<std::string> IconvText(const std::string& from, const std::string& to, std::string input) {
    const iconv_t converter = ::iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string output(4 * input.size() + 8, '\0');
    char* inPointer = input.data();
    char* outPointer = output.data();
    std::size_t inLeft = input.size(), outLeft = output.size();
    std::size_t done = ::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    if (done != static_cast<std::size_t>(-1)) done = ::iconv(converter, nullptr, nullptr, &outPointer, &outLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

TEST(CodeTables, EveryShippedTableWasMadeFromIconv) {
    ASSERT_GE(Tables().size(), 41u);
    for (const auto& table : Tables()) {
        EXPECT_FALSE(table.Family.empty()) << table.Name;
        // ASCII defines codes 0 to 127 alone.
        EXPECT_GE(table.Units.size(), table.Family == "ASCII" ? 128u : 200u) << table.Name << " (" << table.Iconv << ")";
    }
}

TEST(CodeTables, EveryCodeConvertsToAndFromUnicodeAsIconvDoes) {
    for (const auto& table : Tables()) {
        const std::string units = Convert(table.Name, "UNICODE", CodesApart());
        ASSERT_EQ(units.size(), 2u + 1024u) << table.Name;
        std::string back;
        std::string expectedBack;
        for (unsigned code = 0; code < 256; ++code) {
            const auto low = static_cast<unsigned char>(units[2 + 4 * code]);
            const auto high = static_cast<unsigned char>(units[3 + 4 * code]);
            const auto unit = static_cast<std::uint16_t>(low | high << 8);
            const auto defined = table.Units.find(static_cast<std::uint8_t>(code));
            const std::uint16_t expected = defined != table.Units.end() ? defined->second : '?';
            EXPECT_EQ(unit, expected) << table.Name << " code " << code;
            // Unit 0000 has no way back: entry 0 takes no part in the search for a unit.
            if (defined != table.Units.end() && code != 0) {
                back += units.substr(2 + 4 * code, 2);
                expectedBack.push_back(static_cast<char>(code));
            }
        }
        EXPECT_TRUE(Convert("UNICODE", table.Name, "\xFF\xFE" + back) == expectedBack) << table.Name;
    }
}

// What iconv makes of every code from one code page to the other: the destination's code
// for the source's character, "?" where either of them lacks it.
std::string IconvBytes(const ShippedTable& from, const ShippedTable& to) {
    std::map<std::uint16_t, std::uint8_t> codeIn;
    for (const auto& [code, unit] : to.Units) codeIn[unit] = code;
    std::string bytes;
    for (unsigned code = 0; code < 256; ++code) {
        const auto defined = from.Units.find(static_cast<std::uint8_t>(code));
        const bool kept = defined != from.Units.end() && codeIn.contains(defined->second);
        bytes.push_back(kept ? static_cast<char>(codeIn[defined->second]) : '?');
    }
    return bytes;
}

const ShippedTable& TableNamed(const std::string& name) {
    for (const auto& table : Tables()) {
        if (table.Name == name) return table;
    }
    ADD_FAILURE() << "no table " << name;
    return Tables().front();
}

void ExpectBytes(const std::string& output, const std::string& expected, const std::string& pair) {
    ASSERT_EQ(output.size(), expected.size()) << pair;
    for (std::size_t code = 0; code < expected.size(); ++code) {
        EXPECT_EQ(output[code], expected[code]) << pair << " code " << code;
    }
}

TEST(CodeTables, EveryCodeConvertsToAndFromUtf8AsIconvDoes) {
    for (const auto& table : Tables()) {
        std::string expected, defined, definedCodes;
        for (unsigned code = 0; code < 256; ++code) {
            const std::string byte(1, static_cast<char>(code));
            const auto text = table.Units.contains(static_cast<std::uint8_t>(code)) ? IconvText(table.Iconv, "UTF-8", byte)
                                                                                     : std::nullopt;
            expected += text.value_or("?") + " ";
            if (text) defined += *text, definedCodes += byte;
        }
        EXPECT_TRUE(Convert(table.Name, "UTF-8", CodesApart()) == expected) << table.Name;
        EXPECT_TRUE(Convert("UTF-8", table.Name, defined) == IconvText("UTF-8", table.Iconv, defined)) << table.Name;
        EXPECT_TRUE(Convert("UTF-8", table.Name, defined) == definedCodes) << table.Name;
    }
}

TEST(CodeTables, PairsWithinAFamilyKeepEveryCharacterBothHave) {
    int pairs = 0;
    for (const auto& from : Tables()) {
        for (const auto& to : Tables()) {
            if (from.Name == to.Name || from.Family != to.Family) continue;
            ++pairs;
            ExpectBytes(Convert(from.Name, to.Name, AllBytes()), IconvBytes(from, to), from.Name + " to " + to.Name);
        }
    }
    EXPECT_GE(pairs, 200);
}

// Tables of two families do not pair line by line; the command line converts them through
// Unicode, as a conversion to UNICODE and back does.
TEST(CodeTables, PairsAcrossFamiliesConvertAsIconvDoes) {
    const std::pair<const char*, const char*> pairs[] = {
        {"cp1251", "cp1252"}, {"koi8-r", "iso-8859-1"}, {"cp437", "cp866"}, {"iso-8859-7", "cp1250"}, {"cp857", "cp775"},
    };
    for (const auto& [fromName, toName] : pairs) {
        const ShippedTable& from = TableNamed(fromName);
        const ShippedTable& to = TableNamed(toName);
        ASSERT_NE(from.Family, to.Family);
        std::string expected = IconvBytes(from, to);
        expected[0] = '?';  // the unit 0000 has no way back from UNICODE
        ExpectBytes(Convert(from.Name, to.Name, AllBytes()), expected, from.Name + " to " + to.Name);
    }
}

std::string Folded(std::string name, int (*fold)(int)) {
    for (char& c : name) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return name;
}

// No alias of a shipped table is the name or alias of another; each leads to its table.
TEST(CodeTables, AliasesNameOneTableEach) {
    std::map<std::string, std::string> owner;
    for (const auto& table : Tables()) owner[table.Name] = table.Name;
    for (const auto& table : Tables()) {
        const std::string text = test::ReadWholeFile(std::string(VKT_PROGRAM_DIR) + "/" + table.Name + ".tab").value();
        std::vector<std::string> aliases;
        for (auto at = text.find("; aliases: "); at != std::string::npos; at = text.find("; aliases: ", at + 1)) {
            std::istringstream listed(Between(text.substr(at), "; aliases: ", "\r"));
            for (std::string alias; listed >> alias;) aliases.push_back(alias);
        }
        ASSERT_FALSE(aliases.empty()) << table.Name;
        for (const auto& alias : aliases) {
            const auto [known, added] = owner.emplace(Folded(alias, ::tolower), table.Name);
            EXPECT_TRUE(added) << alias << " of " << table.Name << " is also " << known->second;
        }
        EXPECT_EQ(Convert(Folded(aliases.back(), ::toupper), "UNICODE", AllBytes()),
                  Convert(table.Name, "UNICODE", AllBytes()))
            << aliases.back();
    }
}

// glibc's iconv names: (alias, name of the module it stands for), from its gconv-modules files,
// with the names of ASCII that glibc builds in.
std::vector<std::pair<std::string, std::string>> IconvAliases() {
    std::vector<std::pair<std::string, std::string>> aliases;
    std::vector<std::filesystem::path> files;
    for (const auto& lib : std::filesystem::directory_iterator("/usr/lib")) {
        const auto folder = lib.path() / "gconv";
        if (!std::filesystem::is_directory(folder)) continue;
        files.push_back(folder / "gconv-modules");
        if (std::filesystem::is_directory(folder / "gconv-modules.d")) {
            for (const auto& conf : std::filesystem::directory_iterator(folder / "gconv-modules.d")) files.push_back(conf.path());
        }
    }
    for (const auto& file : files) {
        std::istringstream lines(test::ReadWholeFile(file.string()).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line.substr(0, line.find('#')));
            std::string kind, alias, target, more;
            if (words >> kind >> alias >> target && !(words >> more) && kind == "alias") {
                aliases.emplace_back(alias.substr(0, alias.find("//")), target.substr(0, target.find("//")));
            }
        }
    }
    for (const char* name : {"ISO-IR-6", "ANSI_X3.4-1986", "ISO_646.IRV:1991", "ASCII", "ISO646-US", "US-ASCII", "US",
                             "IBM367", "CP367", "CSASCII", "OSF00010020"}) {
        aliases.emplace_back(name, "ANSI_X3.4-1968");
    }
    return aliases;
}

// Every name iconv takes for the code page a shipped table was made from (the module's own
// name and each alias of it) names a table made from that module, as --list shows.
TEST(CodeTables, EveryIconvNameOfAShippedPageNamesItsTable) {
    const auto aliases = IconvAliases();
    ASSERT_GT(aliases.size(), 500u) << "glibc's gconv-modules files were not found";
    const std::map<std::string, std::string> moduleOf(aliases.begin(), aliases.end());
    const auto module = [&](const std::string& name) {
        const std::string upper = Folded(name, ::toupper);
        const auto found = moduleOf.find(upper);
        return found == moduleOf.end() ? upper : found->second;
    };
    const auto listing = test::RunProcess({VKT_CONVERT_PATH, "--list"});
    ASSERT_EQ(listing.ExitCode, 0) << listing.Err;
    std::map<std::string, std::string> tableOf;  // every name and alias --list gives, in lower case
    std::istringstream lines(listing.Out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream columns(line);
        std::string name, aliasList;
        std::getline(columns, name, '\t');
        std::getline(columns, aliasList, '\t');
        tableOf[Folded(name, ::tolower)] = name;
        std::istringstream words(aliasList);
        for (std::string alias; words >> alias;) tableOf[Folded(alias, ::tolower)] = name;
    }
    std::map<std::string, std::string> moduleOfTable;
    for (const auto& table : Tables()) moduleOfTable[table.Name] = module(table.Iconv);
    std::size_t walked = 0;
    for (const auto& table : Tables()) {
        const std::string made = module(table.Iconv);
        std::vector<std::string> names = {made};
        for (const auto& [alias, target] : aliases) {
            if (target == made) names.push_back(alias);
        }
        for (const auto& name : names) {
            const auto found = tableOf.find(Folded(name, ::tolower));
            ASSERT_NE(found, tableOf.end()) << name << ", iconv's name for " << table.Iconv << ", is unknown";
            EXPECT_EQ(moduleOfTable[found->second], made) << name << " names " << found->second;
            ++walked;
        }
    }
    EXPECT_GT(walked, 250u);
    EXPECT_EQ(Convert("IBM866", "UNICODE", AllBytes()), Convert("cp866", "UNICODE", AllBytes()));
    EXPECT_EQ(Convert("CSKOI8R", "UNICODE", AllBytes()), Convert("koi8-r", "UNICODE", AllBytes()));
    EXPECT_EQ(Convert("l1", "UNICODE", AllBytes()), Convert("iso-8859-1", "UNICODE", AllBytes()));
    EXPECT_EQ(Convert("MS-ANSI", "UNICODE", AllBytes()), Convert("cp1252", "UNICODE", AllBytes()));
}

// Code pages answer to their numbers, ASCII to its usual names; ASCII keeps codes 0 to 127
// and has none for the others.
TEST(CodeTables, NumbersAndAsciiNameTheirSets) {
    const std::pair<const char*, const char*> names[] = {
        {"866", "cp866"}, {"1251", "cp1251"}, {"437", "cp437"}, {"1125", "cp1125"}, {"us-ascii", "ascii"}, {"646", "ascii"},
    };
    for (const auto& [name, table] : names) {
        EXPECT_EQ(Convert(name, "UNICODE", AllBytes()), Convert(table, "UNICODE", AllBytes())) << name;
    }
    EXPECT_EQ(Convert("ascii", "UTF-8", "caf\xE9 A"), "caf? A");
    test::TempFolder folder;
    folder.Write("in", "na\xC3\xAFve");
    const auto result = test::RunProcess({VKT_CONVERT_PATH, "-q", "-f", "UTF-8", "-t", "US-ASCII", folder.Path("in"), folder.Path("out")});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(folder.Read("out"), "na?ve");
    EXPECT_NE(result.Err.find("1 character could not be converted"), std::string::npos) << result.Err;
}

// Windows-1258 writes most Vietnamese tone marks as a combining accent after the letter: read,
// the two are joined as iconv joins them, and a letter the page lacks is written as the two.
TEST(CodeTables, Cp1258JoinsToneMarksAsIconvDoes) {
    const std::string written = "Vi\xEA\xF2t";  // "Việt": ê, then the dot below
    EXPECT_EQ(Convert("cp1258", "UTF-8", written), IconvText("CP1258", "UTF-8", written).value());
    EXPECT_EQ(Convert("UTF-8", "cp1258", "Vi\xE1\xBB\x87t"), written);
    EXPECT_EQ(Convert("UTF-8", "cp1258", "Vi\xC3\xAA\xCC\xA3t"), written);
}

// vkt-convert --check finds no fault in a shipped table, and each pairs with its family.
TEST(CodeTables, EveryShippedTablePassesTheCheck) {
    auto files = MakeSystemFileSystem();
    const Catalogue catalogue = BuildCatalogue(*files, DataFolders{std::string(VKT_PROGRAM_DIR) + "/", ""});
    for (const auto& table : Tables()) {
        const std::string path = std::string(VKT_PROGRAM_DIR) + "/" + table.Name + ".tab";
        const auto check = CheckCodeTable(*files, path);
        ASSERT_TRUE(check) << table.Name;
        EXPECT_EQ(check->FaultCount(), 0u) << table.Name;
        const auto pairs = PairingTables(*files, catalogue, check->EntryLines, path);
        for (const auto& other : Tables()) {
            if (other.Name == table.Name) continue;
            const bool paired = std::find(pairs.begin(), pairs.end(), other.Name + ".tab") != pairs.end();
            EXPECT_EQ(paired, other.Family == table.Family) << table.Name << " and " << other.Name;
        }
        // Each pairs by position as it converts through Unicode.
        EXPECT_EQ(PairingDisagreements(*files, catalogue, path, pairs), std::vector<PairingDisagreement>{}) << table.Name;
    }
}

}  // namespace
}  // namespace vkt
