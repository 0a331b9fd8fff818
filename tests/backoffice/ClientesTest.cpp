/*
 * Drives the client window and its helper windows through keys, clicks and typed text, and checks
 * the result both on the screen and in the database. A fixture fixes the clock, clears the tables
 * it touches before and after each test, and offers short ways to insert a client and read it
 * back. Most windows here open on the client of the last search, which a test chooses by setting
 * the shared query in the data module before it shows the window. Modal dialogs are handled by
 * callbacks registered just before the click that opens them, and message boxes are recorded for
 * comparison.
 */
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "EditData.h"
#include "EditMoeda.h"
#include "GrupoDeOpcoes.h"
#include "LabelClicavel.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UClientes.h"
#include "UFrmClassificaCliente.h"
#include "UFrmConsClassifica.h"
#include "UFrmConsClientes.h"
#include "UFrmVendedor.h"
#include "Udm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// The day the fixed clock shows, so a registration date made by the window can be compared with a
// constant.
const QDate kHoje(2024, 3, 15);

// Takes the plain form with a point, as in 1234.56, and not the form typed in the window,
// 1.234,56. The text has to be valid, as the result is dereferenced at once.
Money m(const char* texto) { return *Money::fromDecimalString(texto); }

// Types into a masked field from its first position.
void digitaMascara(QLineEdit* e, const QString& texto) {
    e->setFocus();
    // A masked field keeps its separators in place, so the digits land correctly only when the
    // cursor starts at the first position: 01021990 then becomes 01/02/1990.
    e->home(false);
    QTest::keyClicks(e, texto);
}

class ClientesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test creates any window, because the windows take today's date from this
        // clock.
        setClock(&relogio);
        limpa();
        // Two classes besides number 1, so tests can tell a changed class name from one left
        // standing.
        db.execute(QStringLiteral("insert into classif_cliente (COD_CLA, NOME_CLA) values (3, 'VIP'), (4, 'OURO')"));
    }
    void TearDown() override {
        limpa();
        // The clock is a member of the fixture and dies with it, so the global pointer must be
        // taken back first.
        setClock(nullptr);
    }
    // Rows that name others go first: sales, other outgoing goods and users, then clients, classes
    // and sellers. Number 1 of the last three is kept, which is why counts of clients in the tests
    // include one more than the test inserted.
    void limpa() {
        for (const char* sql : {"delete from vendas", "delete from outras_saidas", "delete from usuario",
                                "delete from cliente where COD_CLI <> 1", "delete from classif_cliente where COD_CLA <> 1",
                                "delete from vendedor where COD_VEND <> 1"})
            db.execute(QString::fromLatin1(sql));
    }

    // Inserts an active client with limit control on and returns its key. An available credit left
    // out is stored as null, meaning that it was never lowered and the whole limit is free. The
    // limit is given in the form with a point.
    qint64 cliente(const QString& nome, int classe = 3, const char* limite = "0",
                   const Db::Value& disponivel = Db::Value::null()) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into cliente (NOME_CLI, COD_CLA, ATIVO_CLI, DATACADASTRO_CLI, "
                                      "IMP_SALDO_PENDENTE_CLI, CONTROLAR_LIMITE, LIMITE_CLI, LIMITE_DISPONIVEL, "
                                      "NASCIMENTO_CLI, pessoa) values (:N, :C, 'S', '2020-05-04', 'N', 'S', :L, :D, "
                                      "'1990-02-01', 0)"),
                       {{QStringLiteral("N"), nome},
                        {QStringLiteral("C"), classe},
                        {QStringLiteral("L"), m(limite)},
                        {QStringLiteral("D"), disponivel}})
                .insertId);
    }
    // Reads the row afresh from the database, so it shows what was really stored. The client must
    // exist, since the first row is taken without a test.
    Db::Row linha(qint64 cod) {
        return db.select(QStringLiteral("select * from cliente where COD_CLI = :C"), {{QStringLiteral("C"), cod}})
            .rows.at(0);
    }
    int clientes() { return db.select(QStringLiteral("select COD_CLI from cliente")).size(); }
    // The last client search found this client: the window opens on it.
    void ultimaBusca(qint64 cod) {
        // Narrows the shared query to one key. It has to be called before the window is shown,
        // because the window fills its fields from this query when it opens. The parameter is set
        // after the text that names it.
        dm.QConsCliente.setSql(TDmDados::kQConsCliente + QStringLiteral(" WHERE C.COD_CLI = :COD"));
        dm.QConsCliente.param(QStringLiteral("COD"), cod);
    }

    // Declared first, so it is destroyed last, after the data module and the connection.
    FixedClock relogio{QDateTime(kHoje, QTime(9, 0))};
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(ClientesTest, TheWindowOpensReadOnlyOnTheClientOfTheLastSearch) {
    const qint64 ana = cliente(QStringLiteral("ANA"), 3, "100");
    ultimaBusca(ana);
    ScriptedMessageBoxes boxes;
    TFrmClientes f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Cliente"));
    EXPECT_EQ(f.BtnNovo->toolTip(), QStringLiteral("Incluir Registro (F2)"));
    EXPECT_EQ(f.BtnConsultar->toolTip(), QStringLiteral("Localizar Registro (F7)"));
    EXPECT_EQ(f.Edit1->text(), QString::number(ana));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("ANA"));
    EXPECT_EQ(f.EdtNomeCla->text(), QStringLiteral("VIP"));
    EXPECT_EQ(f.EdtNasc->text(), QStringLiteral("01/02/1990"));
    EXPECT_EQ(f.EdtLimiteDisponivel->text(), QStringLiteral("100,00"));
    EXPECT_EQ(f.EdtLimiteCredito->text(), QStringLiteral("100,00")) << "never lowered: the whole limit";
    EXPECT_TRUE(f.EdtLimiteCredito->isReadOnly());
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111")) << "shown read-only";
    EXPECT_FALSE(f.EdtNome->isEnabled());
    EXPECT_FALSE(f.BtnConsCla->isEnabled());
    QStringList estados;
    // Joined into one string, so a missing, additional or misplaced state, or an empty first
    // entry, fails the same comparison.
    for (int i = 0; i < f.ComboEstRes->count(); ++i)
        estados << f.ComboEstRes->itemText(i);
    EXPECT_EQ(estados.join(u' '), QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS "
                                                 "SC SE SP TO"));

    // F3 and F4 have no enabled button, F8 no button at all: nothing happens.
    for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4, Qt::Key_F8})
        QTest::keyClick(f.Edit1, k);
    // Client number 1 and ANA.
    EXPECT_EQ(clientes(), 2) << "no copy of the client shown";
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
    QTest::keyClick(f.Edit1, Qt::Key_F5);
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(botoesDe(f), QStringLiteral("011010"));
    EXPECT_TRUE(f.EdtNome->isEnabled());
    EXPECT_TRUE(f.BtnConsCla->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    QTest::keyClick(f.EdtNome, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.EdtApelido) << "Enter moves on";

    // New is off while a client is edited; after Cancel it empties the fields for a
    // person, active, registered today.
    QTest::keyClick(f.EdtApelido, Qt::Key_F2);
    // Still 1: F2 was ignored, as New is disabled during the edit. Only after F4 does the same key
    // bring Tag to 0.
    EXPECT_EQ(f.Tag, 1);
    QTest::keyClick(f.EdtApelido, Qt::Key_F4);
    EXPECT_EQ(botoesDe(f), QStringLiteral("100001"));
    EXPECT_TRUE(f.EdtNome->text().isEmpty());
    QTest::keyClick(f.Edit1, Qt::Key_F2);
    EXPECT_EQ(f.Tag, 0);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.EdtNome->text().isEmpty());
    EXPECT_TRUE(f.EdtNomeCla->text().isEmpty());
    // The masked field is checked through its converted date and not its text, since the mask can
    // leave separators in an empty field.
    EXPECT_FALSE(f.EdtNasc->dataConvertida().has_value());
    EXPECT_EQ(f.EdtDataCadastro->data(), kHoje);
    EXPECT_EQ(f.ComboFJ->currentText(), QStringLiteral("FÍSICA"));
    EXPECT_EQ(f.RDGAtivo->itemIndex(), 0);
    EXPECT_EQ(botoesDe(f), QStringLiteral("011000"));
    QTest::keyClick(f.EdtNome, Qt::Key_F4);
    EXPECT_EQ(botoesDe(f), QStringLiteral("100001"));
    // With nothing being edited, Escape closes the window.
    QTest::keyClick(f.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

// What is typed is stored as the columns hold it, and shown back the same way.
TEST_F(ClientesTest, ANewClientIsStoredAndShownBack) {
    // The first members are what the user enters, the Guardado ones what the row must hold
    // afterwards. Keeping both in one case shows the conversion side by side.
    struct Caso {
        int pessoa;
        QString nome, classe, nascimento, cpf, renda, limite, atraso, estado, cep, email;
        bool controla;
        // stored
        Db::Value nascimentoGuardado, atrasoGuardado;
        QString cpfGuardado, cepGuardado, emailGuardado;
        const char* rendaGuardada;
        const char* limiteGuardado;
    };
    // The first client fills every field: the birth date 01021990 is stored as a date, the CPF and
    // CEP with their separators, the email in small letters. The second leaves the optional ones
    // blank: birth date and days of delay become null, not zero, and the amounts become 0.
    const Caso casos[] = {
        {1, QStringLiteral("ana silva"), QStringLiteral("3"), QStringLiteral("01021990"), QStringLiteral("12345678901"),
         QStringLiteral("1.234,56"), QStringLiteral("100,00"), QStringLiteral("30"), QStringLiteral("sp"),
         QStringLiteral("01234567"), QStringLiteral("Ana@Loja.com"), true, Db::Value(QDate(1990, 2, 1)), Db::Value(30),
         QStringLiteral("123.456.789-01"), QStringLiteral("01234-567"), QStringLiteral("ana@loja.com"), "1234.56", "100"},
        {0, QStringLiteral("beto"), QStringLiteral("4"), QString(), QString(), QStringLiteral("0,00"),
         QStringLiteral("0,00"), QString(), QString(), QString(), QString(), false, Db::Value::null(), Db::Value::null(),
         QString(), QString(), QString(), "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        ScriptedMessageBoxes boxes;
        TFrmClientes f(dm);
        f.show();
        QTest::keyClick(f.Edit1, Qt::Key_F2);
        digita(f.EdtNome, c.nome);
        f.ComboFJ->setCurrentIndex(c.pessoa);
        digita(f.Edit2, c.classe);
        // The class name is looked up as soon as the code is typed, before any save.
        EXPECT_FALSE(f.EdtNomeCla->text().isEmpty());
        // For a blank value the field is left alone, so the case tests a mask nobody touched.
        if (!c.nascimento.isEmpty())
            digitaMascara(f.EdtNasc, c.nascimento);
        if (!c.cpf.isEmpty())
            digitaMascara(f.EdtCNPJ, c.cpf);
        f.CheckControlarLimite->setChecked(c.controla);
        f.EdtRenda->setText(c.renda);
        f.EdtLimiteDisponivel->setText(c.limite);
        digita(f.EdtAtrazoMaximo, c.atraso);
        // The combo is editable, so the state is typed into its line edit; sp has to arrive as SP.
        digita(f.ComboEstRes->lineEdit(), c.estado);
        if (!c.cep.isEmpty())
            digitaMascara(f.EdtCepRes, c.cep);
        digita(f.EdtEmail, c.email);
        QTest::keyClick(f.EdtNome, Qt::Key_F3);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
        EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
        const qint64 cod = f.Edit1->text().toLongLong();
        // Key 1 is the client that the clean-up keeps, so a new key is greater.
        ASSERT_GT(cod, 1) << "the new key is shown";
        // After the save the window is read-only and F3 has no enabled button. Without that, a
        // second press would insert the same client again.
        QTest::keyClick(f.Edit1, Qt::Key_F3);
        EXPECT_EQ(db.select(QStringLiteral("select * from cliente where NOME_CLI = :N"),
                            {{QStringLiteral("N"), c.nome.toUpper()}})
                      .size(),
                  1)
            << "a second F3 inserts nothing";

        const Db::Row r = linha(cod);
        EXPECT_EQ(r[u"NOME_CLI"].toString(), c.nome.toUpper());
        EXPECT_EQ(r[u"COD_CLA"].toString(), c.classe);
        EXPECT_EQ(r[u"pessoa"].toInt(), c.pessoa);
        EXPECT_EQ(r[u"ATIVO_CLI"].toString(), QStringLiteral("S"));
        EXPECT_EQ(r[u"NASCIMENTO_CLI"], c.nascimentoGuardado);
        EXPECT_EQ(r[u"DATACADASTRO_CLI"].toDate(), kHoje);
        EXPECT_EQ(r[u"CPF_CLI"].toString(), c.cpfGuardado);
        EXPECT_EQ(r[u"CEPRES_CLI"].toString(), c.cepGuardado);
        EXPECT_EQ(r[u"ESTRES_CLI"].toString(), c.estado.toUpper());
        EXPECT_EQ(r[u"EMAIL_CLI"].toString(), c.emailGuardado);
        EXPECT_EQ(r[u"CONTROLAR_LIMITE"].toString(), c.controla ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(r[u"IMP_SALDO_PENDENTE_CLI"].toString(), QStringLiteral("N"));
        EXPECT_EQ(r[u"ATRAZO_MAXIMO_CLI"], c.atrasoGuardado);
        EXPECT_EQ(r[u"RENDA"].toMoney(), m(c.rendaGuardada));
        EXPECT_EQ(r[u"LIMITE_CLI"].toMoney(), m(c.limiteGuardado));
        // One typed limit goes to three columns: the client's limit, the cheque limit and, for a
        // new client, the available credit.
        EXPECT_EQ(r[u"LIMITE_CHEQUE"].toMoney(), m(c.limiteGuardado));
        EXPECT_EQ(r[u"LIMITE_DISPONIVEL"].toMoney(), m(c.limiteGuardado)) << "a new client has the whole limit";
        EXPECT_EQ(f.EdtLimiteCredito->text(), c.limite);

        // Shown again as it was typed.
        ultimaBusca(cod);
        TFrmClientes g(dm);
        g.show();
        // The first pair spells out its type because the element type of the list is deduced from
        // it; the bare braces after it could not supply one.
        for (const auto& [campo, outro] : {std::pair<QLineEdit*, QLineEdit*>{g.EdtNome, f.EdtNome},
                                           {g.EdtNasc, f.EdtNasc},
                                           {g.EdtCNPJ, f.EdtCNPJ},
                                           {g.EdtRenda, f.EdtRenda},
                                           {g.EdtAtrazoMaximo, f.EdtAtrazoMaximo},
                                           {g.EdtCepRes, f.EdtCepRes},
                                           {g.EdtEmail, f.EdtEmail},
                                           {g.EdtNomeCla, f.EdtNomeCla}})
            EXPECT_EQ(campo->text(), outro->text()) << campo->objectName().toStdString();
        EXPECT_EQ(g.ComboFJ->currentIndex(), c.pessoa);
        EXPECT_EQ(g.ComboEstRes->currentText(), c.estado.toUpper());
        EXPECT_EQ(g.CheckControlarLimite->isChecked(), c.controla);
    }

    // A date that is none: the save fails with the conversion's text, nothing written.
    ScriptedMessageBoxes boxes;
    TFrmClientes f(dm);
    f.show();
    const int antes = clientes();
    f.BtnNovo->click();
    digita(f.EdtNome, QStringLiteral("caio"));
    // A class that exists, so the date is the one thing wrong with this client.
    f.Edit2->setText(QStringLiteral("3"));
    // Fits the mask digit by digit but is no day of the calendar, so it is the conversion at the
    // save that has to refuse it.
    digitaMascara(f.EdtNasc, QStringLiteral("31022020"));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Erro ao gravar a Cliente!\n\n'31/02/2020' não é uma data válida"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(clientes(), antes);
    // Still in the state of a new record, so the user can correct the date and save again.
    EXPECT_EQ(botoesDe(f), QStringLiteral("011000"));

    boxes.clear();
    // The impossible date is still in its field. Only the message about the name appears, which
    // shows that the name is checked before the date is converted.
    f.EdtNome->setText(QStringLiteral("  "));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Digite o Nome do cliente"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::None);
}

// The available credit moves with the limit, from what is stored when the save runs.
TEST_F(ClientesTest, TheAvailableCreditFollowsTheChangeOfTheLimit) {
    // The limits before and after, what is available at the start, and a sale that may come in
    // between. A null vendaDepois means no sale.
    struct Caso {
        const char* limite;
        Db::Value disponivel;
        const char* vendaDepois; // a credit sale at the point of sale after the window loaded the client
        const char* novoLimite;
        const char* limiteFinal;
        const char* disponivelFinal;
    };
    // The new available credit is the stored one plus the change of the limit: 20 + (150 - 100) =
    // 70, and 20 + (50 - 100) = -30, which may go below zero. A null counts as the whole limit, so
    // 100 + 50 = 150. With a sale of 80 the stored 100 is 20 when the save runs: the limit
    // unchanged leaves 20, and a limit of 150 gives 70, not the 150 that the value loaded earlier
    // would give.
    const Caso casos[] = {
        {"100", Db::Value(20), nullptr, "150,00", "150", "70"},
        {"100", Db::Value(20), nullptr, "50,00", "50", "-30"},
        {"100", Db::Value::null(), nullptr, "150,00", "150", "150"},
        {"100", Db::Value(100), "80", "100,00", "100", "20"},
        {"100", Db::Value(100), "80", "150,00", "150", "70"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(c.limite), QString::fromLatin1(c.novoLimite))
                         .toStdString());
        const qint64 cod = cliente(QStringLiteral("ANA"), 3, c.limite, c.disponivel);
        ultimaBusca(cod);
        ScriptedMessageBoxes boxes;
        TFrmClientes f(dm);
        f.show();
        f.BtnAlterar->click();
        // Runs after the window has loaded the client, so the fields on the screen are out of
        // date. A save that wrote back the loaded credit would wipe out the sale.
        if (c.vendaDepois)
            db.execute(QStringLiteral("update cliente set LIMITE_DISPONIVEL = coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0) "
                                      "- :lmt where COD_CLI = :cod"),
                       {{QStringLiteral("lmt"), m(c.vendaDepois)}, {QStringLiteral("cod"), cod}});
        // A plain field changed along with the limit, to show that the rest of the record is saved
        // in the same step, even when the limit stays as it was.
        f.EdtTelRes->setText(QStringLiteral("3333-4444"));
        // Despite their names, EdtLimiteDisponivel takes the limit itself, stored in LIMITE_CLI,
        // and the read-only EdtLimiteCredito shows what is still available.
        f.EdtLimiteDisponivel->setText(QString::fromLatin1(c.novoLimite));
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        const Db::Row r = linha(cod);
        EXPECT_EQ(r[u"LIMITE_CLI"].toMoney(), m(c.limiteFinal));
        EXPECT_EQ(r[u"LIMITE_DISPONIVEL"].toMoney(), m(c.disponivelFinal));
        EXPECT_EQ(r[u"TELRES_CLI"].toString(), QStringLiteral("3333-4444"));
        EXPECT_EQ(f.EdtLimiteCredito->text(), formatMoneyGrouped(m(c.disponivelFinal))) << "the box shows what is stored";
        db.execute(QStringLiteral("delete from cliente where COD_CLI = :C"), {{QStringLiteral("C"), cod}});
    }
}

TEST_F(ClientesTest, AClientNeedsAnExistingClass) {
    struct Caso {
        QString codigo, nomeMostrado;
        bool grava;
    };
    // Code 99 does not exist, the empty one names nothing, and 1a must not pass as class 1 because
    // of its leading digit.
    const Caso casos[] = {{QStringLiteral("3"), QStringLiteral("VIP"), true},
                          {QStringLiteral("99"), QString(), false},
                          {QString(), QString(), false},
                          {QStringLiteral("1a"), QString(), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        ScriptedMessageBoxes boxes;
        TFrmClientes f(dm);
        f.show();
        f.BtnNovo->click();
        f.EdtNome->setText(QStringLiteral("BETO"));
        // A valid class first, so its name is on the screen and would be noticed if the next code
        // failed to replace or empty it.
        f.Edit2->setText(QStringLiteral("4"));
        EXPECT_EQ(f.EdtNomeCla->text(), QStringLiteral("OURO"));
        f.Edit2->setText(c.codigo);
        EXPECT_EQ(f.EdtNomeCla->text(), c.nomeMostrado) << "no other class's name beside the code";
        const int antes = clientes();
        f.BtnGravar->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        if (c.grava) {
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Cadastro realizado com sucesso!"));
            EXPECT_EQ(clientes(), antes + 1);
        } else {
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Classificação não encontrada!"));
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
            EXPECT_EQ(clientes(), antes);
            // The focus goes to the class code, the input that has to be corrected, and the record
            // stays open for editing.
            EXPECT_EQ(f.focusWidget(), f.Edit2);
            EXPECT_EQ(botoesDe(f), QStringLiteral("011000"));
        }
    }
}

// Nothing that other rows still name is deleted, in the three windows that guard it.
TEST_F(ClientesTest, DeletesOfRecordsStillInUseAreRefused) {
    // The classes are chosen with care: this client is the one in class 3, the next two are in
    // class 1, and class 4 stays without clients so that it can be deleted.
    const qint64 comVenda = cliente(QStringLiteral("COM VENDA"));
    const qint64 comSaida = cliente(QStringLiteral("COM SAIDA"), 1);
    const qint64 livre = cliente(QStringLiteral("LIVRE"), 1);
    // Seller 5 is named by a user, 6 by a sale and 7 by nothing, so each reason for a refusal is
    // tested apart from the other.
    db.execute(QStringLiteral("insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND) values (5, 'DO USUARIO', 'S'), "
                              "(6, 'DA VENDA', 'S'), (7, 'LIVRE', 'S')"));
    db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) values "
                              "('MARIA', 'x', 1, 'S', 5)"));
    db.execute(QStringLiteral("insert into vendas (COD_VENDAS, COD_VENDEDOR, COD_FPGTO, COD_CLIENTE) values "
                              "(1, 6, 1, :C)"),
               {{QStringLiteral("C"), comVenda}});
    db.execute(QStringLiteral("insert into outras_saidas (DATA_OUTRA, COD_TIPO, COD_CLI, COD_EMP, CANCELADA) values "
                              "('2024-03-01', 1, :C, 1, 0)"),
               {{QStringLiteral("C"), comSaida}});

    // The values are used as indexes into tabelas below, so both have to keep the same order.
    enum Janela { Classe, Cliente, Vendedor };
    const QString classeUsada = QStringLiteral("Existem clientes nesta Classificação! Exclusão não permitida.");
    const QString clienteUsado = QStringLiteral("Cliente possui movimentação! Exclusão não permitida.");
    const QString vendedorUsado = QStringLiteral("Vendedor em uso! Exclusão não permitida.");
    struct Caso {
        Janela janela;
        qint64 chave;
        QString recusa; // empty: deleted after the question
    };
    // Client 1 is refused with the same message although the sale and the outgoing goods made
    // above name other clients. The keys of the clients come from the inserts, those of classes
    // and sellers are fixed.
    const Caso casos[] = {
        {Classe, 3, classeUsada}, {Classe, 4, {}},           {Cliente, 1, clienteUsado},
        {Cliente, comVenda, clienteUsado}, {Cliente, comSaida, clienteUsado}, {Cliente, livre, {}},
        {Vendedor, 5, vendedorUsado}, {Vendedor, 6, vendedorUsado}, {Vendedor, 7, {}},
    };
    const char* tabelas[][2] = {{"classif_cliente", "COD_CLA"}, {"cliente", "COD_CLI"}, {"vendedor", "COD_VEND"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.janela).arg(c.chave).toStdString());
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TFrmCadastro> f;
        // The client window opens on the last search, so the query is set before it is shown. The
        // other two are shown first and then told which record to load.
        if (c.janela == Cliente) {
            ultimaBusca(c.chave);
            f = std::make_unique<TFrmClientes>(dm);
            f->show();
        } else {
            if (c.janela == Classe)
                f = std::make_unique<TFrmClassificaCliente>(dm);
            else
                f = std::make_unique<TFrmVendedor>(dm);
            f->show();
            f->CarregaParaAlterar(QString::number(c.chave));
        }
        // Makes sure that the right record is loaded before the delete button is pressed.
        ASSERT_EQ(f->Edit1->text(), QString::number(c.chave));
        ASSERT_TRUE(f->BtnExcluir->isEnabled());
        // The question is scripted only where one is due; in the other cases the refusal has to
        // come without asking.
        if (c.recusa.isEmpty())
            boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
        f->BtnExcluir->click();
        const bool existe = !db.select(QStringLiteral("select 1 as X from %1 where %2 = :K")
                                           .arg(QString::fromLatin1(tabelas[c.janela][0]),
                                                QString::fromLatin1(tabelas[c.janela][1])),
                                       {{QStringLiteral("K"), c.chave}})
                                 .empty();
        // The row has to survive exactly when a refusal was expected.
        EXPECT_EQ(existe, !c.recusa.isEmpty());
        if (!c.recusa.isEmpty()) {
            ASSERT_EQ(boxes.shown().size(), 1u) << "refused before the question";
            EXPECT_EQ(boxes.shown()[0].text, c.recusa);
            EXPECT_EQ(boxes.shown()[0].icon, Icon::Information);
        } else {
            EXPECT_EQ(botoesDe(*f), QStringLiteral("100001"));
        }
    }
}

TEST_F(ClientesTest, APhotoIsAJpegOfAtMost200010Bytes) {
    const qint64 ana = cliente(QStringLiteral("ANA"));
    // Encodes a small picture in memory, so the test needs no image files of its own. The check
    // inside is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    auto imagem = [](const char* formato) {
        QImage figura(60, 40, QImage::Format_RGB32);
        figura.fill(Qt::darkCyan);
        QByteArray dados;
        QBuffer b(&dados);
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(figura.save(&b, formato));
        return dados;
    };
    const QByteArray jpeg = imagem("JPG");
    const QByteArray png = imagem("PNG");
    // A JPEG with bytes after its end, which readers leave alone, to the size wanted.
    auto comTamanho = [](QByteArray dados, int tamanho) {
        dados.append(QByteArray(tamanho - dados.size(), '\0'));
        return dados;
    };
    // The name ends in .jpg in every case, also for the PNG, so that one has to be recognised by
    // its content.
    const QString arquivo = raiz.path() + QStringLiteral("/foto.jpg");
    const QString falha = QStringLiteral("Falha ao carregar o arquivo");
    struct Caso {
        QByteArray dados;
        QString mensagem; // empty: stored
    };
    // The limit is tested on both sides: 200010 bytes are stored and 200011 refused. The small
    // JPEG comes last, to show that a photo is still accepted after two refusals and replaces the
    // larger one.
    const Caso casos[] = {
        {comTamanho(jpeg, 200010), {}},
        {comTamanho(jpeg, 200011),
         QStringLiteral("Para garantir a fluidez do sistema\ré permitido apenas arquivo menores que 200kb!\ra sua imagem "
                        "possui o tamanho 200011Bytes")},
        {png, QStringLiteral("É permitido apenas arquivos JPG para imagem!")},
        {jpeg, {}},
    };
    ultimaBusca(ana);
    ScriptedMessageBoxes boxes;
    TFrmClientes f(dm);
    f.show();
    int escolhas = 0;
    // Takes the place of the file dialog and counts its calls. It refers to locals of the test, so
    // they must outlive both windows that use it.
    f.EscolheImagem = [&](QWidget*) {
        ++escolhas;
        return arquivo;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dados.size());
        boxes.clear();
        // Read before the click, so a refused file can be shown to leave the stored photo as it
        // was.
        const QByteArray antes = linha(ana)[u"FOTO"].toBlob();
        QFile saida(arquivo);
        // The same file is used for all the cases, so it is truncated; otherwise a shorter picture
        // would keep the tail of the longer one before it.
        ASSERT_TRUE(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
        saida.write(c.dados);
        // Closed before the click, so all the bytes are on disk when the window reads the file.
        saida.close();
        QTest::mouseClick(f.Image1, Qt::LeftButton);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_EQ(linha(ana)[u"FOTO"].toBlob(), c.dados) << "stored at once, byte for byte";
            EXPECT_FALSE(f.Image1->pixmap().isNull());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, c.mensagem);
            EXPECT_EQ(boxes.shown()[0].caption, falha);
            EXPECT_EQ(boxes.shown()[0].icon, Icon::Warning);
            EXPECT_EQ(linha(ana)[u"FOTO"].toBlob(), antes);
        }
    }
    // The stored photo comes back with the client; a new record has no row to write to.
    TFrmClientes g(dm);
    g.show();
    EXPECT_FALSE(g.Image1->pixmap().isNull());
    g.EscolheImagem = f.EscolheImagem;
    g.BtnNovo->click();
    escolhas = 0;
    QTest::mouseClick(g.Image1, Qt::LeftButton);
    // The file is not even asked for, as a new record has no key under which a photo could be
    // stored.
    EXPECT_EQ(escolhas, 0);
}

// The fields follow the rows the user moves to in the search; the client shown when
// it closes stays shown, read-only.
TEST_F(ClientesTest, TheSearchIsFollowedRowByRow) {
    cliente(QStringLiteral("ANA"));
    const qint64 bia = cliente(QStringLiteral("BIA"), 4);
    ScriptedMessageBoxes boxes;
    TFrmClientes f(dm);
    f.show();
    // Registered before the search is opened, and run while it is open. It can therefore look at
    // the client window behind the dialog and see its fields change with each search.
    quandoAbrir([&](QWidget* w) {
        auto* c = qobject_cast<TFrmConsClientes*>(w);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Tag, 0);
        c->EdtCons->setText(QStringLiteral("BIA"));
        QTest::keyClick(c->EdtCons, Qt::Key_Return);
        EXPECT_EQ(f.EdtNome->text(), QStringLiteral("BIA"));
        EXPECT_EQ(f.EdtNomeCla->text(), QStringLiteral("OURO"));
        c->EdtCons->setText(QStringLiteral("ANA"));
        QTest::keyClick(c->EdtCons, Qt::Key_Return);
        EXPECT_EQ(f.EdtNome->text(), QStringLiteral("ANA"));
        c->EdtCons->setText(QStringLiteral("BIA"));
        QTest::keyClick(c->EdtCons, Qt::Key_Return);
        // Closed without picking anything. The client stays BIA, the last one moved to, so the way
        // the dialog ends does not undo the following.
        c->reject();
    });
    f.BtnConsultar->click();
    EXPECT_EQ(f.Edit1->text(), QString::number(bia));
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
    EXPECT_FALSE(f.EdtNome->isEnabled());
    QTest::keyClick(f.Edit1, Qt::Key_F3);
    // Client number 1, ANA and BIA: F3 on the client shown has not saved a copy.
    EXPECT_EQ(clientes(), 3);
    EXPECT_TRUE(boxes.shown().empty());
}

// A class registered from the client window is offered by the class search at once,
// and the client saved with it is found by the client search.
TEST_F(ClientesTest, AClassRegisteredHereIsFoundAtOnce) {
    ScriptedMessageBoxes boxes;
    TFrmClientes f(dm);
    f.show();
    f.BtnNovo->click();
    digita(f.EdtNome, QStringLiteral("dora"));
    // Each callback is registered directly before the click that opens its dialog: first the
    // window that registers a class, then the class search.
    quandoAbrir([&](QWidget* w) {
        auto* c = qobject_cast<TFrmClassificaCliente*>(w);
        ASSERT_NE(c, nullptr);
        digita(c->EdtNome, QStringLiteral("diamante"));
        c->BtnGravar->click();
        c->close();
    });
    f.BtnAddCla->click();
    quandoAbrir([&](QWidget* w) {
        auto* c = qobject_cast<TFrmConsClassifica*>(w);
        ASSERT_NE(c, nullptr);
        // Here the search is called with number 1, while the client search above had 0.
        EXPECT_EQ(c->Tag, 1);
        for (int r = 0; r < c->modelo->rowCount(); ++r) {
            if (c->modelo->index(r, 1).data().toString() == QStringLiteral("DIAMANTE")) {
                const QPoint p = c->DBGrid->visualRect(c->modelo->index(r, 1)).center();
                QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
                QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
                // The double-click has made the choice, so the handler ends here and does not
                // reach the failure below.
                return;
            }
        }
        ADD_FAILURE() << "the new class is not listed";
        // Closes the dialog even when the class is missing, so the test fails with a message
        // instead of waiting in an open window.
        c->reject();
    });
    f.BtnConsCla->click();
    EXPECT_EQ(f.EdtNomeCla->text(), QStringLiteral("DIAMANTE"));
    f.BtnGravar->click();
    // The class and the client were saved by different windows, but both messages arrive in the
    // same record, in the order of the saves.
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cadastro realizado com sucesso!"),
                                          QStringLiteral("Cadastro realizado com sucesso!")}));

    // A separate search window, so the client and its class name are read from the database and
    // not taken from the window that saved them.
    TFrmConsClientes consulta(dm);
    consulta.show();
    consulta.EdtCons->setText(QStringLiteral("DORA"));
    consulta.BtnOK->click();
    ASSERT_EQ(consulta.modelo->rowCount(), 1);
    // Column 6 of the result holds the name of the class, not its code.
    EXPECT_EQ(consulta.modelo->index(0, 6).data().toString(), QStringLiteral("DIAMANTE"));
}

} // namespace
