#pragma once

#include <QString>

// The vendor contact data that every report carries.
class CVendorInfo {
public:
    CVendorInfo(const QString& name, const QString& eMail, const QString& telephone, const QString& url,
                const QString& fax);

    void Assign(const QString& name, const QString& eMail, const QString& telephone, const QString& url,
                const QString& fax);

    QString m_strVendorName;
    QString m_strVendorEMail;
    QString m_strVendorTelephone;
    QString m_strVendorURL; // host and path without a scheme
    QString m_strVendorFax;
};
