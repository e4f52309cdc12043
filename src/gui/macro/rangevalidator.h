#pragma once

#include <QIntValidator>

// A whole-number field that cannot hold a number it will not store: a digit that would take
// the value past the top of the range is not taken, and a field left empty reads as the
// bottom of the range, so the field always shows what is applied.
class RangeValidator : public QIntValidator
{
    Q_OBJECT

public:
    RangeValidator(int bottom, int top, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
