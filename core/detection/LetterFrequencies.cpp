#include "detection/LetterFrequencies.h"

#include <array>

namespace vkt {
namespace {

// Shares in percent of the letters of everyday prose, rounded; letters missing from a list
// do not belong to the language.

constexpr LetterShare kEnglish[] = {
    {U'e', 12.7f}, {U't', 9.1f}, {U'a', 8.2f}, {U'o', 7.5f}, {U'i', 7.0f}, {U'n', 6.7f}, {U's', 6.3f},
    {U'h', 6.1f},  {U'r', 6.0f}, {U'd', 4.3f}, {U'l', 4.0f}, {U'c', 2.8f}, {U'u', 2.8f}, {U'm', 2.4f},
    {U'w', 2.4f},  {U'f', 2.2f}, {U'g', 2.0f}, {U'y', 2.0f}, {U'p', 1.9f}, {U'b', 1.5f}, {U'v', 1.0f},
    {U'k', 0.8f},  {U'j', 0.15f}, {U'x', 0.15f}, {U'q', 0.1f}, {U'z', 0.07f},
};

constexpr LetterShare kGerman[] = {
    {U'e', 16.4f}, {U'n', 9.8f}, {U's', 7.3f}, {U'r', 7.0f}, {U'i', 6.6f}, {U'a', 6.5f}, {U't', 6.2f},
    {U'd', 5.1f},  {U'h', 4.6f}, {U'u', 4.2f}, {U'l', 3.4f}, {U'g', 3.0f}, {U'c', 2.7f}, {U'o', 2.6f},
    {U'm', 2.5f},  {U'b', 1.9f}, {U'w', 1.9f}, {U'f', 1.7f}, {U'k', 1.4f}, {U'z', 1.1f}, {U'v', 0.8f},
    {U'p', 0.7f},  {U'ü', 0.65f}, {U'ä', 0.55f}, {U'ß', 0.3f}, {U'ö', 0.3f}, {U'j', 0.27f}, {U'y', 0.04f},
    {U'x', 0.03f}, {U'q', 0.02f},
};

constexpr LetterShare kFrench[] = {
    {U'e', 14.7f}, {U's', 7.9f}, {U'a', 7.6f}, {U'i', 7.5f}, {U't', 7.2f}, {U'n', 7.1f}, {U'r', 6.6f},
    {U'u', 6.3f},  {U'o', 5.8f}, {U'l', 5.5f}, {U'd', 3.7f}, {U'c', 3.3f}, {U'p', 3.0f}, {U'm', 3.0f},
    {U'é', 1.9f},  {U'v', 1.6f}, {U'q', 1.4f}, {U'f', 1.1f}, {U'b', 0.9f}, {U'g', 0.9f}, {U'h', 0.7f},
    {U'j', 0.6f},  {U'à', 0.5f}, {U'x', 0.4f}, {U'è', 0.3f}, {U'y', 0.3f}, {U'ê', 0.2f}, {U'z', 0.15f},
    {U'ç', 0.09f}, {U'ù', 0.06f}, {U'û', 0.06f}, {U'â', 0.05f}, {U'î', 0.05f}, {U'ô', 0.05f}, {U'k', 0.05f},
    {U'w', 0.04f}, {U'œ', 0.02f}, {U'ë', 0.01f}, {U'ï', 0.01f},
};

constexpr LetterShare kCzech[] = {
    {U'o', 8.7f}, {U'e', 7.7f}, {U'n', 6.5f}, {U'a', 6.2f}, {U't', 5.7f}, {U's', 4.6f}, {U'v', 4.5f},
    {U'i', 4.4f}, {U'l', 4.0f}, {U'r', 3.9f}, {U'k', 3.7f}, {U'd', 3.6f}, {U'p', 3.4f}, {U'í', 3.2f},
    {U'm', 3.2f}, {U'u', 3.0f}, {U'á', 2.2f}, {U'z', 2.1f}, {U'j', 2.1f}, {U'y', 1.9f}, {U'b', 1.7f},
    {U'c', 1.6f}, {U'ě', 1.6f}, {U'h', 1.3f}, {U'é', 1.2f}, {U'ř', 1.2f}, {U'č', 1.0f}, {U'ž', 1.0f},
    {U'ý', 1.0f}, {U'š', 0.8f}, {U'ů', 0.6f}, {U'f', 0.3f}, {U'ú', 0.15f}, {U'g', 0.1f}, {U'ň', 0.1f},
    {U'ť', 0.05f}, {U'ď', 0.05f}, {U'x', 0.05f}, {U'w', 0.05f}, {U'ó', 0.03f}, {U'q', 0.01f},
};

constexpr LetterShare kPolish[] = {
    {U'a', 8.9f}, {U'i', 8.2f}, {U'o', 7.8f}, {U'e', 7.7f}, {U'z', 5.6f}, {U'n', 5.5f}, {U'r', 4.7f},
    {U'w', 4.7f}, {U's', 4.3f}, {U't', 4.0f}, {U'c', 4.0f}, {U'y', 3.8f}, {U'k', 3.5f}, {U'd', 3.3f},
    {U'p', 3.1f}, {U'm', 2.8f}, {U'u', 2.5f}, {U'j', 2.3f}, {U'l', 2.1f}, {U'ł', 1.8f}, {U'b', 1.5f},
    {U'g', 1.4f}, {U'ę', 1.1f}, {U'h', 1.1f}, {U'ą', 1.0f}, {U'ó', 0.85f}, {U'ż', 0.8f}, {U'ś', 0.7f},
    {U'ć', 0.4f}, {U'f', 0.3f}, {U'ń', 0.2f}, {U'ź', 0.06f}, {U'v', 0.03f}, {U'x', 0.02f}, {U'q', 0.01f},
};

constexpr LetterShare kTurkish[] = {
    {U'a', 11.9f}, {U'e', 8.9f}, {U'i', 8.6f}, {U'n', 7.5f}, {U'r', 6.7f}, {U'l', 5.9f}, {U'ı', 5.1f},
    {U'k', 4.7f},  {U'd', 4.7f}, {U'm', 3.8f}, {U'y', 3.3f}, {U'u', 3.2f}, {U't', 3.1f}, {U's', 3.0f},
    {U'b', 2.8f},  {U'o', 2.5f}, {U'ü', 1.9f}, {U'ş', 1.8f}, {U'z', 1.5f}, {U'g', 1.3f}, {U'ç', 1.2f},
    {U'h', 1.2f},  {U'ğ', 1.1f}, {U'v', 1.0f}, {U'c', 1.0f}, {U'p', 0.9f}, {U'ö', 0.8f}, {U'f', 0.5f},
    {U'â', 0.1f},  {U'î', 0.05f}, {U'j', 0.03f}, {U'w', 0.01f}, {U'x', 0.01f}, {U'q', 0.01f},
};

constexpr LetterShare kLithuanian[] = {
    {U'i', 14.0f}, {U'a', 11.9f}, {U's', 7.9f}, {U'o', 6.1f}, {U'e', 5.8f}, {U'r', 5.5f}, {U't', 5.5f},
    {U'n', 5.0f},  {U'u', 4.5f},  {U'k', 4.5f}, {U'l', 3.4f}, {U'm', 3.4f}, {U'p', 2.7f}, {U'd', 2.6f},
    {U'v', 2.4f},  {U'j', 2.3f},  {U'g', 1.8f}, {U'ė', 1.7f}, {U'y', 1.4f}, {U'b', 1.3f}, {U'ų', 1.2f},
    {U'š', 1.1f},  {U'ž', 0.8f},  {U'ą', 0.6f}, {U'į', 0.6f}, {U'ū', 0.5f}, {U'c', 0.4f}, {U'č', 0.4f},
    {U'z', 0.3f},  {U'ę', 0.2f},  {U'f', 0.2f}, {U'h', 0.1f}, {U'w', 0.01f}, {U'x', 0.01f}, {U'q', 0.01f},
};

constexpr LetterShare kRussian[] = {
    {U'о', 10.97f}, {U'е', 8.45f}, {U'а', 8.01f}, {U'и', 7.35f}, {U'н', 6.7f}, {U'т', 6.26f}, {U'с', 5.47f},
    {U'р', 4.73f},  {U'в', 4.54f}, {U'л', 4.4f},  {U'к', 3.49f}, {U'м', 3.21f}, {U'д', 2.98f}, {U'п', 2.81f},
    {U'у', 2.62f},  {U'я', 2.01f}, {U'ы', 1.9f},  {U'ь', 1.74f}, {U'г', 1.7f},  {U'з', 1.65f}, {U'б', 1.59f},
    {U'ч', 1.44f},  {U'й', 1.21f}, {U'х', 0.97f}, {U'ж', 0.94f}, {U'ш', 0.73f}, {U'ю', 0.64f}, {U'ц', 0.48f},
    {U'щ', 0.36f},  {U'э', 0.32f}, {U'ф', 0.26f}, {U'ё', 0.1f},  {U'ъ', 0.04f},
};

constexpr LetterShare kUkrainian[] = {
    {U'о', 9.4f}, {U'а', 8.0f}, {U'н', 6.5f}, {U'и', 6.1f}, {U'і', 5.9f}, {U'в', 5.4f}, {U'т', 5.0f},
    {U'е', 4.8f}, {U'р', 4.7f}, {U'с', 4.2f}, {U'к', 3.6f}, {U'л', 3.5f}, {U'у', 3.3f}, {U'д', 3.2f},
    {U'м', 3.1f}, {U'п', 2.9f}, {U'я', 2.3f}, {U'з', 2.1f}, {U'ь', 1.7f}, {U'г', 1.6f}, {U'б', 1.6f},
    {U'ч', 1.3f}, {U'х', 1.2f}, {U'ї', 0.9f}, {U'й', 0.9f}, {U'ц', 0.9f}, {U'ж', 0.8f}, {U'ю', 0.8f},
    {U'ш', 0.8f}, {U'є', 0.4f}, {U'щ', 0.4f}, {U'ф', 0.3f}, {U'ґ', 0.05f},
};

constexpr LetterShare kGreek[] = {
    {U'α', 10.5f}, {U'ο', 8.6f}, {U'τ', 8.0f}, {U'ε', 7.8f}, {U'ι', 7.2f}, {U'ν', 6.7f}, {U'σ', 4.4f},
    {U'ρ', 4.4f},  {U'η', 4.1f}, {U'κ', 4.0f}, {U'υ', 3.9f}, {U'π', 3.8f}, {U'μ', 3.2f}, {U'λ', 2.8f},
    {U'ς', 2.5f},  {U'ά', 1.8f}, {U'γ', 1.7f}, {U'ί', 1.6f}, {U'ό', 1.6f}, {U'δ', 1.6f}, {U'έ', 1.4f},
    {U'ω', 1.4f},  {U'ή', 1.2f}, {U'θ', 1.2f}, {U'χ', 1.0f}, {U'ύ', 0.8f}, {U'φ', 0.8f}, {U'ώ', 0.6f},
    {U'β', 0.6f},  {U'ξ', 0.4f}, {U'ζ', 0.3f}, {U'ψ', 0.15f}, {U'ϊ', 0.05f}, {U'ΐ', 0.01f}, {U'ϋ', 0.01f},
    {U'ΰ', 0.01f},
};

// Hebrew; counted by tools/letter-shares in bench/corpus/tuned/he.txt (916 letters).
constexpr LetterShare kHebrew[] = {
    {U'ה', 11.2f}, {U'י', 10.8f}, {U'ו', 8.8f}, {U'ר', 7.2f}, {U'ל', 6.3f}, {U'ב', 5.7f}, {U'ש', 5.3f},
    {U'א', 5.2f}, {U'ת', 5.2f}, {U'ח', 3.6f}, {U'מ', 3.6f}, {U'נ', 3.5f}, {U'ם', 2.9f}, {U'ע', 2.9f},
    {U'ק', 2.5f}, {U'ד', 2.4f}, {U'פ', 2.4f}, {U'כ', 2.2f}, {U'ג', 1.4f}, {U'ס', 1.4f}, {U'ן', 1.3f},
    {U'צ', 1.2f}, {U'ט', 0.98f}, {U'ז', 0.66f}, {U'ך', 0.44f}, {U'ף', 0.33f}, {U'ץ', 0.22f},
};

// Arabic; counted by tools/letter-shares in bench/corpus/tuned/ar.txt (959 letters).
constexpr LetterShare kArabic[] = {
    {U'ا', 14.2f}, {U'ل', 10.5f}, {U'ي', 7.0f}, {U'ت', 5.9f}, {U'ن', 5.9f}, {U'م', 4.8f}, {U'ب', 4.5f},
    {U'ر', 4.3f}, {U'د', 4.0f}, {U'و', 4.0f}, {U'ة', 3.2f}, {U'ع', 3.1f}, {U'ف', 3.1f}, {U'أ', 2.8f},
    {U'ك', 2.6f}, {U'ح', 2.4f}, {U'ق', 2.3f}, {U'س', 2.2f}, {U'ه', 2.1f}, {U'ط', 1.8f}, {U'ج', 1.5f},
    {U'ش', 1.4f}, {U'خ', 1.0f}, {U'ص', 0.94f}, {U'ى', 0.94f}, {U'ث', 0.63f}, {U'ء', 0.52f}, {U'إ', 0.52f},
    {U'ئ', 0.42f}, {U'ظ', 0.42f}, {U'ذ', 0.31f}, {U'ض', 0.31f}, {U'ز', 0.21f}, {U'غ', 0.21f}, {U'آ', 0.01f},
    {U'ؤ', 0.01f}, {U'ػ', 0.01f}, {U'ؼ', 0.01f}, {U'ؽ', 0.01f}, {U'ؾ', 0.01f}, {U'ؿ', 0.01f}, {U'ـ', 0.01f},
};

// Thai: consonants, vowels and tone marks; counted by tools/letter-shares in bench/corpus/tuned/th.txt (1153 letters).
constexpr LetterShare kThai[] = {
    {U'น', 8.2f}, {U'า', 6.9f}, {U'เ', 5.8f}, {U'\u0E48', 5.7f}, {U'ง', 4.5f}, {U'ร', 4.5f}, {U'อ', 4.5f},
    {U'ม', 3.7f}, {U'ก', 3.3f}, {U'\u0E49', 3.0f}, {U'ล', 2.9f}, {U'ว', 2.8f}, {U'\u0E31', 2.7f}, {U'\u0E35', 2.6f},
    {U'ย', 2.5f}, {U'ะ', 2.3f}, {U'ท', 2.3f}, {U'ส', 2.3f}, {U'ห', 2.2f}, {U'แ', 2.0f}, {U'ข', 1.8f},
    {U'ใ', 1.8f}, {U'บ', 1.7f}, {U'ด', 1.6f}, {U'\u0E37', 1.5f}, {U'ค', 1.4f}, {U'ป', 1.3f}, {U'\u0E34', 1.3f},
    {U'ไ', 1.3f}, {U'ต', 1.1f}, {U'จ', 0.95f}, {U'\u0E38', 0.95f}, {U'\u0E39', 0.87f}, {U'ช', 0.78f}, {U'พ', 0.78f},
    {U'\u0E36', 0.69f}, {U'\u0E47', 0.69f}, {U'ำ', 0.61f}, {U'ๆ', 0.61f}, {U'ถ', 0.43f}, {U'ญ', 0.35f}, {U'\u0E4C', 0.35f},
    {U'ฉ', 0.26f}, {U'ณ', 0.26f}, {U'ฝ', 0.26f}, {U'ฟ', 0.26f}, {U'ภ', 0.26f}, {U'ฤ', 0.26f}, {U'ซ', 0.17f},
    {U'ศ', 0.17f}, {U'โ', 0.17f}, {U'ธ', 0.09f}, {U'ผ', 0.09f}, {U'ษ', 0.09f}, {U'ฃ', 0.01f}, {U'ฅ', 0.01f},
    {U'ฆ', 0.01f}, {U'ฌ', 0.01f}, {U'ฎ', 0.01f}, {U'ฏ', 0.01f}, {U'ฐ', 0.01f}, {U'ฑ', 0.01f}, {U'ฒ', 0.01f},
    {U'ฦ', 0.01f}, {U'ฬ', 0.01f}, {U'ฮ', 0.01f}, {U'ฯ', 0.01f}, {U'\u0E3A', 0.01f}, {U'ๅ', 0.01f}, {U'\u0E4A', 0.01f},
    {U'\u0E4B', 0.01f}, {U'\u0E4D', 0.01f}, {U'\u0E4E', 0.01f},
};

// Vietnamese, precomposed as UTF-8 and UTF-16 text has it; counted by tools/letter-shares in bench/corpus/tuned/vi.txt (1047 letters).
constexpr LetterShare kVietnamese[] = {
    {U'n', 12.2f}, {U'h', 7.7f}, {U't', 6.6f}, {U'g', 6.1f}, {U'i', 6.1f}, {U'c', 5.7f}, {U'm', 3.5f},
    {U'v', 3.1f}, {U'à', 3.0f}, {U'đ', 3.0f}, {U'a', 2.9f}, {U'u', 2.6f}, {U'ô', 2.3f}, {U'b', 2.1f},
    {U'r', 1.8f}, {U'á', 1.8f}, {U'ư', 1.7f}, {U's', 1.5f}, {U'o', 1.3f}, {U'ố', 1.1f}, {U'ớ', 1.1f},
    {U'y', 0.96f}, {U'ó', 0.96f}, {U'ú', 0.96f}, {U'ế', 0.96f}, {U'ộ', 0.96f}, {U'ờ', 0.96f}, {U'ê', 0.86f},
    {U'p', 0.76f}, {U'ề', 0.76f}, {U'l', 0.67f}, {U'ả', 0.67f}, {U'ở', 0.67f}, {U'k', 0.57f}, {U'â', 0.57f},
    {U'ạ', 0.57f}, {U'ơ', 0.48f}, {U'ể', 0.48f}, {U'ọ', 0.48f}, {U'ỏ', 0.48f}, {U'ồ', 0.48f}, {U'ủ', 0.48f},
    {U'ứ', 0.48f}, {U'e', 0.38f}, {U'q', 0.38f}, {U'x', 0.38f}, {U'ã', 0.38f}, {U'ù', 0.38f}, {U'ă', 0.38f},
    {U'ầ', 0.38f}, {U'ậ', 0.38f}, {U'ắ', 0.38f}, {U'd', 0.29f}, {U'ấ', 0.29f}, {U'ệ', 0.29f}, {U'ổ', 0.29f},
    {U'ữ', 0.29f}, {U'è', 0.19f}, {U'ì', 0.19f}, {U'ũ', 0.19f}, {U'ằ', 0.19f}, {U'ẹ', 0.19f}, {U'ẻ', 0.19f},
    {U'ẽ', 0.19f}, {U'ợ', 0.19f}, {U'ụ', 0.19f}, {U'é', 0.10f}, {U'í', 0.10f}, {U'ò', 0.10f}, {U'ý', 0.10f},
    {U'ĩ', 0.10f}, {U'ặ', 0.10f}, {U'ễ', 0.10f}, {U'ị', 0.10f}, {U'ừ', 0.10f}, {U'ử', 0.10f}, {U'ự', 0.10f},
    {U'Ạ', 0.01f}, {U'Ả', 0.01f}, {U'Ấ', 0.01f}, {U'Ầ', 0.01f}, {U'Ẩ', 0.01f}, {U'ẩ', 0.01f}, {U'Ẫ', 0.01f},
    {U'ẫ', 0.01f}, {U'Ậ', 0.01f}, {U'Ắ', 0.01f}, {U'Ằ', 0.01f}, {U'Ẳ', 0.01f}, {U'ẳ', 0.01f}, {U'Ẵ', 0.01f},
    {U'ẵ', 0.01f}, {U'Ặ', 0.01f}, {U'Ẹ', 0.01f}, {U'Ẻ', 0.01f}, {U'Ẽ', 0.01f}, {U'Ế', 0.01f}, {U'Ề', 0.01f},
    {U'Ể', 0.01f}, {U'Ễ', 0.01f}, {U'Ệ', 0.01f}, {U'Ỉ', 0.01f}, {U'ỉ', 0.01f}, {U'Ị', 0.01f}, {U'Ọ', 0.01f},
    {U'Ỏ', 0.01f}, {U'Ố', 0.01f}, {U'Ồ', 0.01f}, {U'Ổ', 0.01f}, {U'Ỗ', 0.01f}, {U'ỗ', 0.01f}, {U'Ộ', 0.01f},
    {U'Ớ', 0.01f}, {U'Ờ', 0.01f}, {U'Ở', 0.01f}, {U'Ỡ', 0.01f}, {U'ỡ', 0.01f}, {U'Ợ', 0.01f}, {U'Ụ', 0.01f},
    {U'Ủ', 0.01f}, {U'Ứ', 0.01f}, {U'Ừ', 0.01f}, {U'Ử', 0.01f}, {U'Ữ', 0.01f}, {U'Ự', 0.01f}, {U'Ỳ', 0.01f},
    {U'ỳ', 0.01f}, {U'Ỵ', 0.01f}, {U'ỵ', 0.01f}, {U'Ỷ', 0.01f}, {U'ỷ', 0.01f}, {U'Ỹ', 0.01f}, {U'ỹ', 0.01f},
};

// Vietnamese as Windows-1258 writes it: most tone marks apart, after their letter; counted by tools/letter-shares in bench/corpus/tuned/vi.txt (1210 letters).
constexpr LetterShare kVietnameseApart[] = {
    {U'n', 10.6f}, {U'h', 6.7f}, {U't', 5.7f}, {U'i', 5.6f}, {U'g', 5.3f}, {U'c', 5.0f}, {U'ô', 4.4f},
    {U'a', 3.9f}, {U'\u0301', 3.7f}, {U'm', 3.1f}, {U'\u0323', 3.1f}, {U'u', 3.0f}, {U'ê', 3.0f}, {U'ơ', 2.9f},
    {U'\u0309', 2.9f}, {U'\u0300', 2.7f}, {U'v', 2.6f}, {U'à', 2.6f}, {U'đ', 2.6f}, {U'ư', 2.4f}, {U'o', 2.1f},
    {U'b', 1.8f}, {U'r', 1.6f}, {U'á', 1.6f}, {U'â', 1.4f}, {U's', 1.3f}, {U'\u0303', 1.1f}, {U'y', 0.91f},
    {U'ă', 0.91f}, {U'e', 0.83f}, {U'ó', 0.83f}, {U'ú', 0.83f}, {U'p', 0.66f}, {U'l', 0.58f}, {U'k', 0.50f},
    {U'q', 0.33f}, {U'x', 0.33f}, {U'ù', 0.33f}, {U'd', 0.25f}, {U'è', 0.17f}, {U'é', 0.08f}, {U'í', 0.08f},
};

constexpr std::array kLanguages = {
    LanguageLetters{"English", kEnglish},       LanguageLetters{"German", kGerman},
    LanguageLetters{"French", kFrench},         LanguageLetters{"Czech", kCzech},
    LanguageLetters{"Polish", kPolish},         LanguageLetters{"Turkish", kTurkish},
    LanguageLetters{"Lithuanian", kLithuanian}, LanguageLetters{"Russian", kRussian},
    LanguageLetters{"Ukrainian", kUkrainian},   LanguageLetters{"Greek", kGreek},
    LanguageLetters{"Hebrew", kHebrew},         LanguageLetters{"Arabic", kArabic},
    LanguageLetters{"Thai", kThai},             LanguageLetters{"Vietnamese", kVietnamese},
    LanguageLetters{"Vietnamese", kVietnameseApart},
};

}  // namespace

std::span<const LanguageLetters> LetterFrequencyTables() { return kLanguages; }

}  // namespace vkt
