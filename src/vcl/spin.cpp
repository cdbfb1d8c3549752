#include "vcl/spin.h"

#include <limits>

TSpinEdit::TSpinEdit(QWidget* parent) : TControlT<QSpinBox>(parent)
{
    ApplyRange();
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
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
