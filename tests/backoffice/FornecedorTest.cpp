/*
 * Drives the supplier registration window through its widgets and then checks the stored rows, the
 * message boxes and the enabled buttons. The fixture shares one database connection, one data
 * module and one scripted set of message boxes between the test body and its helpers. Rows are
 * seeded through the helpers, the window is worked by clicks, typed text or direct handler calls,
 * and the outcome is read back by SQL over the fixture's own connection. Box texts pile up until
 * cleared, so a test clears them before checking the next step's complete list.
 */
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"
#include "UFornecedor.h"
#include "UFrmConsFornecedor.h"
#include "Udm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// Members are built in declaration order before SetUp runs. The window under test is a local of
// the test body, so it is destroyed before the data module it was given.
class FornecedorTest : public ::testing::Test {
protected:
    // Emptying both tables before each test lets the row counts be absolute. Codes are not assumed
    // to restart at 1; tests take them from the insert or from the window.
    void SetUp() override {
        for (const char* t : {"fornecedor", "entradas"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    }
    // Runs once, after the suite's last test, when no fixture object exists; hence static and
    // without use of the members.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Inserts past the window, so values its lists don't offer can be stored, such as "X" as
    // person type. Returns the new row's code. An omitted ibge is an invalid QVariant and is bound
    // as an empty Db::Value; the CNPJ is the same for every row.
    qint64 fornecedor(const char* nome, const char* fj, const char* estado, const QVariant& ibge = {}) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into fornecedor (FJ_FOR, RAZAO_FOR, EST_FOR, CNPJ_FOR, CODIGO_IBGE) "
                                      "values (:FJ, :N, :E, '12.345.678/0001-90', :I)"),
                       {{"FJ", fj}, {"N", nome}, {"E", estado}, {"I", ibge.isValid() ? Db::Value(ibge.toInt()) : Db::Value()}})
                .insertId);
    }
    // The row must exist: at(0) has no fallback for an empty result.
    Db::Row linha(qint64 cod) {
        return db.select(QStringLiteral("select * from fornecedor where COD_FOR = :C"), {{"C", cod}}).rows.at(0);
    }
    int quantos() { return db.select(QStringLiteral("select COD_FOR from fornecedor")).size(); }
    // One digit per button in the order of the list, 1 for enabled. "011001" therefore means
    // Gravar, Cancelar and Consultar are enabled while Novo, Alterar and Excluir are not.
    static QString botoes(const TFrmCadastro& f) {
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    ScriptedMessageBoxes boxes;
};

TEST_F(FornecedorTest, ANewSupplierIsSavedAsTypedAndStaysShown) {
    fornecedor("ZETA", "J", "SP"); // the first row of the supplier query
    TFrmFornecedor f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Fornecedor"));
    // Tag is 0 while a new supplier is being entered and 1 once Alterar has been pressed.
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    EXPECT_EQ(botoes(f), QStringLiteral("011001"));
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_EQ(f.ComboEst->count(), 27);
    EXPECT_EQ(f.ComboEst->itemText(0), QStringLiteral("AC"));
    EXPECT_EQ(f.ComboEst->itemText(26), QStringLiteral("TO"));

    // Saving with an empty name must show a single error and insert nothing, so the count stays at
    // the one seeded row. The ASSERT on the size protects the shown()[0] accesses below it.
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last(), QStringLiteral("Digite o Nome a Razão Social do Fornecedor!"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(quantos(), 1);
    boxes.clear();

    // Input is typed in lower case and as bare digits, because the checks below expect the name
    // and address in capitals, the e-mail in lower case, and punctuation in the CNPJ and CEP:
    // 01310100 becomes 01310-100.
    digita(f.EdtNome, QStringLiteral("alfa distribuidora"));
    digita(f.EdtEnd, QStringLiteral("rua a"));
    digita(f.EdtCNPJ, QStringLiteral("12345678000190"));
    digita(f.EdtCep, QStringLiteral("01310100"));
    digita(f.EdtEmail, QStringLiteral("Vendas@Alfa.com"));
    f.ComboEst->setCurrentIndex(f.ComboEst->findText(QStringLiteral("MG")));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    ASSERT_EQ(quantos(), 2);
    // The code comes from the window itself. Had the window jumped to the first row after saving,
    // this would be ZETA's code and the name check below would fail.
    const qint64 cod = f.Edit1->text().toLongLong();
    const Db::Row r = linha(cod);
    EXPECT_EQ(r[u"RAZAO_FOR"].toString(), QStringLiteral("ALFA DISTRIBUIDORA"));
    EXPECT_EQ(r[u"END_FOR"].toString(), QStringLiteral("RUA A"));
    EXPECT_EQ(r[u"FJ_FOR"].toString(), QString()) << "no person type chosen";
    EXPECT_EQ(r[u"CNPJ_FOR"].toString(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(r[u"CEP_FOR"].toString(), QStringLiteral("01310-100"));
    EXPECT_EQ(r[u"EMAIL_FOR"].toString(), QStringLiteral("vendas@alfa.com"));
    EXPECT_EQ(r[u"EST_FOR"].toString(), QStringLiteral("MG"));
    EXPECT_TRUE(r[u"CODIGO_IBGE"].isNull());
    EXPECT_EQ(r[u"TEL_FOR"].toString(), QString());
    // After saving, Novo, Alterar, Excluir and Consultar are enabled, and the fields are locked
    // until Alterar is pressed.
    EXPECT_EQ(botoes(f), QStringLiteral("100111"));
    EXPECT_FALSE(f.EdtNome->isEnabled());
    // The query is made current again, and the window goes on with the saved one.
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("ALFA DISTRIBUIDORA"));
    EXPECT_TRUE(dm.Q_Consulta_Fornecedor.isActive());
    EXPECT_EQ(dm.Q_Consulta_Fornecedor.recordCount(), 2);

    // Changed: the same row.
    boxes.clear();
    f.BtnAlterar->click();
    EXPECT_EQ(f.Tag, 1);
    f.ComboFJ->setCurrentIndex(1);
    f.EdtTel->setText(QStringLiteral("1133334444"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(linha(cod)[u"FJ_FOR"].toString(), QStringLiteral("J"));
    EXPECT_EQ(linha(cod)[u"TEL_FOR"].toString(), QStringLiteral("1133334444"));
    // An unchanged code together with an unchanged count of 2 shows that the second save updated
    // the row instead of inserting another.
    EXPECT_EQ(f.Edit1->text(), QString::number(cod));
    EXPECT_EQ(quantos(), 2);
}

TEST_F(FornecedorTest, ValuesOutsideTheListsShowNoChoiceAndAreKept) {
    // "X" is no person type of the list, and "sp" differs from the state entry only in case, so
    // both combos are expected at index -1.
    const qint64 cod = fornecedor("BETA", "X", "sp", 3550308);
    TFrmFornecedor f(dm);
    f.show();
    f.edtCod->setText(QString::number(cod));
    f.btFiltroClick();
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("BETA"));
    EXPECT_EQ(f.ComboFJ->currentIndex(), -1);
    EXPECT_EQ(f.ComboEst->currentIndex(), -1);
    EXPECT_EQ(f.EdtCNPJ->text(), QStringLiteral("12.345.678/0001-90"));
    // Calls the handler directly; click() on a disabled button would do nothing, whereas this runs
    // whatever the button's state.
    f.BtnAlterarClick();
    f.EdtCid->setText(QStringLiteral("SANTOS"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    const Db::Row r = linha(cod);
    EXPECT_EQ(r[u"CID_FOR"].toString(), QStringLiteral("SANTOS"));
    // Only the city was edited. Combos without a choice must not overwrite the stored values with
    // blanks, so "X" and "sp" have to survive the save.
    EXPECT_EQ(r[u"FJ_FOR"].toString(), QStringLiteral("X"));
    EXPECT_EQ(r[u"EST_FOR"].toString(), QStringLiteral("sp"));
    EXPECT_EQ(r[u"CODIGO_IBGE"].toInt(), 3550308) << "the window never sets it";
    EXPECT_EQ(r[u"CNPJ_FOR"].toString(), QStringLiteral("12.345.678/0001-90"));

    // A supplier of the lists after it: its own values.
    const qint64 outro = fornecedor("GAMA", "F", "RJ");
    f.edtCod->setText(QString::number(outro));
    f.btFiltroClick();
    EXPECT_EQ(f.ComboFJ->currentText(), QStringLiteral("Física"));
    EXPECT_EQ(f.ComboEst->currentText(), QStringLiteral("RJ"));
}

TEST_F(FornecedorTest, TheSearchIsFollowedAndThePickIsReadyToChange) {
    fornecedor("ALFA", "J", "SP");
    const qint64 beta = fornecedor("BETA", "F", "MG");
    TFrmFornecedor f(dm);
    f.show();
    // Registered before the click because the dialog is dealt with while the click is running; the
    // checks after it already rely on the pick. A failing ASSERT in here leaves only the lambda,
    // not the test.
    quandoAbrir([&](QWidget* janela) {
        auto* dlg = qobject_cast<TFrmConsFornecedor*>(janela);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Tag, TFrmConsFornecedor::Fornecedores);
        ASSERT_EQ(dlg->modelo->rowCount(), 2);
        // Row 1 is BETA, the second of the two seeded suppliers. Moving the current row alone must
        // already update the window, before the double click confirms the pick.
        dlg->DBGrid->setCurrentIndex(dlg->modelo->index(1, 0));
        EXPECT_EQ(f.EdtNome->text(), QStringLiteral("BETA")) << "the window follows the current row";
        dlg->DBGridDblClick();
    });
    f.BtnConsultar->click();
    EXPECT_EQ(f.Edit1->text(), QString::number(beta));
    EXPECT_EQ(f.ComboEst->currentText(), QStringLiteral("MG"));
    // A picked supplier is shown locked: Alterar is available, but the name field opens only after
    // it is pressed.
    EXPECT_TRUE(f.BtnAlterar->isEnabled());
    EXPECT_FALSE(f.EdtNome->isEnabled());
    f.BtnAlterar->click();
    EXPECT_TRUE(f.EdtNome->isEnabled());
    EXPECT_EQ(f.Tag, 1);
}

TEST_F(FornecedorTest, ASupplierWithGoodsInDocumentsIsNotDeleted) {
    const qint64 alfa = fornecedor("ALFA", "J", "SP");
    const qint64 beta = fornecedor("BETA", "J", "SP");
    // The entry refers to ALFA only, leaving BETA free to be deleted in the second half.
    db.execute(QStringLiteral("insert into entradas (DATA_OUTRA, COD_FOR, COD_EMP, CANCELADA) values ('2024-05-10', :F, 1, 0)"),
               {{"F", alfa}});
    TFrmFornecedor f(dm);
    f.show();
    f.edtCod->setText(QString::number(alfa));
    f.btFiltroClick();
    f.BtnAlterarClick();
    f.BtnExcluir->click();
    // Comparing the whole list also proves that no confirmation question came before the refusal.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Existem entradas no estoque deste fornecedor! Exclusão não permitida.")});
    EXPECT_EQ(quantos(), 2);

    boxes.clear();
    f.edtCod->setText(QString::number(beta));
    f.btFiltroClick();
    // The answer has to be scripted before the click, since the question is asked during it.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    f.BtnExcluir->click();
    EXPECT_EQ(quantos(), 1);
    EXPECT_TRUE(f.EdtNome->text().isEmpty());
    // With the deleted supplier cleared from the window, only Novo and Consultar remain enabled;
    // there is nothing loaded to change or delete.
    EXPECT_EQ(botoes(f), QStringLiteral("100001"));
}

} // namespace
