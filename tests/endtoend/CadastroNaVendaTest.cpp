// What the back office registers, the point of sale uses: a client registered in
// the back office buys on credit within the limit set there, and a user registered
// there logs in at both programs. The two programs share nothing but the database;
// here both run in one process, each on a connection of its own.
#include "../backoffice/BackofficeTestSupport.h"
#include "Clock.h"
#include "EditMoeda.h"
#include "ScriptedMessageBoxes.h"
#include "TRectangle.h"
#include "UClientes.h"
#include "UDm.h"
#include "UFrmUsuarios.h"
#include "UFrm_Login.h"
#include "UPrincipal.h"
#include "UVendas.h"
#include "UfrmLogin.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

using Answer = MessageBoxes::Answer;

const QDate kHoje(2024, 3, 15);

Money m(const char* texto) { return *Money::fromDecimalString(texto); }

class CadastroNaVendaTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&relogio);
        limpa();
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                                  "PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('789100', '', "
                                  "'CAFE 500G', 'CAFE 500G', 1, 1, 0, 0, 1, 1, 30, 0, 20, 100, 'S', 'S')"));
    }
    void TearDown() override {
        limpa();
        setClock(nullptr);
    }
    void limpa() {
        for (const char* sql : {"delete from vendas", "delete from itens_venda", "delete from produto",
                                "delete from usuario", "delete from caixa", "delete from rede",
                                "delete from cliente where COD_CLI <> 1"})
            db.execute(QString::fromLatin1(sql));
    }
    Db::Row cliente(qint64 cod) {
        return db.select(QStringLiteral("select * from cliente where COD_CLI = :C"), {{QStringLiteral("C"), cod}})
            .rows.at(0);
    }

    FixedClock relogio{QDateTime(kHoje, QTime(10, 0))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
};

// The back office: the client window on this client (none: a new one), the limit
// set and saved.
qint64 salvaLimite(qint64 cod, const QString& limite) {
    ScriptedMessageBoxes boxes;
    Kordane::TDmDados dm;
    if (cod) {
        dm.QConsCliente.setSql(Kordane::TDmDados::kQConsCliente + QStringLiteral(" WHERE C.COD_CLI = :COD"));
        dm.QConsCliente.param(QStringLiteral("COD"), cod);
    }
    Kordane::TFrmClientes f(dm);
    f.show();
    if (cod) {
        f.BtnAlterar->click();
    } else {
        f.BtnNovo->click();
        digita(f.EdtNome, QStringLiteral("joana crediario"));
        digita(f.Edit2, QStringLiteral("1"));
        f.CheckControlarLimite->setChecked(true);
    }
    f.EdtLimiteDisponivel->setText(limite);
    f.BtnGravar->click();
    EXPECT_EQ(boxes.shown().size(), 1u);
    return f.Edit1->text().toLongLong();
}

// The point of sale: three coffees of 30,00 are too many for a limit of 100,00 with
// 70,00 left; once the back office raises the limit they pass.
TEST_F(CadastroNaVendaTest, AClientRegisteredInTheBackOfficeBuysOnCreditWithinItsLimit) {
    const qint64 joana = salvaLimite(0, QStringLiteral("100,00"));
    ASSERT_GT(joana, 1);
    EXPECT_EQ(cliente(joana)[u"LIMITE_DISPONIVEL"].toMoney(), m("100"));

    ScriptedMessageBoxes boxes;
    Pellion::TDmDados pdm(TestDatabase::settings());
    Pellion::TFrmVendas w(pdm, Pellion::TFrmVendas::Criacao::SemLogin);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto press = [&](QWidget* campo, Qt::Key tecla = Qt::Key_Return) {
        QTest::keyClick(campo, tecla);
        settle();
    };
    // A sale of `quantidade` coffees to Joana with method 2, up to the finishing
    // question; false when the point of sale refused the credit on the way.
    auto vende = [&](const char* quantidade) {
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(w.VendaAberta);
        QTest::keyClicks(w.mskCodigo, QStringLiteral("789100"));
        QTest::keyClick(w.mskCodigo, Qt::Key_Return);
        QTest::keyClicks(w.mskQuantidade, QString::fromLatin1(quantidade));
        QTest::keyClick(w.mskQuantidade, Qt::Key_Return);
        press(w.mskCodigo, Qt::Key_F4);
        EXPECT_TRUE(w.PNL_Fechamento->isVisible());
        w.EDT_Cliente->clear();
        QTest::keyClicks(w.EDT_Cliente, QString::number(joana));
        press(w.EDT_Cliente);
        w.EDT_CondPagto->clear();
        QTest::keyClicks(w.EDT_CondPagto, QStringLiteral("2"));
        press(w.EDT_CondPagto);
        if (!boxes.shown().empty())
            return false;
        press(w.EdtDesconto);
        return true;
    };
    auto finaliza = [&] {
        boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
        boxes.expectQuestion(QStringLiteral("Deseja imprimir o cumpom?"), Answer::No);
        press(w.BtnDateRecebimento);
    };
    auto vendasFinalizadas = [&] {
        return db.select(QStringLiteral("select * from vendas where COD_FPGTO = 2 and COD_CLIENTE = :C"),
                         {{QStringLiteral("C"), joana}})
            .size();
    };

    // Within the limit.
    ASSERT_TRUE(vende("1"));
    finaliza();
    EXPECT_EQ(vendasFinalizadas(), 1);
    EXPECT_EQ(cliente(joana)[u"LIMITE_DISPONIVEL"].toMoney(), m("70"));
    EXPECT_FALSE(w.VendaAberta);

    // Above what is left: refused, whether on the way or at the finish.
    boxes.clear();
    if (vende("3")) {
        boxes.expectQuestion(QStringLiteral("Deseja finaliza a venda?"), Answer::Yes);
        press(w.BtnDateRecebimento);
    }
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("limite"), Qt::CaseInsensitive))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(vendasFinalizadas(), 1);
    EXPECT_EQ(cliente(joana)[u"LIMITE_DISPONIVEL"].toMoney(), m("70"));

    // The back office raises the limit by 50,00: 120,00 available, and the same sale passes.
    EXPECT_EQ(salvaLimite(joana, QStringLiteral("150,00")), joana);
    EXPECT_EQ(cliente(joana)[u"LIMITE_CLI"].toMoney(), m("150"));
    EXPECT_EQ(cliente(joana)[u"LIMITE_DISPONIVEL"].toMoney(), m("120"));
    boxes.clear();
    w.EDT_Cliente->clear();
    QTest::keyClicks(w.EDT_Cliente, QString::number(joana));
    press(w.EDT_Cliente);
    press(w.EDT_CondPagto);
    ASSERT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
    press(w.EdtDesconto);
    finaliza();
    EXPECT_EQ(vendasFinalizadas(), 2);
    EXPECT_EQ(cliente(joana)[u"LIMITE_DISPONIVEL"].toMoney(), m("30"));
}

// An administrator and a cashier made in the users window log in with the passwords
// set there: the administrator to the back office, both to the point of sale.
TEST_F(CadastroNaVendaTest, UsersRegisteredInTheBackOfficeLogInAtBothPrograms) {
    struct Usuario {
        QString nome, senha;
        bool caixa;
    };
    const Usuario usuarios[] = {{QStringLiteral("gerente"), QStringLiteral("ab12"), false},
                                {QStringLiteral("caixa1"), QStringLiteral("9876"), true}};
    {
        ScriptedMessageBoxes boxes;
        Kordane::TDmDados dm;
        Kordane::TFrmUsuarios f(dm, 0);
        f.show();
        for (const Usuario& u : usuarios) {
            f.BtnNovo->click();
            digita(f.EdtNome, u.nome);
            digita(f.EdtSenha, u.senha);
            f.CheckOperador->setChecked(u.caixa);
            f.BtnGravar->click();
        }
        EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cadastro realizado com sucesso!"),
                                              QStringLiteral("Cadastro realizado com sucesso!")}));
    }
    for (const Usuario& u : usuarios) {
        SCOPED_TRACE(u.nome.toStdString());
        const Db::Row linha = db.select(QStringLiteral("select * from usuario where NOME_USU = :N"),
                                        {{QStringLiteral("N"), u.nome.toUpper()}})
                                  .rows.at(0);
        const qint64 cod = linha[u"COD_USU"].toInt();
        {
            ScriptedMessageBoxes boxes;
            Kordane::TDmDados dm;
            Kordane::TFrmPrincipal principal(dm);
            Kordane::TFrm_Login login(dm, principal, principal.SpCod_Usuario);
            login.show();
            digita(login.Edtusu, u.nome);
            QTest::keyClick(login.Edtusu, Qt::Key_Return);
            QTest::keyClicks(login.Edtsenha, u.senha);
            QTest::keyClick(login.Edtsenha, Qt::Key_Return);
            EXPECT_EQ(principal.SpCod_Usuario, u.caixa ? 0 : cod);
            EXPECT_EQ(boxes.shown().size(), u.caixa ? 1u : 0u) << "a cashier is not let into the back office";
        }
        db.execute(QStringLiteral("insert into caixa (COD_USU, DATA_ABERTURA, HORA_ABERTURA, VL_ABERTURA, STATUS) "
                                  "values (:U, :D, '08:00:00', 100, 'A')"),
                   {{QStringLiteral("U"), cod}, {QStringLiteral("D"), kHoje}});
        ScriptedMessageBoxes boxes;
        Pellion::TDmDados pdm(TestDatabase::settings());
        Pellion::TFrmVendas tela(pdm, Pellion::TFrmVendas::Criacao::SemLogin);
        Pellion::TFrrmLogin login(pdm, tela);
        QTest::keyClicks(login.Edtusu, u.nome);
        QTest::keyClick(login.Edtusu, Qt::Key_Return);
        QTest::keyClicks(login.edtSenha, u.senha);
        QTest::keyClick(login.edtSenha, Qt::Key_Return);
        EXPECT_EQ(login.Tag, 1);
        EXPECT_EQ(tela.SpCod_Usuario->text(), QString::number(cod));
        EXPECT_EQ(tela.Spin->value(), 1) << "no seller chosen: seller 1";
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(u'|').toStdString();
    }
}

} // namespace
