// The measuring side of bench/detect: detects the character set of each file named on
// standard input ("FILE<TAB>REFERENCE", the reference being the file's text in UTF-8) among
// the code tables of a folder plus UNICODE and UTF-8, and prints per file:
// FILE<TAB>BEST<TAB>RIGHT<TAB>MICROSECONDS, where RIGHT is 1 when BEST reads the file as its
// reference text, and the time is the thread's processor time (system time included) for
// reading the sample and ranking the sets, so that other work on the machine does not count.
#include <cstdio>
#include <iostream>
#include <string>

#include "bench/BenchSupport.h"
#include "detection/Detection.h"


int main(int argc, char** argv) {
    const bool explain = argc == 3 && std::string(argv[2]) == "--explain";
    if (argc != 2 && !explain) {
        std::cerr << "usage: vkt-detect-bench TABLES_DIR [--explain] < list\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    auto files = vkt::MakeSystemFileSystem();
    std::vector<vkt::DetectableSet> sets = vkt::bench::TableSets(*files, folder);
    for (const auto* builtIn : {"UNICODE", "UTF-8"}) {
        sets.push_back(*vkt::LoadDetectableSet(*files, vkt::ResolveCharSet(*files, {folder, ""}, builtIn)));
    }
    const vkt::CharSetDetector detector(sets);

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto tab = line.find('\t');
        const std::string path = line.substr(0, tab);
        const auto reference = vkt::ReadWholeFile(*files, line.substr(tab + 1));
        const auto content = vkt::ReadWholeFile(*files, path);
        if (!reference || !content) {
            std::cerr << "cannot read " << line << "\n";
            return 1;
        }
        const auto start = vkt::bench::ThreadMicroseconds();
        const auto sample = vkt::ReadDetectionSample(*files, path);
        const auto detection = detector.Detect(sample.value_or(""));
        const auto micros = vkt::bench::ThreadMicroseconds() - start;
        const std::string& best = detection.Ranked.front().Name;
        bool right = false;
        for (const auto& set : sets) {
            if (set.Name == best) right = vkt::ReadSampleAs(*content, set) == vkt::bench::ReadUtf8Text(*reference);
        }
        if (explain) {
            for (std::size_t i = 0; i < detection.Ranked.size() && i < 6; ++i) {
                const auto& ranked = detection.Ranked[i];
                std::cout << "  " << ranked.Name << ' ' << ranked.Score << " reading " << ranked.Reading << '\n';
            }
        }
        std::cout << path << '\t' << best << '\t' << (right ? 1 : 0) << '\t' << micros << '\n';
    }
    return 0;
}
