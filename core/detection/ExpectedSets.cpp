/*
 * Turns a language and a set key into a rank, by scanning a constant table with one row of set
 * keys per language. The rank is the key's position in its row, so the order inside a row is the
 * preference itself and reordering keys changes results, while the order of the rows does not
 * matter.
 */
#include "detection/ExpectedSets.h"

#include <array>

namespace vkt {
namespace {

struct Expected {
    std::string_view Language;
    // Ukrainian fills all eight places, so a ninth key in a row needs a larger array here or it
    // will not compile.
    std::array<std::string_view, 8> Sets;  // unused places stay empty
};

// The Windows code page of a language's script first: what desktop files are written in;
// then the ISO page, then the DOS and Mac pages.
const std::array kExpected = {
    Expected{"English", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"German", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"French", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman", "cp863"}}},
    Expected{"Spanish", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"Portuguese", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman", "cp860"}}},
    Expected{"Italian", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"Dutch", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"Swedish", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"Danish", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman", "cp865"}}},
    Expected{"Norwegian", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman", "cp865"}}},
    Expected{"Finnish", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "cp437", "macroman"}}},
    Expected{"Icelandic", {{"cp1252", "iso-8859-1", "iso-8859-15", "cp850", "iso-8859-10"}}},
    Expected{"Czech", {{"cp1250", "iso-8859-2", "cp852", "maccentraleurope"}}},
    Expected{"Polish", {{"cp1250", "iso-8859-2", "cp852", "maccentraleurope"}}},
    Expected{"Turkish", {{"cp1254", "iso-8859-9", "cp857"}}},
    Expected{"Lithuanian", {{"cp1257", "iso-8859-13", "cp775", "iso-8859-4"}}},
    Expected{"Russian", {{"cp1251", "koi8-r", "cp866", "iso-8859-5", "maccyrillic", "cp855", "koi8-ru"}}},
    Expected{"Ukrainian",
             {{"cp1251", "koi8-u", "cp1125", "cp866", "iso-8859-5", "maccyrillic", "macukrainian", "koi8-ru"}}},
    Expected{"Greek", {{"cp1253", "iso-8859-7", "cp737", "cp869"}}},
    Expected{"Hebrew", {{"cp1255", "iso-8859-8", "cp862"}}},
    Expected{"Arabic", {{"cp1256", "iso-8859-6"}}},
    Expected{"Thai", {{"cp874", "tis-620"}}},
    Expected{"Vietnamese", {{"cp1258"}}},
};

}  // namespace

// Both arguments must match the table's spelling exactly, case included. For example, "Russian"
// with "cp866" passes cp1251 and koi8-r and gives 2, but "CP866" gives kNotExpected, as does a
// language without a row.
std::size_t ExpectedPlace(std::string_view language, std::string_view setKey) {
    for (const auto& expected : kExpected) {
        if (expected.Language != language) continue;
        std::size_t place = 0;
        for (const auto set : expected.Sets) {
            // Without the empty test, an empty key would match the first unused place: for Thai,
            // which lists two sets, it would return 2 as if it were expected.
            if (!set.empty() && set == setKey) return place;
            ++place;
        }
    }
    return kNotExpected;
}

}  // namespace vkt
