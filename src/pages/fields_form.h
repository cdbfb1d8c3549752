#pragma once
// Controls of the window set by their stored names, whatever class of edit or
// box they are. A name the window does not hold changes nothing.
#include <QString>

class TGpsConfForm;

// The text of an edit, labelled edit, memo or combo box (a combo box's choice
// does not run its change handler; an edit's does when the text differs).
void SetFieldText(TGpsConfForm& form, const QString& name, const QString& text);
// Ticks or unticks a check box, or selects a radio button (its click runs
// when the state changes).
void SetFieldChecked(TGpsConfForm& form, const QString& name, bool checked);
void SetFieldEnabled(TGpsConfForm& form, const QString& name, bool enabled);
bool FieldChecked(const TGpsConfForm& form, const QString& name);
// The text of an edit, labelled edit, memo or combo box; empty for a name
// the window does not hold.
QString FieldText(const TGpsConfForm& form, const QString& name);
// Chooses item index of a combo box (no handler runs).
void SetFieldItemIndex(TGpsConfForm& form, const QString& name, int index);
int FieldItemIndex(const TGpsConfForm& form, const QString& name);
