// The measuring side of bench/detect: detects the character set of each file named on
// standard input ("FILE<TAB>REFERENCE", the reference being the file's text in UTF-8) among
// the code tables of a folder plus UNICODE and UTF-8, and prints per file:
// FILE<TAB>BEST<TAB>RIGHT<TAB>MICROSECONDS, where RIGHT is 1 when BEST reads the file as its
// reference text, and the time is the thread's processor time (system time included) for
// reading the sample and ranking the sets, so that other work on the machine does not count.
#include <time.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "detection/Detection.h"

namespace {

long long ThreadMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::u32string FromUtf8(const std::string& bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        }
        text.push_back(value);
        i += length;
    }
    return text;
}

std::u32string ReadAs(const vkt::DetectableSet& set, const std::string& bytes) { return vkt::ReadSampleAs(bytes, set); }

}  // namespace

int main(int argc, char** argv) {
    const bool explain = argc == 3 && std::string(argv[2]) == "--explain";
    if (argc != 2 && !explain) {
        std::cerr << "usage: vkt-detect-bench TABLES_DIR [--explain] < list\n";
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    auto files = vkt::MakeSystemFileSystem();
    std::vector<vkt::DetectableSet> sets;
    for (const auto& name : files->ListFiles(folder, ".tab")) {
        const auto table = vkt::LoadCodeTable(*files, folder + name);
        if (!table) continue;
        sets.push_back(vkt::EightBitSet(name.substr(0, name.size() - 4), *table));
        sets.back().Key = vkt::TableKey(name);
    }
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
        const auto start = ThreadMicroseconds();
        const auto sample = vkt::ReadDetectionSample(*files, path);
        const auto detection = detector.Detect(sample.value_or(""));
        const auto micros = ThreadMicroseconds() - start;
        const std::string& best = detection.Ranked.front().Name;
        bool right = false;
        for (const auto& set : sets) {
            if (set.Name == best) right = ReadAs(set, *content) == FromUtf8(*reference);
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
