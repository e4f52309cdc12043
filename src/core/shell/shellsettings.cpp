#include "shellsettings.h"

#include "datapaths.h"

#include <QHostAddress>
#include <QSettings>

namespace ShellSettings {

namespace {

QString setting(const QString &key, const QString &fallback)
{
    const QSettings settings(DataPaths::languageSettingFile(), QSettings::IniFormat);
    const QString value = settings.value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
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
    return setting(QStringLiteral("contact/serviceEmail"), QStringLiteral("service@varnok.example"));
}

QString supportEmail()
{
    return setting(QStringLiteral("contact/supportEmail"), QStringLiteral("support@varnok.example"));
}

QString homePage()
{
    return withoutTrailingSlash(
        setting(QStringLiteral("contact/homePage"), QStringLiteral("https://www.varnok.example")));
}

QString contactPage()
{
    return homePage() + QStringLiteral("/Contact");
}

QString updateEndpoint()
{
    const QString env = qEnvironmentVariable("ZELT_UPDATE_URL").trimmed();
    if (!env.isEmpty())
        return withoutTrailingSlash(env);
    return withoutTrailingSlash(
        setting(QStringLiteral("update/endpoint"), QStringLiteral("https://updates.example.invalid")));
}

QUrl updateUrl()
{
    return QUrl(updateEndpoint() + QStringLiteral("/zelt/update.html"));
}

bool isAllowedUrl(const QUrl &url)
{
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
