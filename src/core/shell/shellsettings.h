#pragma once

#include <QString>
#include <QUrl>

// Addresses the shell shows or talks to: the maker's contact mailboxes and web pages and the
// update server. Each can be changed in the "[contact]" and "[update]" groups of the language
// setting file; the built-in values are placeholders. The environment variable ZELT_UPDATE_URL
// overrides the update server (tests point it at a local server).
namespace ShellSettings {

QString serviceEmail();
QString supportEmail();
QString homePage();
// The maker's contact page: the home page followed by "/Contact".
QString contactPage();

// Base address of the update server, without the path.
QString updateEndpoint();
// The address the update check asks: the endpoint followed by "/zelt/update.html".
QUrl updateUrl();

// Whether the program may fetch from this address: https anywhere, plain http only on the
// loopback interface. An update decides what code runs next, so it never travels in clear.
bool isAllowedUrl(const QUrl &url);

} // namespace ShellSettings
