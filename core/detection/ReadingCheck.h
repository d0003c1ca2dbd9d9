// Whether the set named for a file is a plausible reading of its detection sample: the model
// part of the guard before converting. It speaks only of near-certain mistakes:
// - the sample proves a Unicode form (a UTF-16 mark, or UTF-8 that is well-formed and has a
//   mark or a multi-byte character) and the named set is another one;
// - the named set reads the sample far less plausibly than the best set, a code table, does: by at
//   least kGuardMargin, well above the kCloseScores of a call too close to make, and by at least
//   kGuardMarginPerByte for each byte beyond ASCII; for a named UTF-8 this also takes malformed
//   sequences (kGuardFaults of them at least).
// Empty and ASCII-only samples, samples that no set reads as text, and a named set that
// reads the sample as the best one does are always plausible.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "detection/Detection.h"

namespace vkt {

// A wrong page gives most characters beyond ASCII of a text a cost of 5 to 20 (a symbol, a
// capital inside a word, a letter of another alphabet): 40 comes from a few words. A correctly
// named file that another set reads better (text with markup between the words, say a manual
// page, where letters of two scripts touch) stays below 3.4 a byte beyond ASCII; a wrong page
// usually costs more than 5 (bench/guard measures both).
inline constexpr double kGuardMargin = 40.0;
inline constexpr double kGuardMarginPerByte = 3.6;
inline constexpr std::size_t kGuardFaults = 3;

// The set (its name in the detection) that the sample reads as instead of the named one;
// nullopt when the named set is plausible or is not among the sets ranked.
std::optional<std::string> BetterReadingThan(const Detection& detection, const std::string& namedSet);

// The sample is plausible in the named set whatever the other sets make of it, so that the
// sets need not be loaded and ranked: it is empty or ASCII only (no zero bytes), or the set is
// UTF-8 and the sample well-formed UTF-8 with fewer than kGuardFaults controls. When true,
// BetterReadingThan finds nothing either.
bool PlausibleWithoutRanking(std::string_view sample, const std::string& namedSet);

// The sample has bytes that text seldom holds: NUL, or controls other than the blanks, line
// and page breaks, ESC (of terminal colours) and SUB (a DOS file's end). Only then need the
// sets be ranked to tell whether any reads it as text (UTF-16 text has NUL bytes).
bool MayNotBeText(std::string_view sample);

// The sample reads better in the destination set than in the named source set, by
// kAlreadyConvertedMargin at least, and reads differently in the two: a file converted already,
// say by a run of the same command before. False when the sample proves a Unicode form (the
// other checks judge that).
// Three characters read two ways ("priorità, può" in DOS 850, "priorit…, pu•" in cp1252) are
// too few to tell which is meant: the readings differ in this many at least.
inline constexpr double kAlreadyConvertedMargin = 2 * kCloseScores;
inline constexpr std::size_t kAlreadyConvertedLeastDiffering = 5;
bool ReadsAsAlreadyConverted(const CharSetDetector& detector, std::string_view sample, const DetectableSet& named,
                             const DetectableSet& destination);

// No set can read the sample better than the named one by the margins above, as the ceiling of
// the other sets' scores shows (CharSetDetector::CeilingOfOthers), so that they need not be
// ranked. When true, BetterReadingThan(detector.Detect(sample), namedSet) finds nothing either.
bool NoBetterReadingPossible(const CharSetDetector& detector, std::string_view sample, const std::string& namedSet);

// The same for every code table there is, read or not: none reads a byte better than
// CharSetDetector::MostPerByte, so a named reading that loses less than the margins to that
// leaves no table a chance (short text, and text whose letters are its language's common ones).
// The detector needs to hold only the named set and the Unicode forms, which may prove their form:
// the catalogue's tables need not be read.
bool NoTableCouldReadBetter(const CharSetDetector& detector, std::string_view sample, const std::string& namedSet);

}  // namespace vkt
