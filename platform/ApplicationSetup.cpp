#include "ApplicationSetup.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>

void setupApplication(const QString& applicationName) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavory Orvia"));
}
