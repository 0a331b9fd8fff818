#include "ApplicationSetup.h"

#include "KeyBursts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

// For the start-up measurements of the benchmarks: ends the process as soon as the
// first window has been painted.
class QuitAfterFirstWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !done_) {
            done_ = true;
            // Named on the error output, so that a measurement can tell the login
            // from an error box.
            const QByteArray name = watched->objectName().toUtf8() + '\n';
            ::write(2, name.constData(), static_cast<size_t>(name.size()));
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    bool done_ = false;
};

} // namespace

bool loadQtTranslations() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Qt's own texts (file and print dialogs, standard buttons) in Portuguese, from the
    // translations Debian ships with Qt.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void setupApplication(const QString& applicationName) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    loadQtTranslations();
    QCoreApplication::setApplicationName(applicationName);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavory Orvia"));
    // A scanner's bursts are told from typing from the first key on.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        KeyBursts::watch();
    if (qEnvironmentVariableIsSet("ORVIA_SAIR_APOS_PRIMEIRA_JANELA") && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(new QuitAfterFirstWindow(QCoreApplication::instance()));
}
