// The default-character field takes one character when typed: the default character is one
// byte, so only the printable ASCII characters, which are the same byte in every code table,
// can be typed. A longer value put in by the program stays whole and can be shortened, but
// typing never makes the field longer than one character, whatever it held before.
#pragma once

#include <QValidator>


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

}  // namespace vkt
