// Character-set detection among the shipped code tables, UNICODE and UTF-8: short texts of
// every family's languages written in one of the family's pages, and the special samples.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/MisreadText.h"
#include "detection/Detection.h"
#include "detection/ReadingCheck.h"

namespace vkt {
namespace {

// Turns short texts into bytes of one character set and checks that the detector, fed with the
// sets installed in the program folder, puts that set among the best. Samples for a code page
// start as UTF-8 literals, become code points in FromUtf8 and then bytes in Encode;
// Utf16LittleEndian does the same for UTF-16. Detect answers with a Kind and a Ranked list, in
// which Reading 0 marks the best reading and sets that read the sample alike share it. The last
// test holds the shortcut PlausibleWithoutRanking against that full ranking.
std::u32string FromUtf8(std::string_view bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the value bits of the lead byte: 1F for two bytes, 0F for three, 07 for
        // four. For "И", D0 98, the lead gives 10 hex, and the next byte's 18 makes it 418. The
        // input must be well-formed, since nothing here checks it.
        char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        text.push_back(value);
        i += length;
    }
    return text;
}

// Writes each character as one 16-bit unit, low byte first, and puts no mark in front. There are
// no surrogate pairs, so the text must stay below U+10000.
std::string Utf16LittleEndian(std::string_view utf8) {
    std::string bytes;
    for (const char32_t c : FromUtf8(utf8)) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::vector<DetectableSet> InstalledSets() { return test::InstalledSets(VKT_PROGRAM_DIR); }

// The name must be one of the sets. The result refers into the vector, which has to outlive it.
const DetectableSet& SetNamed(const std::vector<DetectableSet>& sets, const std::string& name) {
    return *std::find_if(sets.begin(), sets.end(), [&](const DetectableSet& set) { return set.Name == name; });
}

// The text written in an 8-bit set; every character must have a code there.
std::string Encode(const DetectableSet& set, std::string_view utf8) {
    std::string bytes;
    for (const char32_t c : FromUtf8(utf8)) {
        // Decode is indexed by byte value, so the position of the character is its code. If two
        // codes give the same character, the lower one is taken.
        const auto code = std::find(set.Decode.begin(), set.Decode.end(), c);
        EXPECT_NE(code, set.Decode.end()) << set.Name << " lacks U+" << std::hex << static_cast<unsigned>(c);
        bytes.push_back(static_cast<char>(code - set.Decode.begin()));
    }
    return bytes;
}

// Refers into the detection, so callers keep that in a variable first.
const RankedSet& Ranking(const Detection& detection, const std::string& name) {
    return *std::find_if(detection.Ranked.begin(), detection.Ranked.end(),
                         [&](const RankedSet& ranked) { return ranked.Name == name; });
}

class Detection_ : public ::testing::Test {
protected:
    // Declared before the detector, because members are initialised in this order and the detector
    // is built from the sets.
    std::vector<DetectableSet> sets_ = InstalledSets();
    CharSetDetector detector_{sets_};
};

TEST_F(Detection_, NamesASetThatReadsEachFamilysTextAsWritten) {
    struct Case {
        std::string table;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"cp866", "Мы встретимся у фонтана в пять часов."},
        {"koi8-r", "Съешь ещё булку и выпей чаю."},
        {"maccyrillic", "Юрий получил письмо из Москвы."},
        {"koi8-u", "Її батько ремонтує годинники."},
        {"cp855", "Ми їдемо до моря наступного тижня."},
        {"iso-8859-5", "Щука плавает в холодной воде."},
        {"cp850", "Die Brücke über den Fluss ist gesperrt."},
        {"macroman", "Früher war das Wetter schöner."},
        {"cp437", "Le garçon a mangé une pêche."},
        {"cp1252", "Où est la gare, s'il vous plaît ?"},
        {"iso-8859-2", "Příští týden pojedeme na hory."},
        {"cp852", "Żółw idzie powoli przez łąkę."},
        {"cp1250", "Dziś wieczorem będzie padać śnieg."},
        {"cp737", "Το καλοκαίρι πηγαίνουμε στη θάλασσα."},
        {"iso-8859-7", "Η γάτα κοιμάται στον καναπέ."},
        {"cp857", "Yarın akşam güzel bir şarkı söyleyeceğiz."},
        {"cp1257", "Šiandien lyja, todėl liksiu namuose."},
        {"cp775", "Mūsų šuo mėgsta žaisti sniege."},
        {"cp1255", "הילדים משחקים בחצר עד הערב."},
        {"iso-8859-6", "ذهبنا إلى السوق في الصباح الباكر."},
        {"cp874", "พรุ่งนี้เราจะไปเที่ยวทะเลกัน"},
        {"cp1258", "Chúng tôi đi chơi ơ\u0309 công viên."},  // ở as Windows-1258 writes it
    };
    for (const auto& [table, text] : cases) {
        const auto detection = detector_.Detect(Encode(SetNamed(sets_, table), text));
        EXPECT_EQ(detection.Kind, SampleKind::Text) << table;
        // Checks the reading and not the first name in the list, since another set that reads the
        // sample alike may stand first.
        EXPECT_EQ(Ranking(detection, table).Reading, 0u) << table << ": best " << detection.Ranked.front().Name;
    }
}

TEST_F(Detection_, SetsThatReadTheSampleAlikeAreEqualsWithOneScore) {
    // German umlauts have the same codes in these three pages.
    const auto detection = detector_.Detect(Encode(SetNamed(sets_, "cp1252"), "Größere Äpfel schmecken süß."));
    for (const std::string equal : {"cp1252", "iso-8859-1", "cp1250"}) {
        EXPECT_EQ(Ranking(detection, equal).Reading, 0u) << equal;
        EXPECT_EQ(Ranking(detection, equal).Score, detection.Ranked.front().Score) << equal;
    }
    // cp850 has other signs at these codes: the ö written as F6 would read there as a division
    // sign.
    EXPECT_NE(Ranking(detection, "cp850").Reading, 0u);
    // Three sets share the best reading, yet the best is clear: equals do not count as rivals.
    EXPECT_TRUE(HasClearBest(detection));
}

TEST_F(Detection_, AsciiIsReadAlikeByEveryByteSetAndUtf8) {
    const auto detection = detector_.Detect("Plain words, nothing more.\r\n");
    EXPECT_EQ(detection.Kind, SampleKind::Ascii);
    for (const auto& ranked : detection.Ranked) {
        // An equality, so it checks both directions: UNICODE must not share the best reading. It
        // takes the bytes in pairs, and "Pl", 50 6C, becomes the single character U+6C50.
        EXPECT_EQ(ranked.Reading == 0, ranked.Name != "UNICODE") << ranked.Name;
    }
}

TEST_F(Detection_, RecognisesTheUnicodeForms) {
    const std::string greeting = "Grüße aus Köln, привет из Киева.";
    struct Case {
        std::string what;
        std::string sample;
        std::string best;
    };
    // The last sample is the hardest: Thai letters lie in U+0E01 to U+0E5B, so "ภ" is the bytes 20
    // 0E. Without blanks there is no zero byte to give UTF-16 away, and every byte is below 80
    // hex.
    const std::vector<Case> cases = {
        {"UTF-8", greeting, "UTF-8"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + greeting, "UTF-8"},
        {"UTF-8 mark before ASCII", "\xEF\xBB\xBFPlain.", "UTF-8"},
        {"UTF-16LE with its mark", "\xFF\xFE" + Utf16LittleEndian(greeting), "UNICODE"},
        {"UTF-16LE without a mark", Utf16LittleEndian(greeting), "UNICODE"},
        {"Cyrillic UTF-16LE without a mark", Utf16LittleEndian("Мама мыла раму, а папа читал."), "UNICODE"},
        {"Thai UTF-16LE without a mark or a blank", Utf16LittleEndian("ภาษาไทยเขียนติดกันโดยไม่เว้นวรรคระหว่างคำ"), "UNICODE"},
    };
    for (const auto& [what, sample, best] : cases) {
        const auto detection = detector_.Detect(sample);
        EXPECT_EQ(detection.Kind, SampleKind::Text) << what;
        EXPECT_EQ(detection.Ranked.front().Name, best) << what;
        EXPECT_TRUE(HasClearBest(detection)) << what;
    }
}

TEST_F(Detection_, BinaryNoiseIsNotText) {
    std::string noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 4096; ++i) {
        // A fixed start value gives the same noise on every run, and the unsigned product wraps by
        // definition. The byte comes from bits 16 to 23, because the lowest bits repeat quickly:
        // bit 0 merely alternates.
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 16));
    }
    EXPECT_EQ(detector_.Detect(noise).Kind, SampleKind::NotText);
}

TEST_F(Detection_, AnEmptySampleLeavesEverySetEqual) {
    const auto detection = detector_.Detect("");
    EXPECT_EQ(detection.Kind, SampleKind::Empty);
    // Stops here on a wrong size, as the loop below would pass without checking anything if the
    // ranking were empty.
    ASSERT_EQ(detection.Ranked.size(), sets_.size());
    for (const auto& ranked : detection.Ranked) EXPECT_EQ(ranked.Reading, 0u) << ranked.Name;
}

// The guard clears some samples before loading any set; the ranking of every installed set
// must then clear them too.
TEST_F(Detection_, WhatTheGuardClearsWithoutRankingTheRankingClearsToo) {
    const std::string greeting = "Grüße aus Köln, привет из Киева.";
    std::string full;
    while (full.size() + greeting.size() < kDetectionSampleSize) full += greeting;
    // The loop stops below the sample size, so this only adds blanks and never cuts a greeting.
    // With the byte that follows, the sample is exactly full and its only broken character is the
    // last.
    full.resize(kDetectionSampleSize - 1, ' ');
    full += '\xD0';  // a character cut by the end of the sample: the file goes on
    struct Case {
        std::string what;
        std::string sample;
        std::string named;
        bool cleared;
    };
    // The greeting has 48 bytes: two controls more still pass, a third, 7F, does not. The zero
    // byte case gives its length, 12, because a plain literal would end at the zero.
    const std::vector<Case> cases = {
        {"empty", "", "cp1251", true},
        {"ASCII named a DOS page", "Plain words, nothing more.\r\n", "cp866", true},
        {"ASCII named UNICODE", "Plain words, nothing more.\r\n", "UNICODE", true},
        {"Thai UTF-16LE without a mark, its bytes all ASCII", Utf16LittleEndian("สวัสดีครับยินดีต้อนรับสู่ประเทศไทย"),
         "cp874", true},
        {"a zero byte", std::string("Plain\0words.", 12), "cp1251", false},
        {"UTF-8 named UTF-8", greeting, "UTF-8", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + greeting, "UTF-8", true},
        {"UTF-8 cut by the end of a full sample", full, "UTF-8", true},
        {"UTF-8 with two controls", greeting + "\x01\x02", "UTF-8", true},
        {"UTF-8 with three controls", greeting + "\x01\x02\x7F", "UTF-8", false},
        {"UTF-8 named a code page", greeting, "cp1251", false},
        {"cp1251 named UTF-8", Encode(SetNamed(sets_, "cp1251"), "Мама мыла раму."), "UTF-8", false},
        {"UTF-16LE with its mark named UTF-8", "\xFF\xFE" + Utf16LittleEndian(greeting), "UTF-8", false},
    };
    for (const auto& [what, sample, named, cleared] : cases) {
        EXPECT_EQ(PlausibleWithoutRanking(sample, named), cleared) << what;
        // A refusal by the shortcut says nothing about the ranking, only that the ranking is
        // needed, so only cleared samples are compared.
        if (cleared) {
            EXPECT_EQ(BetterReadingThan(detector_.Detect(sample), named), std::nullopt) << what;
        }
    }
    // Without the shortcut the ranking still speaks.
    EXPECT_EQ(BetterReadingThan(detector_.Detect(greeting), "cp1251"), "UTF-8");
}

}  // namespace
}  // namespace vkt
