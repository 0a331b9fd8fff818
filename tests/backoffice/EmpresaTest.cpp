/*
 * Drives the company window as a user would, by clicks and keystrokes, and checks the result in
 * the empresa table, in the message boxes and in the logo files. The fixture puts one known row
 * into the table before each test, and the window gets the shared data module. The tests then
 * follow the window's states: locked after opening or saving, open for input after including or
 * altering, and still open after a refused save. The logo is the exception, as choosing one
 * changes its files at once, without a save.
 */
#include "BackofficeTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UEmpresa.h"
#include "Udm.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

class EmpresaTest : public ::testing::Test {
protected:
    // Leaves exactly one row, with key 5, which later checks use to tell an updated row from a new
    // one. It can be called again within a test to restore that state.
    void SetUp() override {
        db.execute(QStringLiteral("delete from empresa"));
        db.execute(QStringLiteral(
            "insert into empresa (COD_EMP, RAZAO_EMP, FANTASIA_EMP, EST_EMP, CEP_EMP, CNPJ_EMP, TEL_EMP, MENSAGEM) "
            "values (5, 'LOJA ANTIGA LTDA', 'LOJA ANTIGA', 'SP', '01234-567', '12345678000199', '1133334444', "
            "'VOLTE SEMPRE')"));
    }
    // The tests change and delete rows for real, so the database is rebuilt once at the end for
    // the suites that follow.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Queries the table anew at each call, so a result taken before a click does not show what the
    // click changed.
    Db::ResultSet linhas() { return db.select(QStringLiteral("select * from empresa order by COD_EMP")); }

    // BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir as 1 and 0.
    static QString botoes(const TFrmEmpresa& f) {
        // For example, 00011 means that just BtnAlterar and BtnExcluir can be clicked, the state
        // after opening on a row, and 01100 that a record is being entered.
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }

    // For fields with fixed places, such as the CEP: the cursor must stand at 0 for the first
    // digit to fill the first place, so that typing 0123 gives "0123 -   ".
    static void digitaNoInicio(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    }


    // Creates the folder first, because opening a file for writing does not create one. A failed
    // ASSERT here leaves this helper but not the test that called it.
    static void grava(const QString& caminho, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first, so the test root exists before the connection and the data module are built
    // and is destroyed after them.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(EmpresaTest, OpensOnTheRowWithTheInputsLocked) {
    ScriptedMessageBoxes boxes;
    TFrmEmpresa f(dm);
    // The window must be shown before the visibility checks; in a hidden window they would hold
    // for all buttons.
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Empresa"));
    EXPECT_FALSE(f.BtnConsultar->isVisible());
    EXPECT_FALSE(f.BtnSair->isVisible());
    EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("Dados"));
    EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("Imagem"));
    EXPECT_EQ(botoes(f), QStringLiteral("00011"));
    EXPECT_FALSE(f.EdtNome->isEnabled());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("5"));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("LOJA ANTIGA LTDA"));
    EXPECT_EQ(f.ComboEst->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(f.ComboEst->count(), 27);
    EXPECT_EQ(f.EdtCep->text(), QStringLiteral("01234-567"));
    EXPECT_EQ(f.EdtCNPJ->text(), QStringLiteral("12.345.678/0001-99")) << "shown punctuated";
    EXPECT_EQ(f.edtMsg->text(), QStringLiteral("VOLTE SEMPRE"));
    EXPECT_EQ(f.EdtTel->maxLength(), 13) << "what the column holds";
    EXPECT_EQ(f.EdtFax->maxLength(), 13);

    // A state code the list lacks chooses none.
    db.execute(QStringLiteral("update empresa set EST_EMP = 'XX'"));
    // The row is read when a window opens, so a second one is needed to see the changed state
    // code.
    TFrmEmpresa g(dm);
    g.show();
    EXPECT_EQ(g.ComboEst->currentIndex(), -1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(EmpresaTest, AnEmptyTableOpensForANewRecordAndTheSaveInsertsTheOneRow) {
    // Removes the row from SetUp, so the window finds nothing to show and starts directly in the
    // state for a new record.
    db.execute(QStringLiteral("delete from empresa"));
    ScriptedMessageBoxes boxes;
    TFrmEmpresa f(dm);
    f.show();
    EXPECT_EQ(f.Tag, 0);
    // With no row in the table the window shows 1 as the key. After the save the test compares
    // with the stored key instead, because the database assigns it.
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("1"));
    EXPECT_EQ(f.ComboEst->currentText(), QStringLiteral("AC"));
    EXPECT_EQ(botoes(f), QStringLiteral("01100"));
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    // Without a name the save stops with a message before it reaches the table.
    f.BtnGravar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Digite o Nome a Razão Social da Empresa"));
    EXPECT_TRUE(linhas().empty());
    digita(f.EdtNome, QStringLiteral("nova loja"));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("NOVA LOJA")) << "capitals as typed";
    f.BtnGravar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Cadastro realizado com sucesso!"));
    const Db::ResultSet r = linhas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0][u"RAZAO_EMP"].toString(), QStringLiteral("NOVA LOJA"));
    EXPECT_EQ(f.Edit1->text(), r.rows[0][u"COD_EMP"].toString()) << "the saved row with its key";
    EXPECT_FALSE(f.EdtNome->isEnabled());
}

// What each field stores, typed as the user types it.
TEST_F(EmpresaTest, StoredFormsOfTheFields) {
    // Typed texts and the stored forms they must lead to. A default Db::Value stands for NULL,
    // which the loop checks for the address.
    struct Caso {
        const char* nome;
        const char* cnpj; // typed digits
        const char* cep;
        const char* insc;
        const char* endereco;
        QString cnpjGravado;
        QString cepGravado;
        Db::Value inscGravada;
        Db::Value enderecoGravado;
    };
    // The CNPJ is stored as the typed digits without punctuation, even when incomplete. The CEP
    // keeps its places: an empty one is stored as five blanks, a hyphen and three blanks.
    const Caso casos[] = {
        {"everything typed", "12345678000199", "01234567", "ISENTO", "RUA A", QStringLiteral("12345678000199"),
         QStringLiteral("01234-567"), QStringLiteral("ISENTO"), QStringLiteral("RUA A")},
        {"cnpj partly typed", "1234", "", "", "", QStringLiteral("1234"), QStringLiteral("     -   "), QString(),
         Db::Value()},
        {"cep partly typed", "", "0123", "", "", QString(), QStringLiteral("0123 -   "), QString(), Db::Value()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called by hand because the test framework runs it once per test, not once per row, and
        // the save of the row before replaced the record with key 5.
        SetUp();
        ScriptedMessageBoxes boxes;
        TFrmEmpresa f(dm);
        f.show();
        f.BtnExcluir->click(); // "E" removes nothing and enables "Incluir"
        f.BtnNovo->click();
        digita(f.EdtNome, QStringLiteral("LOJA"));
        digitaNoInicio(f.EdtCNPJ, QString::fromLatin1(c.cnpj));
        digitaNoInicio(f.EdtCep, QString::fromLatin1(c.cep));
        digita(f.EdtInsc, QString::fromLatin1(c.insc));
        digita(f.EdtEnd, QString::fromLatin1(c.endereco));
        f.ComboEst->setCurrentIndex(f.ComboEst->findText(QStringLiteral("MG")));
        f.BtnGravar->click();
        EXPECT_EQ(boxes.last(), QStringLiteral("Cadastro realizado com sucesso!"));
        const Db::ResultSet r = linhas();
        // The table still has one row after including another record, so the new one has taken the
        // place of the old.
        ASSERT_EQ(r.size(), 1);
        const Db::Row& l = r.rows[0];
        EXPECT_GT(l[u"COD_EMP"].toInt(), 5) << "a new key from the database";
        EXPECT_EQ(l[u"CNPJ_EMP"].toString(), c.cnpjGravado);
        EXPECT_EQ(l[u"CEP_EMP"].toString(), c.cepGravado);
        EXPECT_EQ(l[u"EST_EMP"].toString(), QStringLiteral("MG"));
        // Two empty inputs are stored differently: this column gets empty text, while an address
        // left blank becomes NULL.
        EXPECT_FALSE(l[u"INSC_EMP"].isNull()) << "empty text, not NULL";
        EXPECT_EQ(l[u"INSC_EMP"].toString(), c.inscGravada.toString());
        EXPECT_EQ(l[u"END_EMP"].isNull(), c.enderecoGravado.isNull());
        EXPECT_EQ(l[u"END_EMP"].toString(), c.enderecoGravado.toString());
        EXPECT_TRUE(l[u"FANTASIA_EMP"].isNull());
        EXPECT_EQ(l[u"CAMINHO_FOTO_EMP"].toString(), QString());
        EXPECT_TRUE(l[u"CAMINHO_VALIDADOR_SINTEGRA"].isNull());
    }
}

TEST_F(EmpresaTest, EditingUpdatesTheRowInPlace) {
    ScriptedMessageBoxes boxes;
    TFrmEmpresa f(dm);
    f.show();
    f.BtnAlterar->click();
    EXPECT_EQ(f.Tag, 1);
    EXPECT_TRUE(f.EdtNome->isEnabled());
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    f.EdtFant->clear();
    digita(f.EdtFant, QStringLiteral("loja nova"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Alteração no cadastro realizado com sucesso!"));
    const Db::ResultSet r = linhas();
    ASSERT_EQ(r.size(), 1);
    // The unchanged key shows that the row was updated and not replaced, as happens when a new
    // record is saved.
    EXPECT_EQ(r.rows[0][u"COD_EMP"].toInt(), 5);
    EXPECT_EQ(r.rows[0][u"FANTASIA_EMP"].toString(), QStringLiteral("LOJA NOVA"));
    EXPECT_EQ(r.rows[0][u"CNPJ_EMP"].toString(), QStringLiteral("12345678000199")) << "kept as it was";
    EXPECT_EQ(r.rows[0][u"CEP_EMP"].toString(), QStringLiteral("01234-567"));
}

// A state code the list lacks is kept by a save that did not choose another one.
TEST_F(EmpresaTest, AStateTheListLacksIsKeptByAPlainSave) {
    db.execute(QStringLiteral("update empresa set EST_EMP = 'XX'"));
    ScriptedMessageBoxes boxes;
    TFrmEmpresa f(dm);
    f.show();
    f.BtnAlterar->click();
    // A precondition for what follows: the save must cope with a list in which nothing is chosen
    // and leave the stored code alone.
    ASSERT_EQ(f.ComboEst->currentIndex(), -1);
    f.EdtFant->clear();
    digita(f.EdtFant, QStringLiteral("loja nova"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("Alteração no cadastro realizado com sucesso!"));
    EXPECT_EQ(linhas().rows.at(0)[u"EST_EMP"].toString(), QStringLiteral("XX"));
    EXPECT_EQ(linhas().rows.at(0)[u"FANTASIA_EMP"].toString(), QStringLiteral("LOJA NOVA"));

    // The save has locked the inputs again, so altering must be chosen once more before the state
    // can be changed.
    f.BtnAlterar->click();
    f.ComboEst->setCurrentIndex(f.ComboEst->findText(QStringLiteral("MG")));
    f.BtnGravar->click();
    EXPECT_EQ(linhas().rows.at(0)[u"EST_EMP"].toString(), QStringLiteral("MG"));
}

TEST_F(EmpresaTest, ANewRecordLeftUnsavedOrRefusedKeepsTheOldRow) {
    ScriptedMessageBoxes boxes;
    {
        TFrmEmpresa f(dm);
        f.show();
        f.BtnAlterar->click();
        f.BtnCancelar->click(); // "C" keeps the row on view and enables "Incluir"
        EXPECT_EQ(f.EdtNome->text(), QStringLiteral("LOJA ANTIGA LTDA"));
        // After cancelling, just BtnNovo and BtnAlterar are enabled; right after opening, BtnNovo
        // is not.
        EXPECT_EQ(botoes(f), QStringLiteral("10010"));
        f.BtnNovo->click();
        EXPECT_TRUE(f.EdtNome->text().isEmpty());
        digita(f.EdtNome, QStringLiteral("OUTRA"));
        // Closing without a save must leave the table as it was, although the new record had
        // already cleared the inputs.
        f.close();
    }
    ASSERT_EQ(linhas().size(), 1);
    EXPECT_EQ(linhas().rows[0][u"RAZAO_EMP"].toString(), QStringLiteral("LOJA ANTIGA LTDA"));

    // The server refuses the new row (a name longer than its column, forced past the
    // field): the old row stays, the window keeps what was typed.
    TFrmEmpresa f(dm);
    f.show();
    f.BtnExcluir->click();
    EXPECT_EQ(linhas().size(), 1) << "the delete button removes nothing";
    f.BtnNovo->click();
    // The field's own limit would cut the text before it reached the server, so it is raised to
    // let all 70 characters through.
    f.EdtNome->setMaxLength(100);
    digita(f.EdtNome, QString(70, u'X'));
    f.BtnGravar->click();
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Erro ao Gravar a Empresa\n\n"))) << boxes.last().toStdString();
    const Db::ResultSet r = linhas();
    // Saving a new record replaces the old row, so a refused insert must not leave the old one
    // removed: both changes have to stand or fall together.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.rows[0][u"COD_EMP"].toInt(), 5);
    EXPECT_EQ(r.rows[0][u"RAZAO_EMP"].toString(), QStringLiteral("LOJA ANTIGA LTDA"));
    EXPECT_TRUE(f.EdtNome->isEnabled());
    EXPECT_EQ(f.EdtNome->text(), QString(70, u'X'));
    EXPECT_EQ(botoes(f), QStringLiteral("01100"));
}

TEST_F(EmpresaTest, TheLogoReplacesBothFilesAtOnceAndOnlyAJpegDoes) {
    const QByteArray antigo = jpeg(Qt::red);
    grava(Paths::logoFile(), antigo);
    grava(Paths::logoCopyFile(), antigo);
    const QString pasta = raiz.path() + QStringLiteral("/escolhidas");
    const QString bom = pasta + QStringLiteral("/novo logo.jpg");
    const QString ruim = pasta + QStringLiteral("/falso.jpg");
    const QByteArray novo = jpeg(Qt::blue);
    grava(bom, novo);
    // The name ends in .jpg but the content is plain text, so the choice has to be judged by the
    // bytes and not by the extension.
    grava(ruim, "isto nao e uma imagem");

    ScriptedMessageBoxes boxes;
    TFrmEmpresa f(dm);
    f.show();
    EXPECT_FALSE(f.ImgLogo->pixmap().isNull()) << "the logo shown at opening";
    QString escolhido = ruim;
    // Takes the place of the file dialog. The variable is captured by reference, so assigning to
    // it changes what the next click chooses.
    f.EscolheImagem = [&escolhido](QWidget*) { return escolhido; };
    // BtnAlterar has not been clicked; choosing a logo works while the other inputs are locked.
    f.BtnFoto->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Error);
    EXPECT_EQ(le(Paths::logoFile()), antigo) << "a file that is no JPEG changes nothing";
    EXPECT_EQ(le(Paths::logoCopyFile()), antigo);

    escolhido = bom;
    f.BtnFoto->click();
    // The count is still 1, from the rejected file: a successful change shows no message.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(le(Paths::logoFile()), novo) << "in force before any save";
    EXPECT_EQ(le(Paths::logoCopyFile()), novo);
    // JPEG does not keep colours exactly, so the test asks for a strong blue instead of exactly
    // 255.
    EXPECT_GT(f.ImgLogo->pixmap().toImage().pixelColor(5, 5).blue(), 200) << "the new logo shown";

    // Clears the picture in the window; the logo file on disk is not touched.
    f.BtnLimpa->click();
    EXPECT_TRUE(f.ImgLogo->pixmap().isNull());
    EXPECT_EQ(le(Paths::logoFile()), novo) << "the file stays";

    escolhido.clear(); // cancelled
    f.BtnFoto->click();
    EXPECT_EQ(le(Paths::logoFile()), novo);
}

} // namespace
