#include "ui/DefaultCharValidator.h"

#include "data/PrintableAscii.h"

namespace vkt {
namespace {

// Characters taken away and nothing added: "after" is a shorter subsequence of "before".
bool IsDeletion(const QString& before, const QString& after) {
    if (after.size() >= before.size()) return false;
    qsizetype kept = 0;
    for (const QChar c : before) {
        if (kept < after.size() && after[kept] == c) ++kept;
    }
    return kept == after.size();
}

bool IsTypable(const QString& text) { return text.isEmpty() || (text.size() == 1 && IsPrintableAscii(text[0].unicode())); }

}  // namespace

QValidator::State DefaultCharValidator::validate(QString& input, int&) const {
    if (input != accepted_ && !IsDeletion(accepted_, input) && !IsTypable(input)) return Invalid;
    accepted_ = input;
    return Acceptable;
}

}  // namespace vkt
