#pragma once

#include "DbConnection.h"
#include "IniFile.h"
#include "Paths.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The program's namespace, declared here so the helpers compile without its headers.
namespace Kordane {}
using namespace Kordane;

// A root folder of its own for one test (the C: drive of the programs), whose
// installation settings (readable by their owner only, as the programs require)
// point the back office at the test database. The previous
// root comes back when it goes.
class RaizDeTeste {
public:
    RaizDeTeste() : dir_(QStringLiteral("/tmp/bo-XXXXXX")), anterior_(qgetenv("TAVORY_ROOT")) {
        qputenv("TAVORY_ROOT", dir_.path().toLocal8Bit());
        QDir().mkpath(Paths::installDir());
        const Db::ConnectionSettings s = TestDatabase::settings();
        instalacao().writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(s.port));
        instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Banco"), s.database);
        instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Senha"), s.password);
    }
    ~RaizDeTeste() { qputenv("TAVORY_ROOT", anterior_); }
    RaizDeTeste(const RaizDeTeste&) = delete;
    RaizDeTeste& operator=(const RaizDeTeste&) = delete;

    QString path() const { return dir_.path(); }
    static IniFile instalacao() { return IniFile(Paths::installationSettingsFile()); }
    static IniFile configuracao() { return IniFile(Paths::configIni()); }

private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};

// Types text into an edit as a user would, one key at a time.
inline void digita(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// Runs `acao` on the modal window the next exec() shows, once it is up.
inline void quandoAbrir(std::function<void(QWidget*)> acao) {
    QTimer::singleShot(0, [acao] {
        QWidget* janela = QApplication::activeModalWidget();
        acao(janela);
    });
}
