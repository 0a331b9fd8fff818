#pragma once

class QString;

// Installs Qt's Portuguese translations (qtbase_pt_BR) into the application; false
// when they are not installed. setupApplication() calls it.
bool loadQtTranslations();

// What both programs set up before their first window: the pt-BR locale whatever the
// machine's language (decimal comma, dd/MM/yyyy), Qt's own texts in Portuguese, and
// the program's name.
void setupApplication(const QString& applicationName);
