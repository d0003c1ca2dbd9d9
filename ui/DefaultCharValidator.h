// The default-character field takes one character when typed: the default character is one
// byte, so only the printable ASCII characters, which are the same byte in every code table,
// can be typed. A longer value put in by the program stays whole and can be shortened.
#pragma once

#include <QLineEdit>
#include <QValidator>

#include <cstdint>

namespace vkt {

class DefaultCharValidator : public QValidator {
public:
    explicit DefaultCharValidator(QLineEdit* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int& position) const override;

private:
    QLineEdit* field_;
};

// The byte that the field's text stands for: its first character when that is printable
// ASCII; "?" for an empty field or any other character.
std::uint8_t DefaultCharOf(const QString& fieldText);

}  // namespace vkt
