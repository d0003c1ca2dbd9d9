// The code-table reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "charsets/CodeTable.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    vkt::test::MemoryFile file(bytes);
    const vkt::CodeTable table = vkt::ReadCodeTable(file);
    // The stored count must not wrap or drift from the list.
    FUZZ_CHECK(table.Count == table.Entries.size());
    FUZZ_CHECK(table.Entries.size() <= vkt::kMaxTableEntries);
    FUZZ_CHECK(table.EntryLines >= table.Count);
    // Entry lines may outnumber the kept entries only once the table is full; below the limit, a
    // difference would mean a dropped entry.
    FUZZ_CHECK(table.EntryLines == table.Count || table.Count == vkt::kMaxTableEntries);
    return 0;
}
