/*
 * Compares dot-separated versions part by part as integers, after padding both to four parts.
 */
#include "versioncompare.h"

namespace VersionCompare {

QStringList fourParts(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts;
}

bool isNewer(const QString &offered, const QString &running)
{
    const QStringList a = fourParts(offered);
    const QStringList b = fourParts(running);
    for (int i = 0; i < 4; ++i) {
        // toLongLong gives 0 for anything that is not a decimal number.
        const qlonglong x = a.at(i).toLongLong();
        const qlonglong y = b.at(i).toLongLong();
        if (x != y)
            return x > y;
    }
    return false;
}

QString applicationVersion()
{
    return fourParts(QStringLiteral(ZELT_VERSION)).mid(0, 4).join(QLatin1Char('.'));
}

} // namespace VersionCompare
