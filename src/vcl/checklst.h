// Check-list box.
#pragma once

#include "vcl/stdctrls.h"

// A list box whose items carry a tick. Ticking from code runs no handler; the
// user's tick runs OnClickCheck (and a selection change OnClick, as in the list box).
class TCheckListBox : public TListBox {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    bool Checked(int index) const;
    void SetChecked(int index, bool v);

    TNotifyEvent OnClickCheck;
};
