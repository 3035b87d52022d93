#pragma once

// Qt's own texts (standard buttons, the file and colour choosers) in the program's language, from
// the translations the system keeps for Qt. Replaces the ones loaded before, so it serves again
// after the language changes; English needs none.
void LoadQtTranslations();
