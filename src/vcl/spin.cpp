#include "vcl/spin.h"

#include <QLineEdit>
#include <limits>
#include <memory>

TSpinEdit::TSpinEdit(QWidget* parent) : TControlT<QSpinBox>(parent)
{
    ApplyRange();
    // The spin box reports the text of a new value, the edit inside it the
    // user's keys (an emptied text too); a change reported by both runs once.
    auto shown = std::make_shared<QString>(lineEdit()->text());
    const auto changed = [this, shown] {
        if (lineEdit()->text() == *shown)
            return;
        *shown = lineEdit()->text();
        if (OnChange)
            OnChange(this);
    };
    connect(this, &QSpinBox::textChanged, this, changed);
    connect(lineEdit(), &QLineEdit::textChanged, this, changed);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int v = cleanText().toInt(&ok, 10);
    if (!ok)
        return m_min;
    if (m_min < m_max)
        return qBound(m_min, v, m_max);
    return v;
}

void TSpinEdit::SetMinValue(int v)
{
    m_min = v;
    ApplyRange();
}

void TSpinEdit::SetMaxValue(int v)
{
    m_max = v;
    ApplyRange();
}

void TSpinEdit::setRange(int lo, int hi)
{
    m_min = lo;
    m_max = hi;
    ApplyRange();
}

void TSpinEdit::ApplyRange()
{
    if (m_min == m_max)
        QSpinBox::setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else if (m_min < m_max)
        QSpinBox::setRange(m_min, m_max);
    else
        // Half-way through setting a range upwards: the lower bound holds.
        QSpinBox::setRange(m_min, m_min);
}
