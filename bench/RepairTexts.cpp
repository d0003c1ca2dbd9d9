// The measuring side of bench/repair: searches each text given on standard input for the
// mis-readings that made it, among the code tables of a folder plus UTF-8, and prints per
// text what the search found. Input lines: ID<TAB>TEXT<TAB>ORIGINAL, the two texts as UTF-8
// in hexadecimal. Output lines: ID<TAB>VERDICT<TAB>CHAIN<TAB>MICROSECONDS, where VERDICT is
// "exact" (the repair gives the original), "wrong" (it gives another text) or "none", CHAIN
// names the mis-readings found ("koi8-r>cp1251 UTF-8>cp1251", in the order they happened),
// and the time is the thread's processor time of the search.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "detection/MojibakeSearch.h"

namespace {

std::u32string FromHexUtf8(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return vkt::bench::ReadUtf8Text(bytes);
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
    std::vector<vkt::DetectableSet> sets = vkt::bench::TableSets(*files, folder);
    sets.push_back(vkt::BuiltInSet("UTF-8", vkt::TextForm::Utf8));
    const vkt::MojibakeSearch search(sets);
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab1 = line.find('\t');
        const auto tab2 = line.find('\t', tab1 + 1);
        const std::string id = line.substr(0, tab1);
        const auto text = FromHexUtf8(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto original = FromHexUtf8(line.substr(tab2 + 1));
        const long long start = vkt::bench::ThreadMicroseconds();
        const auto repair = search.Find(text);
        const long long spent = vkt::bench::ThreadMicroseconds() - start;
        std::string chain;
        if (repair) {
            for (const auto& step : repair->Chain) {
                if (!chain.empty()) chain += ' ';  // appended: GCC 12 -O3 warns falsely on "" + string
                chain += search.SetName(step.Written);
                chain += '>';
                chain += search.SetName(step.Read);
            }
        }
        const char* verdict = !repair ? "none" : repair->Text == original ? "exact" : "wrong";
        std::printf("%s\t%s\t%s\t%lld\n", id.c_str(), verdict, chain.c_str(), spent);
        std::fflush(stdout);
    }
    return 0;
}
