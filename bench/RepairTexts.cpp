// The measuring side of bench/repair: searches each text given on standard input for the
// mis-readings that made it, among the code tables of a folder plus UTF-8, and prints per
// text what the search found. Input lines: ID<TAB>TEXT<TAB>ORIGINAL, the two texts as UTF-8
// in hexadecimal. Output lines: ID<TAB>VERDICT<TAB>CHAIN<TAB>MICROSECONDS, where VERDICT is
// "exact" (the repair gives the original), "wrong" (it gives another text) or "none", CHAIN
// names the mis-readings found ("koi8-r>cp1251 UTF-8>cp1251", in the order they happened),
// and the time is the thread's processor time of the search.
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "detection/MojibakeSearch.h"
#include "text/Unicode.h"

namespace {

long long ThreadMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::u32string FromHexUtf8(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::u32string text;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto step = vkt::text::ReadUtf8(in + at, bytes.size() - at, true);
        text.push_back(step.WellFormed ? static_cast<char32_t>(step.Scalar) : U'\uFFFD');
        at += step.Length;
    }
    return text;
}

std::string ShortName(const std::string& entry) {
    const auto open = entry.find('<');
    if (open == std::string::npos) return entry;
    return std::filesystem::path(entry.substr(open + 1, entry.size() - open - 2)).stem().string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vkt-repair-bench TABLES_DIR < cases\n");
        return 2;
    }
    auto files = vkt::MakeSystemFileSystem();
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    std::vector<vkt::DetectableSet> sets;
    for (const auto& name : files->ListFiles(folder, ".tab")) {
        if (auto table = vkt::LoadCodeTable(*files, folder + name)) {
            sets.push_back(vkt::EightBitSet("<" + name + ">", *table));
        }
    }
    sets.push_back(vkt::BuiltInSet("UTF-8", vkt::TextForm::Utf8));
    const vkt::MojibakeSearch search(sets);
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const std::string id = line.substr(0, tab1);
        const auto text = FromHexUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto original = FromHexUtf8(line.substr(tab2 + 1));
        const long long start = ThreadMicroseconds();
        const auto repair = search.Find(text);
        const long long spent = ThreadMicroseconds() - start;
        std::string chain;
        if (repair) {
            for (const auto& step : repair->Chain) {
                if (!chain.empty()) chain += ' ';  // appended: GCC 12 -O3 warns falsely on "" + string
                chain += ShortName(search.SetName(step.Written));
                chain += '>';
                chain += ShortName(search.SetName(step.Read));
            }
        }
        const char* verdict = !repair ? "none" : repair->Text == original ? "exact" : "wrong";
        std::printf("%s\t%s\t%s\t%lld\n", id.c_str(), verdict, chain.c_str(), spent);
        std::fflush(stdout);
    }
    return 0;
}
