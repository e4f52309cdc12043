/*
 * Checks a whole-number field so that typing cannot leave it holding a number outside [bottom,
 * top], and makes whatever is left at the end fit that range.
 */
#include "rangevalidator.h"

RangeValidator::RangeValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) { }

QValidator::State RangeValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    const QString text = input.trimmed();
    if (text.isEmpty())
        return Intermediate;
    // A lone minus sign can still become a valid number only when the range allows negative
    // values.
    if (text == QLatin1String("-"))
        return bottom() < 0 ? Intermediate : Invalid;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value > top())
        return Invalid;
    // A number below a positive bottom may still grow into the range as digits are added.
    if (value < bottom())
        return value >= 0 ? Intermediate : Invalid;
    return Acceptable;
}

void RangeValidator::fixup(QString &input) const
{
    bool ok = false;
    const qlonglong value = input.trimmed().toLongLong(&ok);
    // Text that does not parse becomes the bottom. A number is clamped, so with range 10..500,
    // "700" becomes "500".
    input = QString::number(ok ? qBound<qlonglong>(bottom(), value, top()) : bottom());
}
