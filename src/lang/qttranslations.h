#pragma once
// Qt's own texts (the buttons of message boxes and file dialogs) in the
// user's language: Russian for 0, Qt's English for any other choice.

// Installs or removes Qt's Russian translations; returns whether Qt's texts
// now follow the choice (false when the Russian files are not installed).
bool UseQtTranslations(int language);
