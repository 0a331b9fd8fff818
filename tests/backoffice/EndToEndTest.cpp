// What the back office registers, the point of sale uses: a product it sells, a
// payment method whose surcharge and card fee it applies.

#include "BackofficeTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"
#include "NumberFormat.h"
#include "UFrmFPagamentos.h"
#include "UFrmProdutos.h"
#include "Udm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

// Registers a product by keyboard in the real window, then has a separate point of sale process
// look up its barcode. The two share only the database, so the name and price must have been
// stored there in the form the other program reads.
TEST(EndToEnd, AProductRegisteredHereIsSoldByThePointOfSale) {
    RaizDeTeste raiz;
    Db::Connection db(TestDatabase::settings());
    db.execute(QStringLiteral("delete from produto"));
    TDmDados dm;
    dm.QProd.setSql(TDmDados::kQProd);

    {
        ScriptedMessageBoxes boxes;
        TFrmProdutos f(dm);
        f.show();
        f.activateWindow();
        // Key presses and focus changes are only dependable in the active window, so the test
        // stops here if it doesn't become active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.EdtNome, Qt::Key_F2);
        digita(f.EdtCodBarra, QStringLiteral("7894900011517"));
        digita(f.EdtNome, QStringLiteral("refrigerante cola 2l"));
        // Selecting the content first makes the typed price replace what the field already holds.
        f.EdtPrecoPrazo->selectAll();
        digita(f.EdtPrecoPrazo, QStringLiteral("5,00"));
        f.EdtMargem->selectAll();
        digita(f.EdtMargem, QStringLiteral("79,80"));
        f.EdtMargem->setFocus();
        // Taking the focus away from the margin ends its entry. The price is then cost plus
        // margin: 5,00 plus 79,80 % of it, 3,99, gives 8,99.
        f.EdtPromocao->setFocus();
        ASSERT_EQ(f.edtValor->text(), QStringLiteral("8,99"));
        f.QtdEstoque->setText(QStringLiteral("24"));
        f.CheckAtivo->setChecked(true);
        QTest::keyClick(f.EdtNome, Qt::Key_F3);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    }

    // The sales screen, in its own process as at a cash desk, scans the barcode.
    QProcess pdv;
    // The probe gets the port and name of the test database, so it reads the same tables, followed
    // by the barcode to scan.
    pdv.start(QStringLiteral(ORVIA_POS_SCAN_PROBE),
              {QString::number(TestDatabase::settings().port), TestDatabase::name(), QStringLiteral("7894900011517")});
    ASSERT_TRUE(pdv.waitForFinished(60000));
    ASSERT_EQ(pdv.exitCode(), 0) << pdv.readAllStandardError().toStdString();
    const QStringList shown = QString::fromUtf8(pdv.readAllStandardOutput()).split(u'\n');
    // The probe prints one value per line, name first and price second; the size is checked before
    // indexing.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("REFRIGERANTE COLA 2L"));
    EXPECT_EQ(shown[1], QStringLiteral("8,99"));
}

// A sale of 100,00 paid with a method registered here: the closing panel adds its
// surcharge, and stores it as the card fee when the method has one.
TEST(EndToEnd, ASurchargeAndACardFeeSetHereAreAppliedByThePointOfSale) {
    RaizDeTeste raiz;
    Db::Connection db(TestDatabase::settings());
    for (const char* t : {"produto", "vendas", "itens_venda"})
        db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    // Keeps the methods with codes 1 to 4 and removes those left by earlier runs.
    db.execute(QStringLiteral("delete from formas_pagamento where CODIGO > 4"));
    // A price of 100 makes each percentage equal to its amount in money, which keeps the expected
    // values easy to check.
    db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, "
                              "COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, PRECO_PRAZO, "
                              "QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('7891000100103', '', 'TV 32', 'TV 32', "
                              "1, 1, 0, 0, 1, 1, 100, 0, 60, 10, 'S', 'S')"));
    struct Caso {
        const char* nome;
        const char* taxaVenda;  // typed as hundredths
        const char* taxaCartao;
        const char* recebido;   // typed as cents
        const char* adicional, *total, *taxaGravada;
    };
    // "500" is typed as 5,00 %, so 100,00 becomes 105,00, and "10500" pays exactly that. The card
    // fee of 2,50 % only decides whether a fee is stored: the stored amount is the surcharge, 5.
    // With a fee of 0 the surcharge of 12,50 is still charged but 0 is stored.
    const Caso casos[] = {{"cartao credito", "500", "250", "10500", "5,00", "105,00", "5"},
                          {"boleto", "1250", "0", "11250", "12,50", "112,50", "0"}};
    TDmDados dm;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString codigo;
        {
            ScriptedMessageBoxes boxes;
            TFrmFPagamentos f(dm);
            f.show();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            // Taken from the window before saving, it must be the key the method really gets: the
            // probe pays with it and the sale is checked against it.
            codigo = f.Edit1->text();
            digita(f.EdtNome, QString::fromLatin1(c.nome));
            digita(f.t_adicional, QString::fromLatin1(c.taxaVenda));
            digita(f.t_cartao, QString::fromLatin1(c.taxaCartao));
            f.BtnGravar->click();
            ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
        }

        QProcess pdv;
        // The two extra arguments, payment method and amount received, make the probe close the
        // sale as well as scan.
        pdv.start(QStringLiteral(ORVIA_POS_SCAN_PROBE),
                  {QString::number(TestDatabase::settings().port), TestDatabase::name(), QStringLiteral("7891000100103"),
                   codigo, QString::fromLatin1(c.recebido)});
        ASSERT_TRUE(pdv.waitForFinished(60000));
        ASSERT_EQ(pdv.exitCode(), 0) << pdv.readAllStandardError().toStdString();
        const QStringList shown = QString::fromUtf8(pdv.readAllStandardOutput()).split(u'\n');
        ASSERT_GE(shown.size(), 5);
        // After the name in `shown[0]` come the sum of the goods, the surcharge, the total to pay
        // and the number of the stored sale.
        EXPECT_EQ(shown[1], QStringLiteral("100,00"));
        EXPECT_EQ(shown[2], QString::fromLatin1(c.adicional));
        EXPECT_EQ(shown[3], QString::fromLatin1(c.total));
        const Db::ResultSet venda = db.select(QStringLiteral("select * from vendas where COD_VENDAS = :N"),
                                              {{"N", shown[4].toLongLong()}});
        // The number printed by the probe must lead to a real sale; a text that isn't a number
        // converts to 0 and would be caught here.
        ASSERT_EQ(venda.size(), 1);
        const Db::Row& v = venda.rows[0];
        EXPECT_EQ(v[u"COD_FPGTO"].toString(), codigo);
        EXPECT_EQ(formatMoney(v[u"TOTAL"].toMoney()), QString::fromLatin1(c.total));
        EXPECT_EQ(v[u"TAXACARTAO"].toMoney(), *parseDecimalBr(QString::fromLatin1(c.taxaGravada)));
    }
}

} // namespace
