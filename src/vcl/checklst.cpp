/*
 * Gives list items tick boxes and reports ticks to OnClickCheck. Changes made by the control's own
 * code run under m_codeChange, which the itemChanged handler tests to stay quiet.
 */
#include "vcl/checklst.h"
#include "vcl/vcl_log.h"

TCheckListBox::TCheckListBox(QWidget* parent) : TListBox(parent)
{
    // Every item gets a tick box, whether added through Items or by a .ui file.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // The former value is put back rather than false, so a nested change does not end the
        // outer one's silence.
        const bool was = m_codeChange;
        m_codeChange = true;
        for (int r = first; r <= last; ++r) {
            QListWidgetItem* it = item(r);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // A state the item already carries is kept.
            if (it->data(Qt::CheckStateRole).isNull())
                it->setCheckState(Qt::Unchecked);
        }
        m_codeChange = was;
    });
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (!m_codeChange && OnClickCheck)
            OnClickCheck(this);
    });
}

bool TCheckListBox::Checked(int index) const
{
    // item() gives null for an index out of range, which reads as unticked.
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool v)
{
    QListWidgetItem* it = item(index);
    if (!it) {
        qCWarning(lcVcl, "TCheckListBox %s: item index %d out of bounds; ignored", qPrintable(objectName()), index);
        return;
    }
    const bool was = m_codeChange;
    m_codeChange = true;
    it->setCheckState(v ? Qt::Checked : Qt::Unchecked);
    m_codeChange = was;
}
