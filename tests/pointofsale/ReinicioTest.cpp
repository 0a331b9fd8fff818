// The point of sale goes on after its server restarts under it: the first statement
// after the restart finds the connection lost before sending anything, opens a new
// one and runs there, so the cashier sees no error.
#include "DatabaseSetup.h"
#include "PosTestSupport.h"
#include "PrivateServer.h"
#include "UDm.h"
#include "UVendas.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Pellion;

namespace {

TEST(Reinicio, ThePointOfSaleSellsOnAfterItsServerRestarts) {
    PrivateServer server(QStringLiteral("127.0.0.1"), 0, true); // what it acknowledged survives the kill
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    Db::ConnectionSettings settings = server.rootSettings();
    {
        Db::Connection root(settings);
        DatabaseSetup::createDatabase(root, QStringLiteral("rovirozur"));
        root.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                    "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                                    "PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('111', '', "
                                    "'ARROZ', 'ARROZ', 1, 1, 0, 0, 1, 1, 5, 0, 1, 10, 'S', 'S')"));
    }
    settings.database = QStringLiteral("rovirozur");
    QTemporaryDir root;
    const QByteArray previousRoot = qgetenv("TAVORY_ROOT");
    qputenv("TAVORY_ROOT", root.path().toLocal8Bit());
    ScriptedMessageBoxes boxes;
    {
        TDmDados dm(settings);
        TFrmVendas w(dm, TFrmVendas::Criacao::SemLogin);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_F2);
        ASSERT_TRUE(w.VendaAberta);

        // With a sale open, and again with none.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(server.restart(&error)) << error.toStdString();
            if (!w.VendaAberta)
                QTest::keyClick(&w, Qt::Key_F2);
            QTest::keyClicks(w.mskCodigo, QStringLiteral("111"));
            QTest::keyClick(w.mskCodigo, Qt::Key_Return);
            QTest::keyClick(w.mskQuantidade, Qt::Key_Return);
            EXPECT_EQ(w.lbPRODUTO->text(), QStringLiteral("ARROZ"));
            EXPECT_EQ(w.cdsitensVendas.size(), 1);
            EXPECT_TRUE(boxes.shown().empty()) << boxes.last().toStdString();
            boxes.expectQuestion(QStringLiteral("Deseja cancelar esta venda?"), MessageBoxes::Answer::Yes);
            QTest::keyClick(w.mskCodigo, Qt::Key_F5);
            EXPECT_FALSE(w.VendaAberta);
            boxes.clear();
        }
    }
    qputenv("TAVORY_ROOT", previousRoot);
}

} // namespace
