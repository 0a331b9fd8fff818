// What every window of the registration frame does the same way, as one table over
// the windows that register a code and a name: brands, units of measure, sections.
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmCadastro.h"
#include "UFrmMarcas.h"
#include "UFrmSecaoGrupo.h"
#include "UFrmUnidadesMedidas.h"
#include "Udm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// One row of the table holds a factory for the window and the texts, sizes and column names in
// which the windows differ. The tests loop over these rows, so a further window needs a row here
// and seed rows in SetUp, but no new test body.
struct Janela {
    const char* nome;
    // Makes a new window on every call, so a round of a loop does not inherit inputs or button
    // states from the round before.
    std::function<std::unique_ptr<TFrmCadastro>(TDmDados&)> cria;
    const char* titulo;
    const char* tabela;
    const char* chave;
    const char* coluna; // the name's column
    int tamanhoNome;
    const char* nomeVazio; // the message of a blank name
    // A list, because a product can name the same kind of record in two places: a unit stands in
    // COD_UNI_ENT and in COD_UNI_SAI, and the deletion test tries them one at a time.
    QStringList colunasEmProduto;
    const char* emUso;       // the message of a record that products use
    const char* focoAlterar; // the input the edit action puts the focus in
};

// The tests compare these texts with what the windows show, character by character, so a change of
// wording in a window has to be made here too.
const Janela kJanelas[] = {
    {"marcas", [](TDmDados& dm) { return std::make_unique<TfrmMarcas>(dm); }, "Cadstro de Marcas", "marcas", "CODIGO",
     "DESCRICAO", 50, "Digite o Nome da Marca a ser cadastrada!", {"COD_MARC"},
     "Existem produtos cadastrados com esta Marca! Exclusão não permitida.", "EdtNome"},
    {"unidades", [](TDmDados& dm) { return std::make_unique<TFrmUnidadesMedidas>(dm); },
     "Estoque Orvia - Cadstro de Unidades de Medidas", "unidade_medida", "CODIGO", "DESCRICAO", 10,
     "Digite o Nome da Unidade de Medida a ser cadastrada!", {"COD_UNI_ENT", "COD_UNI_SAI"},
     "Existem produtos cadastrados com esta Unidade de Medida! Exclusão não permitida.", "EdtNome"},
    {"secoes", [](TDmDados& dm) { return std::make_unique<TFrmSecaoGrupo>(dm); }, "Cadastro de Seção e Grupos", "secao",
     "COD_SEC", "NOME_SEC", 50, "Digite o Nome da Seçao a ser cadastrada!", {"COD_SEC"},
     "Existem produtos cadastrados com esta Seção! Exclusão não permitida.", "EdtNomeGrupo"},
};

class CadastroTest : public ::testing::Test {
protected:
    // Products go first, so none is left naming a brand, unit or section that is already gone. The
    // three tables then get the same names under the same keys, which lets one test body rely on
    // NESTLE being 2 and NATURA being 3 whatever the window.
    void SetUp() override {
        for (const char* t : {"produto", "marcas", "unidade_medida", "secao", "secao_grupo", "secao_grupo_subgrupo"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE'), "
                                  "(3, 'NATURA')"));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'GERAL'), (2, 'NESTLE'), "
                                  "(3, 'NATURA')"));
        db.execute(QStringLiteral("insert into secao (COD_SEC, NOME_SEC) values (1, 'GERAL'), (2, 'NESTLE'), "
                                  "(3, 'NATURA')"));
    }
    // Runs once after the last test of the suite, not between tests; between tests it is SetUp
    // that puts the rows back.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // "code=name" of every row of the window's table, by code.
    QStringList linhas(const Janela& j) {
        QStringList m;
        // Table and column names cannot be bound as parameters, so they are put into the text. The
        // aliases C and N let one loop read all the tables: for secao this selects COD_SEC as C
        // and NOME_SEC as N. The order by key puts a newly inserted row last, which the save test
        // relies on.
        const QString sql = QStringLiteral("select %1 as C, %2 as N from %3 order by %1")
                                .arg(QString::fromLatin1(j.chave), QString::fromLatin1(j.coluna),
                                     QString::fromLatin1(j.tabela));
        for (const Db::Row& r : db.select(sql).rows)
            m << r[u"C"].toString() + u'=' + r[u"N"].toString();
        return m;
    }
    // BtnNovo, BtnGravar, BtnCancelar, BtnAlterar, BtnExcluir and BtnConsultar on (1) or off (0).
    static QString botoes(const TFrmCadastro& f) {
        QString s;
        // The order of this list fixes what each digit means. For example, 011001 is a window
        // where saving, cancelling and searching are possible, while new, edit and delete are off.
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    // The search with caller number 0, as the user does it: the row that holds the name
    // (after a search with an empty text when the dialog lists nothing at first),
    // clicked, then double-clicked.
    void escolhe(TFrmCadastro& f, const QString& nome) {
        // The handler has to be in place before the click at the end, because that click is what
        // opens the dialog. It takes the name by copy, so it does not depend on the caller's
        // string.
        quandoAbrir([=](QWidget* w) {
            auto* c = qobject_cast<TFrmConsulta*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Tag, 0);
            // Looks the name up in the model's column 1 and gives -1 when it is absent. It is a
            // lambda because the lookup is repeated after the list has been refilled.
            auto linha = [c, &nome] {
                for (int r = 0; r < c->modelo->rowCount(); ++r)
                    if (c->modelo->index(r, 1).data().toString() == nome)
                        return r;
                return -1;
            };
            if (linha() < 0) {
                c->EdtCons->clear();
                c->BtnOK->click();
            }
            const int r = linha();
            // Inside the handler a failed ASSERT leaves only the handler, not the test, so the
            // checks that follow in the test still run.
            ASSERT_GE(r, 0) << "not listed: " << nome.toStdString();
            // visualRect answers in coordinates of the viewport, so the clicks go to the viewport
            // and not to the table widget itself.
            const QPoint p = c->DBGrid->visualRect(c->modelo->index(r, 1)).center();
            QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        });
        f.BtnConsultar->click();
    }
    // Puts in one product that names the given code in one column and record 1 in the other three.
    // With COD_UNI_SAI and 2 the values are 1, 1, 1, 2, so a refusal to delete record 2 can come
    // from that column alone.
    void produtoCom(const QString& coluna, int codigo) {
        QString colunas[] = {QStringLiteral("COD_MARC"), QStringLiteral("COD_SEC"), QStringLiteral("COD_UNI_ENT"),
                             QStringLiteral("COD_UNI_SAI")};
        // Filled in the order of colunas, and read below by position: 0 brand, 1 section, 2 and 3
        // the two units. Reordering the array means reordering the bindings.
        QStringList valores;
        for (const QString& c : colunas)
            valores << (c == coluna ? QString::number(codigo) : QStringLiteral("1"));
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_UNI_ENT, COD_UNI_SAI, COD_GRUP, COD_SGRUP, CONTROLA_ESTOQUE_PRO, "
                                  "ATIVO_PRO) values ('1', 'P', 'A', 'A', :M, :S, :E, :U, 0, 0, 'S', 'S')"),
                   {{"M", valores[0].toInt()}, {"S", valores[1].toInt()}, {"E", valores[2].toInt()},
                    {"U", valores[3].toInt()}});
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(CadastroTest, EachWindowOpensOnANewRecordWithItsNameInCapitals) {
    for (const Janela& j : kJanelas) {
        // The assertions are shared by all the windows, so a failure needs the trace to tell which
        // one it came from.
        SCOPED_TRACE(j.nome);
        // Declared before the window and therefore destroyed after it, so the message boxes stay
        // scripted for the window's whole life. A new one per round also starts the count of
        // messages at zero.
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TFrmCadastro> f = j.cria(dm);
        f->Tag = 1; // whatever the opener sets, the window starts with a new record
        f->show();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(j.titulo));
        EXPECT_EQ(f->Tag, 0);
        EXPECT_EQ(botoes(*f), QStringLiteral("011001"));
        EXPECT_EQ(f->focusWidget(), f->EdtNome);
        EXPECT_TRUE(f->Edit1->isReadOnly());
        EXPECT_EQ(f->Edit1->maxLength(), 7);
        EXPECT_EQ(f->EdtNome->maxLength(), j.tamanhoNome);
        // The text has 66 characters, more than either limit. A size of 10 leaves LITRO LONG, and
        // a size of 50 ends in TANTOS CA.
        digita(f->EdtNome, QStringLiteral("litro longo demais para dez, cinquenta e tantos caracteres ou mais"));
        EXPECT_EQ(f->EdtNome->text(),
                  QStringLiteral("LITRO LONGO DEMAIS PARA DEZ, CINQUENTA E TANTOS CARACTERES OU MAIS").left(j.tamanhoNome))
            << "capitals, at most the column's size";
        EXPECT_TRUE(boxes.shown().empty());
    }
}

TEST_F(CadastroTest, ANameOfBlanksIsRefused) {
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.nome);
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TFrmCadastro> f = j.cria(dm);
        f->show();
        digita(f->EdtNome, QStringLiteral("   "));
        f->BtnGravar->click();
        // An ASSERT and not an EXPECT, since the next lines index the first message and must not
        // run on an empty list.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(j.nomeVazio));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
        EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
        EXPECT_EQ(f->focusWidget(), f->EdtNome);
        EXPECT_EQ(linhas(j).size(), 3) << "nothing written";
        EXPECT_EQ(botoes(*f), QStringLiteral("011001")) << "the state stays";
    }
}

// Every product column that refers to the record counts as a use.
TEST_F(CadastroTest, ARecordThatProductsUseIsNotDeleted) {
    for (const Janela& j : kJanelas)
        for (const QString& coluna : j.colunasEmProduto) {
            SCOPED_TRACE(std::string(j.nome) + ' ' + coluna.toStdString());
            // Clears the product of the round before. Otherwise the row made for COD_UNI_ENT would
            // still name unit 2 while COD_UNI_SAI is tested, and the refusal would prove nothing
            // about the second column.
            db.execute(QStringLiteral("delete from produto"));
            produtoCom(coluna, 2);
            ScriptedMessageBoxes boxes; // no question is asked
            std::unique_ptr<TFrmCadastro> f = j.cria(dm);
            f->show();
            // NESTLE is key 2, the code the product above was given.
            escolhe(*f, QStringLiteral("NESTLE"));
            f->BtnExcluir->click();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(j.emUso));
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
            EXPECT_EQ(linhas(j).size(), 3);
            EXPECT_EQ(f->EdtNome->text(), QStringLiteral("NESTLE"));
            EXPECT_EQ(botoes(*f), QStringLiteral("011011"));
        }
}

// New, save, edit, save, search, delete: the messages, the rows and the buttons at
// each step.
TEST_F(CadastroTest, SavedChangedSearchedAndDeleted) {
    // Each step starts from the state the one before left, so the order matters: the record saved
    // as new is the one renamed, and the picked record is saved and then deleted in the same
    // window.
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.nome);
        ScriptedMessageBoxes boxes;
        std::unique_ptr<TFrmCadastro> f = j.cria(dm);
        f->show();

        digita(f->EdtNome, QStringLiteral("lt"));
        f->BtnGravar->click();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Cadastro realizado com sucesso!"));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
        EXPECT_EQ(boxes.shown()[0].icon, Icon::Information);
        // The key is read from the window and not assumed, because the database hands it out and
        // it need not be 4.
        const QString novo = f->Edit1->text();
        EXPECT_EQ(linhas(j).size(), 4);
        EXPECT_EQ(linhas(j).last(), novo + QStringLiteral("=LT")) << "the key the database gave";
        EXPECT_EQ(botoes(*f), QStringLiteral("100111")) << "state G";
        EXPECT_FALSE(f->EdtNome->isEnabled());
        EXPECT_EQ(f->EdtNome->text(), QStringLiteral("LT")) << "the inputs stay filled";
        EXPECT_EQ(f->Tag, 0) << "the mode stays";

        f->BtnAlterar->click();
        // Tag tells the save what to do: 0 inserts, 1 changes the record shown. Had it stayed 0
        // here, the next save would add a fifth row instead of renaming the fourth.
        EXPECT_EQ(f->Tag, 1);
        EXPECT_EQ(botoes(*f), QStringLiteral("011011")) << "state A, the search enabled again";
        EXPECT_TRUE(f->EdtNome->isEnabled());
        ASSERT_NE(f->focusWidget(), nullptr);
        EXPECT_EQ(f->focusWidget()->objectName(), QString::fromLatin1(j.focoAlterar));
        // Selected so that the typing replaces LT instead of being added to it.
        f->EdtNome->selectAll();
        digita(f->EdtNome, QStringLiteral("litro"));
        // Forgets the messages so far, so that the list compared below holds just those of this
        // save.
        boxes.clear();
        f->BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        EXPECT_EQ(linhas(j).last(), novo + QStringLiteral("=LITRO")) << "the same row, renamed";
        EXPECT_EQ(linhas(j).size(), 4);
        EXPECT_EQ(f->Edit1->text(), novo);
        EXPECT_EQ(botoes(*f), QStringLiteral("100111"));

        // The pick stands in state A with mode 1.
        boxes.clear();
        escolhe(*f, QStringLiteral("NATURA"));
        EXPECT_EQ(f->Edit1->text(), QStringLiteral("3"));
        EXPECT_EQ(f->EdtNome->text(), QStringLiteral("NATURA"));
        EXPECT_EQ(f->edtCod->text(), QStringLiteral("3"));
        EXPECT_EQ(f->Tag, 1);
        EXPECT_EQ(botoes(*f), QStringLiteral("011011"));
        EXPECT_TRUE(f->EdtNome->isEnabled());
        EXPECT_TRUE(boxes.shown().empty());

        // Saved unchanged: still a change of the record, and the state G.
        f->BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        EXPECT_EQ(botoes(*f), QStringLiteral("100111"));
        EXPECT_EQ(linhas(j).size(), 4);

        // Delete answered No: nothing changes, nothing more is said.
        boxes.clear();
        boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
        f->BtnExcluir->click();
        EXPECT_EQ(linhas(j).size(), 4);
        EXPECT_EQ(f->EdtNome->text(), QStringLiteral("NATURA"));
        EXPECT_EQ(botoes(*f), QStringLiteral("100111"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Exclusão"));
        EXPECT_EQ(boxes.shown()[0].defaultAnswer, Answer::No);

        // The messages are not cleared before this second question, so the count of 2 further down
        // is the question answered No plus this one.
        boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
        f->BtnExcluir->click();
        EXPECT_FALSE(linhas(j).contains(QStringLiteral("3=NATURA")));
        // Four rows less NATURA: GERAL, NESTLE and the row renamed to LITRO.
        EXPECT_EQ(linhas(j).size(), 3);
        EXPECT_EQ(botoes(*f), QStringLiteral("100001")) << "state E";
        EXPECT_TRUE(f->Edit1->text().isEmpty());
        EXPECT_TRUE(f->EdtNome->text().isEmpty());
        EXPECT_FALSE(f->EdtNome->isEnabled());
        EXPECT_EQ(boxes.shown().size(), 2u) << "no message after the delete";

        // What this test changed, back for the next window.
        db.execute(QStringLiteral("delete from %1 where %2 > 3")
                       .arg(QString::fromLatin1(j.tabela), QString::fromLatin1(j.chave)));
        // SetUp runs once per test and not once per window, so the loop restores the table itself:
        // the delete above takes the row keyed by the database, and NATURA returns under its old
        // key 3.
        db.execute(QStringLiteral("insert into %1 (%2, %3) values (3, 'NATURA')")
                       .arg(QString::fromLatin1(j.tabela), QString::fromLatin1(j.chave), QString::fromLatin1(j.coluna)));
    }
}

} // namespace
