// A product registered in the back office is sold by the point of sale.

#include "BackofficeTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"
#include "UFrmProdutos.h"
#include "Udm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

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
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.EdtNome, Qt::Key_F2);
        digita(f.EdtCodBarra, QStringLiteral("7894900011517"));
        digita(f.EdtNome, QStringLiteral("refrigerante cola 2l"));
        f.EdtPrecoPrazo->selectAll();
        digita(f.EdtPrecoPrazo, QStringLiteral("5,00"));
        f.EdtMargem->selectAll();
        digita(f.EdtMargem, QStringLiteral("79,80"));
        f.EdtMargem->setFocus();
        f.EdtPromocao->setFocus();
        ASSERT_EQ(f.edtValor->text(), QStringLiteral("8,99"));
        f.QtdEstoque->setText(QStringLiteral("24"));
        f.CheckAtivo->setChecked(true);
        QTest::keyClick(f.EdtNome, Qt::Key_F3);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    }

    // The sales screen, in its own process as at a cash desk, scans the barcode.
    QProcess pdv;
    pdv.start(QStringLiteral(ORVIA_POS_SCAN_PROBE),
              {QString::number(TestDatabase::settings().port), TestDatabase::name(), QStringLiteral("7894900011517")});
    ASSERT_TRUE(pdv.waitForFinished(60000));
    ASSERT_EQ(pdv.exitCode(), 0) << pdv.readAllStandardError().toStdString();
    const QStringList shown = QString::fromUtf8(pdv.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("REFRIGERANTE COLA 2L"));
    EXPECT_EQ(shown[1], QStringLiteral("8,99"));
}

} // namespace
