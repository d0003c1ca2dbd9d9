// The measuring side of bench/guard: checks each file named on standard input
// ("FILE<TAB>SET", SET being the set the file is in: a table's name without ".tab", UNICODE or
// UTF-8) with the guard, among the code tables of a folder plus UNICODE and UTF-8, and prints per
// file: FILE<TAB>TRIPPED<TAB>READS_AS<TAB>GAP<TAB>MICROSECONDS, where TRIPPED is 1 when the guard
// would stop the conversion, READS_AS the set it names then, GAP how far the best reading's score
// is ahead of the named set's (0 when they read the file alike), and the time the thread's
// processor time for reading the sample and judging it. The first line reports the time the
// first check takes with loading the tables: FIRST<TAB>MICROSECONDS.
#include <iostream>
#include <string>

#include "bench/BenchSupport.h"
#include "charsets/CharSet.h"
#include "conversion/SourceGuard.h"
#include "detection/ReadingCheck.h"

namespace {

std::string EntryOf(const std::string& set) {
    return set == "UNICODE" || set == "UTF-8" ? set : set + " <" + set + ".tab>";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vkt-guard-bench TABLES_DIR < list\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    auto files = vkt::MakeSystemFileSystem();
    std::vector<std::string> entries = {"UNICODE", "UTF-8"};
    for (const auto& name : files->ListFiles(folder, ".tab")) entries.push_back(EntryOf(name.substr(0, name.size() - 4)));
    const vkt::DataFolders folders{folder, ""};

    std::vector<vkt::DetectableSet> sets;
    for (const auto& entry : entries) {
        if (auto set = vkt::LoadDetectableSet(*files, vkt::ResolveCharSet(*files, folders, entry))) sets.push_back(*set);
    }
    const vkt::CharSetDetector detector(sets);

    vkt::SourceGuard guard(*files, folders, entries);
    std::string line;
    bool first = true;
    while (std::getline(std::cin, line)) {
        const auto tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        const vkt::CharSet named = vkt::ResolveCharSet(*files, folders, EntryOf(line.substr(tab + 1)));
        const auto start = vkt::bench::ThreadMicroseconds();
        const auto finding = guard.Check(path, named);
        const auto micros = vkt::bench::ThreadMicroseconds() - start;
        if (first) std::cout << "FIRST\t" << micros << '\n';
        first = false;

        const auto detection = detector.Detect(vkt::ReadDetectionSample(*files, path).value_or(""));
        double gap = 0;
        for (const auto& ranked : detection.Ranked) {
            if (ranked.Name == named.Entry && ranked.Reading != 0) gap = detection.Ranked.front().Score - ranked.Score;
        }
        std::cout << path << '\t' << (finding ? 1 : 0) << '\t' << (finding ? finding->ReadsAs : "-") << '\t' << gap
                  << '\t' << micros << '\n';
    }
    return 0;
}
