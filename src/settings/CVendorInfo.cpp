/*
 * Fills the vendor's contact strings, at construction or later through Assign; texts are taken
 * unchecked, and Assign overwrites every field, so an empty argument clears what was there.
 */
#include "settings/CVendorInfo.h"

CVendorInfo::CVendorInfo(const QString& name, const QString& eMail, const QString& telephone, const QString& url,
                         const QString& fax)
    : m_strVendorName(name)
    , m_strVendorEMail(eMail)
    , m_strVendorTelephone(telephone)
    , m_strVendorURL(url)
    , m_strVendorFax(fax)
{
}

void CVendorInfo::Assign(const QString& name, const QString& eMail, const QString& telephone, const QString& url,
                         const QString& fax)
{
    m_strVendorName = name;
    m_strVendorEMail = eMail;
    m_strVendorTelephone = telephone;
    m_strVendorURL = url;
    m_strVendorFax = fax;
}
