// What the measuring programs of bench/ share: the thread's processor time, and the code tables
// of a folder as detection and repair read them.
#pragma once

#include <time.h>

#include <string>
#include <vector>

#include "charsets/CodeTable.h"
#include "detection/DetectableSet.h"
#include "io/FileSystem.h"

namespace vkt::bench {

// The thread's processor time (system time included), so that other work on the machine does
// not count.
inline long long ThreadMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Every code table of the folder (ending in /), named by its file name without ".tab".
inline std::vector<DetectableSet> TableSets(FileSystem& files, const std::string& folder) {
    std::vector<DetectableSet> sets;
    for (const auto& name : files.ListFiles(folder, ".tab")) {
        const auto table = LoadCodeTable(files, folder + name);
        if (!table) continue;
        sets.push_back(EightBitSet(name.substr(0, name.size() - 4), *table));
        sets.back().Key = TableKey(name);
    }
    return sets;
}

// UTF-8 text as Unicode scalar values, as detection reads it.
inline std::u32string ReadUtf8Text(const std::string& bytes) {
    return ReadSampleAs(bytes, BuiltInSet("UTF-8", TextForm::Utf8));
}

}  // namespace vkt::bench
