/*
 * Turns the addresses compiled in as string macros into trimmed QStrings, strips trailing slashes
 * from web bases so that paths can be appended cleanly, and lets an environment variable replace
 * the built update base. Every fetch is gated by isAllowedUrl.
 */
#include "shellsettings.h"

#include <QHostAddress>

#ifndef ZELT_UPDATE_URL
#define ZELT_UPDATE_URL ""
#endif
#ifndef ZELT_SERVICE_EMAIL
#define ZELT_SERVICE_EMAIL ""
#endif
#ifndef ZELT_SUPPORT_EMAIL
#define ZELT_SUPPORT_EMAIL ""
#endif
#ifndef ZELT_HOME_PAGE
#define ZELT_HOME_PAGE ""
#endif

namespace ShellSettings {

namespace {

QString built(const char *value)
{
    return QString::fromUtf8(value).trimmed();
}

QString withoutTrailingSlash(QString text)
{
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

} // namespace

QString serviceEmail()
{
    return built(ZELT_SERVICE_EMAIL);
}

QString supportEmail()
{
    return built(ZELT_SUPPORT_EMAIL);
}

QString homePage()
{
    return withoutTrailingSlash(built(ZELT_HOME_PAGE));
}

QString contactPage()
{
    const QString home = homePage();
    return home.isEmpty() ? QString() : home + QStringLiteral("/Contact");
}

QString updateEndpoint()
{
    // A trimmed, non-empty environment value wins; a value holding only spaces falls back to the
    // built address.
    const QString env = qEnvironmentVariable("ZELT_UPDATE_URL").trimmed();
    if (!env.isEmpty())
        return withoutTrailingSlash(env);
    return withoutTrailingSlash(built(ZELT_UPDATE_URL));
}

bool hasUpdateSource()
{
    return !updateEndpoint().isEmpty();
}

QUrl updateUrl()
{
    const QString endpoint = updateEndpoint();
    return endpoint.isEmpty() ? QUrl() : QUrl(endpoint + QStringLiteral("/zelt/update.html"));
}

bool isAllowedUrl(const QUrl &url)
{
    // A URL without a host, such as a local file URL, is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

} // namespace ShellSettings
