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

constexpr std::array kLanguages = {
    LanguageLetters{"English", kEnglish},       LanguageLetters{"German", kGerman},
    LanguageLetters{"French", kFrench},         LanguageLetters{"Czech", kCzech},
    LanguageLetters{"Polish", kPolish},         LanguageLetters{"Turkish", kTurkish},
    LanguageLetters{"Lithuanian", kLithuanian}, LanguageLetters{"Russian", kRussian},
    LanguageLetters{"Ukrainian", kUkrainian},   LanguageLetters{"Greek", kGreek},
};

}  // namespace

std::span<const LanguageLetters> LetterFrequencyTables() { return kLanguages; }

}  // namespace vkt
