#pragma once

#include "settings/CPrivateProfile.h"

#include <QString>

// The sections and keys of the program's private profile, spelled once.
namespace SizerProfile {

inline const QString VendorSection = QStringLiteral("Vendor");
inline const QString VendorNameKey = QStringLiteral("Vendor Name");
inline const QString VendorEMailKey = QStringLiteral("Vendor eMail");
inline const QString VendorTelephoneKey = QStringLiteral("Vendor Telephone Nummber");
inline const QString VendorURLKey = QStringLiteral("Vendor URL");
inline const QString VendorFaxKey = QStringLiteral("Vendor Fax Number");

inline const QString ConfiguratorSection = QStringLiteral("Configurator");
inline const QString ConfiguratorURLKey = QStringLiteral("Configurator URL");
inline const QString TimeoutKey = QStringLiteral("Timeout"); // seconds

// The default post office that "Add Post Office" offers.
inline const QString PostOfficeSection = QStringLiteral("cc:Mail");
inline const QString PostOfficeLocationKey = QStringLiteral("Post Office Location");
inline const QString PostOfficeNameKey = QStringLiteral("Post Office Name");

// The user's profile at its default path.
inline CPrivateProfile Open()
{
    return CPrivateProfile(CPrivateProfile::DefaultPath());
}

}
