/*
 * Builds a dialog from a template and fills its value labels once, in the constructor, from the
 * record it is given. The record is not kept, so later changes to it do not show. Controls are
 * found by id in m_controls, which BuildWindow has to fill before anything is looked up. A value
 * too wide for the window is shortened in its label and kept whole in the tooltip, and Text
 * depends on that to return the full value.
 */
#include "postoffice/ui/CPostOfficeInfoDlg.h"

#include "postoffice/CPostOffice.h"
#include "platform/ui/DialogBuilder.h"

#include <QLabel>
#include <QPushButton>

namespace {

DialogTemplate Layout()
{
    using K = ControlKind;
    return {139, 191, 158, QStringLiteral("Information about Post Office"),
            {
                {K::Static, -1, 7, 7, 54, 16, QStringLiteral("Post Office Name")},
                {K::Static, CPostOfficeInfoDlg::NameId, 95, 7, 52, 17, {}},
                {K::Static, -1, 7, 27, 54, 16, QStringLiteral("Location")},
                {K::Static, CPostOfficeInfoDlg::LocationId, 95, 28, 52, 17, {}},
                {K::Static, -1, 7, 48, 54, 16, QStringLiteral("Number of Users")},
                {K::Static, CPostOfficeInfoDlg::UsersId, 95, 49, 52, 17, {}},
                {K::Static, -1, 7, 71, 54, 16, QStringLiteral("Storage(MB)")},
                {K::Static, CPostOfficeInfoDlg::StorageId, 95, 70, 52, 17, {}},
                {K::Static, -1, 7, 93, 54, 24, QStringLiteral("Number of Post Offices")},
                {K::Static, CPostOfficeInfoDlg::PostOfficesId, 95, 91, 52, 17, {}},
                {K::DefaultButton, CPostOfficeInfoDlg::OkId, 60, 126, 41, 17, QStringLiteral("OK")},
            }};
}

}

CPostOfficeInfoDlg::CPostOfficeInfoDlg(const CPostOffice* record, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("postOfficeInfoDlg"));
    m_controls = DialogBuilder::BuildWindow(this, Layout());
    connect(qobject_cast<QPushButton*>(Control(OkId)), &QPushButton::clicked, this, &QDialog::accept);

    if (!record)
        return;
    // Each id here must be a label in Layout, because the loop uses the result of the cast
    // untested.
    const QHash<int, QString> texts = {
        {NameId, record->m_strName},
        {LocationId, record->m_strLocation},
        {UsersId, QString::asprintf("%d", record->m_nUsers)},
        {StorageId, CPostOffice::FormatStorage(record->m_fStorageMB)},
        {PostOfficesId, QString::asprintf("%d", record->m_nPostOffices)},
    };
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        auto* label = qobject_cast<QLabel*>(Control(it.key()));
        label->setText(it.value());
        label->setWordWrap(false);
        // A long name or location is shortened to the room it has; the whole
        // text stays in the tooltip and can be selected.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Room runs from the label's left edge to 8 pixels short of the window's right edge: at x
        // 150 in a window 300 wide it is 142.
        const int room = width() - label->x() - 8;
        if (label->fontMetrics().horizontalAdvance(it.value()) > room) {
            label->setToolTip(it.value());
            label->setText(label->fontMetrics().elidedText(it.value(), Qt::ElideMiddle, room));
        }
        // Only widens. With a template width of 80 and a room of 142, a text needing 100 gets 100,
        // one needing 60 keeps 80.
        label->resize(std::max(label->width(), std::min(room, label->sizeHint().width())), label->height());
    }
}

// An id that is unknown or not a label, such as OkId, gives an empty string.
QString CPostOfficeInfoDlg::Text(int id) const
{
    auto* label = qobject_cast<QLabel*>(Control(id));
    if (!label)
        return QString();
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}
