// Spin edit.
#pragma once

#include "vcl/controls.h"

#include <QSpinBox>

extern template class TControlT<QSpinBox>;

// The value is always kept within [MinValue, MaxValue]; as in the class library,
// MinValue equal to MaxValue (0 and 0 at first) means no limit. Value is read
// from the text, and is MinValue while the text is no number (emptied while
// typing). OnChange runs on every change of the text: each key typed, arrows,
// SetValue, or a range that clamps the value.
class TSpinEdit : public TControlT<QSpinBox> {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int v) { setValue(v); }
    int MinValue() const { return m_min; }
    void SetMinValue(int v);
    int MaxValue() const { return m_max; }
    void SetMaxValue(int v);
    // A .ui file's range lands here so MinValue/MaxValue stay the truth.
    void setMinimum(int v) { SetMinValue(v); }
    void setMaximum(int v) { SetMaxValue(v); }
    void setRange(int lo, int hi);
    int Increment() const { return singleStep(); }
    void SetIncrement(int v) { setSingleStep(v); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    QString Text() const { return text(); }

    TNotifyEvent OnChange;

private:
    void ApplyRange();

    int m_min = 0;
    int m_max = 0;
};
