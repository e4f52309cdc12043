#pragma once

#include <QString>
#include <QUrl>

// Addresses the shell shows or talks to: the maker's contact mailboxes and web pages and the
// update server. They are fixed when the program is built (the CMake cache variables
// ZELT_UPDATE_URL, ZELT_SERVICE_EMAIL, ZELT_SUPPORT_EMAIL and ZELT_HOME_PAGE) and have no
// default: a build without them shows no contact lines or links and never contacts a server.
// The environment variable ZELT_UPDATE_URL overrides the update server (tests point it at a
// local server).
namespace ShellSettings {

// Empty when the build names none.
QString serviceEmail();
QString supportEmail();
QString homePage();
// The maker's contact page: the home page followed by "/Contact"; empty without a home page.
QString contactPage();

// Base address of the update server, without the path; empty when the build names none.
QString updateEndpoint();
// Whether there is an update server to ask: without one no check runs and the update actions
// are hidden.
bool hasUpdateSource();
// The address the update check asks: the endpoint followed by "/zelt/update.html"; an empty
// URL without an endpoint.
QUrl updateUrl();

// Whether the program may fetch from this address: https anywhere, plain http only on the
// loopback interface. An update decides what code runs next, so it never travels in clear.
bool isAllowedUrl(const QUrl &url);

} // namespace ShellSettings
