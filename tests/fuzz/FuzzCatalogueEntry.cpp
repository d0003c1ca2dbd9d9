// The catalogue's first-line rule and the entry-name rule on any bytes: the input is a file's
// content, and its last 12 bytes (or fewer) stand for the file name.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "data/Catalogue.h"
#include "charsets/CharSet.h"
#include "tests/fuzz/FuzzCheck.h"
#include "io/LineReader.h"
#include "tests/support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nameLength = std::min<std::size_t>(12, input.size());
    const std::string name = input.substr(input.size() - nameLength);
    std::string content = input.substr(0, input.size() - nameLength);

    vkt::test::MemoryFile file(content);
    vkt::LineReader reader(file);
    const std::string firstLine = reader.Next().value_or("");
    FUZZ_CHECK(firstLine.size() <= vkt::kMaxLineLength);
    FUZZ_CHECK(firstLine.find_first_of("\r\n\x1A") == std::string::npos);

    for (const std::string& entry : {vkt::CodeTableEntryText(firstLine, name), vkt::LanguageEntryText(firstLine, name)}) {
        FUZZ_CHECK(entry.size() <= 255);
        const std::string fileName = vkt::EntryFileName(entry);
        // An entry that was not cut, and whose text before the name has no "<", gives its name back.
        const bool whole = entry.ends_with(">") && entry.size() < 255;
        const std::string before = entry.substr(0, entry.size() - name.size() - 2);
        if (whole && before.find('<') == std::string::npos && entry != "UNICODE") FUZZ_CHECK(fileName == name);
        FUZZ_CHECK(fileName.size() < entry.size() || entry == "UNICODE" || entry.empty());
    }
    FUZZ_CHECK(vkt::EntryFileName(content).size() <= 255);
    return 0;
}
