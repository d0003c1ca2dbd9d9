// The default-character field takes one character when typed: the default character is one
// byte, so only the printable ASCII characters, which are the same byte in every code table,
// can be typed. A longer value put in by the program stays whole and can be shortened, but
// typing never makes the field longer than one character, whatever it held before.
#pragma once

#include <QValidator>

#include <cstdint>

namespace vkt {

class DefaultCharValidator : public QValidator {
public:
    explicit DefaultCharValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& position) const override;
    // The text that the program is about to put into the field, accepted as it stands.
    void AllowProgramText(const QString& text) { accepted_ = text; }

private:
    mutable QString accepted_;  // the field's last accepted text
};

// The byte that the field's text stands for: its first character when that is printable
// ASCII; "?" for an empty field or any other character.
std::uint8_t DefaultCharOf(const QString& fieldText);

// What the field shows for a stored value: the value whole when its first character can be
// the default character (or when it is empty), else "?", the character then in effect.
QString ShownDefaultChar(const QString& stored);

}  // namespace vkt
