// The settings reader on any bytes.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "data/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const vkt::LoadedSettings loaded = vkt::ParseSettings(content);
    // The content is handed over directly, so even an empty one must not be reported as an absent
    // file.
    FUZZ_CHECK(loaded.Status != vkt::SettingsLoad::NoFile);
    if (const auto number = vkt::ParseProfileInteger(content)) {
        FUZZ_CHECK(!content.empty());
    }
    const std::string stored = vkt::StoredDefaultChar(content);
    // The result has at least one byte even for empty content, hence the limit of max(0, 1) = 1
    // there.
    FUZZ_CHECK(!stored.empty() && stored.size() <= std::max<std::size_t>(content.size(), 1));
    return 0;
}
