#pragma once

#include <QString>

namespace sale {

// The maker's details shown on the login form and behind the sale screen's
// logo.
struct MakerInfo
{
    static QString name() { return QStringLiteral("ZELVO VODAVOV"); }
    static QString telephone() { return QStringLiteral("0 (212) 555 01 02"); }
    static QString mobile() { return QStringLiteral("0 (532) 555 01 03"); }
    static QString webAddress() { return QStringLiteral("www.zelvo.example"); }
    static QString webUrl() { return QStringLiteral("http://www.zelvo.example"); }
    static QString supportMail() { return QStringLiteral("destek@zelvo.example"); }
    static QString mailSubject() { return QStringLiteral("ZELVO Vantiro 1.0.2"); }
};

// Opens the maker's web page in the desktop's default browser.
void openMakerWebPage();

} // namespace sale
