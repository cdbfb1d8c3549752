#pragma once
// Numbered families of page controls (rows of cameras, CAN state panels,
// Modbus rows and the like) are made in code from one definition each, with
// their stored names, so the catalogue, the key filters and the read and
// write code find them by name like any control of a form.
class TGpsConfForm;

void BuildPageFamilies(TGpsConfForm& form);

// One builder for each group of pages; each lives in its own file.
void BuildEventFamilies(TGpsConfForm& form);
void BuildSerialFamilies(TGpsConfForm& form);
void BuildCanFamilies(TGpsConfForm& form);
void BuildSettingsFamilies(TGpsConfForm& form);
void BuildCheckFamilies(TGpsConfForm& form);
void BuildDiagnosticFamilies(TGpsConfForm& form);
void BuildConnectionFamilies(TGpsConfForm& form);
