// The back office goes on after the server restarts under it, on its own server as
// in network mode: the next window works without an error box, and no window is left
// behind.
#include "BackofficeTestSupport.h"
#include "DatabaseSetup.h"
#include "NetworkMode.h"
#include "PrivateServer.h"
#include "ScriptedMessageBoxes.h"
#include "ServerAccounts.h"
#include "UFrmMarcas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QString enderecoDoServidor() {
    const qint64 pid = QCoreApplication::applicationPid();
    return QStringLiteral("127.64.%1.%2").arg((pid >> 8) & 0xff).arg(pid & 0xff);
}

QStringList janelasVisiveis() {
    QStringList nomes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            nomes << w->metaObject()->className();
    return nomes;
}

TEST(Reinicio, TheBackOfficeWorksOnAfterItsServerRestarts) {
    RaizDeTeste raiz;
    // The shop's server, reached in network mode on the station's port.
    PrivateServer loja(enderecoDoServidor(), TestDatabase::settings().port, true);
    QString erro;
    ASSERT_TRUE(loja.start(&erro)) << erro.toStdString();
    {
        Db::Connection root(loja.rootSettings());
        DatabaseSetup::createDatabase(root, TestDatabase::name());
        ServerAccounts::makeNetworkAccount(root, QStringLiteral("127.0.0.1"), QStringLiteral("senha-da-rede"),
                                           TestDatabase::name());
    }
    RaizDeTeste::instalacao().writeString(QStringLiteral("rede"), QStringLiteral("Senha"), QStringLiteral("senha-da-rede"));

    ScriptedMessageBoxes boxes;
    TDmDados dm;
    struct Caso {
        const char* nome;
        bool rede;
    };
    for (const Caso c : {Caso{"local", false}, Caso{"rede", true}}) {
        SCOPED_TRACE(c.nome);
        PrivateServer* servidor = &loja;
        std::unique_ptr<PrivateServer> proprio;
        if (c.rede) {
            dm.conexaoA.setSettings(NetworkMode::serverSettings(TestDatabase::settings(), enderecoDoServidor()));
        } else {
            // The station's own server, as the installation leaves it.
            proprio = std::make_unique<PrivateServer>(QStringLiteral("127.0.0.1"), 0, true);
            ASSERT_TRUE(proprio->start(&erro)) << erro.toStdString();
            Db::Connection root(proprio->rootSettings());
            DatabaseSetup::createDatabase(root, TestDatabase::name());
            Db::ConnectionSettings s = proprio->rootSettings();
            s.database = TestDatabase::name();
            dm.conexaoA.setSettings(s);
            servidor = proprio.get();
        }
        TFrmPrincipal principal(dm);
        principal.show();
        principal.AguardaContagens(); // the restart under a window that is up, not during its start
        QCoreApplication::processEvents();
        dm.tb_marcas.open();
        ASSERT_TRUE(servidor->restart(&erro)) << erro.toStdString();

        QString aberta;
        quandoAbrir([&](QWidget* janela) {
            aberta = janela ? janela->metaObject()->className() : QString();
            if (janela)
                janela->close();
        });
        principal.Marcas1Click();
        EXPECT_EQ(aberta, QStringLiteral("Kordane::TfrmMarcas"));
        EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
        EXPECT_EQ(janelasVisiveis(), QStringList{QStringLiteral("Kordane::TFrmPrincipal")});
        EXPECT_EQ(NetworkMode::isActive(dm.conexaoA), c.rede);
        principal.hide();
        boxes.clear();
    }
}

} // namespace
