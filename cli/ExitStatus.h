// The exit statuses of vkt-convert; a batch ends with the highest one seen.
#pragma once

namespace vkt {

inline constexpr int kExitCompleted = 0;  // every file converted (or copied unchanged) and in place
inline constexpr int kExitFailed = 1;     // a message of the run ended a file's conversion
inline constexpr int kExitUsage = 2;      // the command line itself is wrong; nothing was converted
inline constexpr int kExitReplaced = 3;   // --strict: characters would have been replaced; not converted
inline constexpr int kExitTooClose = 4;   // -f auto --strict: two readings too close to call; not converted
inline constexpr int kExitGuard = 5;      // the source reads as text in another set than the one named; not converted

}  // namespace vkt
