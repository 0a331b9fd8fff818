#pragma once

class QString;

// What both programs set up before their first window: the pt-BR locale whatever the
// machine's language (decimal comma, dd/MM/yyyy), and the program's name.
void setupApplication(const QString& applicationName);
