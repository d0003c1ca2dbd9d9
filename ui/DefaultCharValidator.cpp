#include "DefaultCharValidator.h"

namespace vkt {
namespace {
bool IsPrintableAscii(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; }
}  // namespace

QValidator::State DefaultCharValidator::validate(QString& input, int&) const {
    if (input.size() < field_->text().size()) return Acceptable;  // deleting is always allowed
    if (input.size() > 1) return Invalid;
    return input.isEmpty() || IsPrintableAscii(input[0]) ? Acceptable : Invalid;
}

std::uint8_t DefaultCharOf(const QString& fieldText) {
    if (fieldText.isEmpty() || !IsPrintableAscii(fieldText[0])) return '?';
    return static_cast<std::uint8_t>(fieldText[0].unicode());
}

}  // namespace vkt
