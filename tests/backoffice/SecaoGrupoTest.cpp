/*
 * Drives the window for sections, groups and subgroups with typed text and mouse clicks, then
 * compares the tables, the message boxes and the state of its fields. Codes link the three levels:
 * a group row carries its section's code and a subgroup row carries both, so the tests read the
 * codes back and look for them in later rows. Much depends on which group is current, since
 * subgroups are added to it and deletions act on it.
 */
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsSecao.h"
#include "UFrmSecaoGrupo.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

class SecaoGrupoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Products go too, because a group or subgroup in use by one cannot be deleted. Afterwards
        // BEBIDAS has code 2, which the expected rows below begin with.
        for (const char* t : {"produto", "secao", "secao_grupo", "secao_grupo_subgrupo"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        db.execute(QStringLiteral("insert into secao (COD_SEC, NOME_SEC) values (1, 'GERAL'), (2, 'BEBIDAS')"));
    }
    // The tests wipe the sections and products other suites may count on, so the database is built
    // anew at the end.
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Gives each row as one string with its columns joined by a bar, such as 2|7|CERVEJAS, so that
    // whole rows compare at once and section() can pick out a code.
    QStringList linhas(const QString& sql) {
        QStringList m;
        for (const Db::Row& r : db.select(sql).rows) {
            QStringList campos;
            for (int i = 0; i < r.size(); ++i)
                campos << r.at(i).toString();
            m << campos.join(u'|');
        }
        return m;
    }
    QStringList grupos() {
        return linhas(QStringLiteral("select COD_SEC, COD_GRUPO, DESCRICAO from secao_grupo order by COD_GRUPO"));
    }
    QStringList subgrupos() {
        return linhas(QStringLiteral(
            "select COD_SEC, COD_GRUPO, COD_SUBGRUPO, DESCRICAO from secao_grupo_subgrupo order by COD_SUBGRUPO"));
    }
    // Picks a section by name in the search window. The handler is registered before the click
    // because it has to be waiting when that window opens.
    void escolhe(TFrmSecaoGrupo& f, const QString& nome) {
        quandoAbrir([=](QWidget* w) {
            auto* c = qobject_cast<TFrmConsSecao*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Tag, 0);
            int linha = -1;
            for (int r = 0; r < c->modelo->rowCount(); ++r)
                if (c->modelo->index(r, 1).data().toString() == nome)
                    linha = r;
            // Stops the handler if no row has the name; the assertion leaves only the handler, not
            // the test.
            ASSERT_GE(linha, 0);
            // visualRect() is in viewport coordinates, so the mouse events must go to the viewport
            // and not to the grid itself. The single click comes first, as in a real double click.
            const QPoint p = c->DBGrid->visualRect(c->modelo->index(linha, 1)).center();
            QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        });
        f.BtnConsultar->click();
    }
    static void duploClique(QTableView* grade, int linha) {
        const QPoint p = grade->visualRect(grade->model()->index(linha, 1)).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, p);
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

// Takes one section through its whole life, and shows that deleting it leaves its group in the
// table.
TEST_F(SecaoGrupoTest, SectionSavedChangedAndDeleted) {
    ScriptedMessageBoxes boxes;
    TFrmSecaoGrupo f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cadastro de Seção e Grupos"));
    EXPECT_EQ(f.PG->tabText(0), QStringLiteral("Cadastro de Grupos / SubGrupos"));
    EXPECT_FALSE(f.PG->isEnabled()) << "the group area is off in state N";

    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o Nome da Seçao a ser cadastrada!")});
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    boxes.clear();
    digita(f.EdtNome, QStringLiteral("limpeza"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    // The field shows the code that saving gave the new section; the queries below use it.
    const QString nova = f.Edit1->text();
    // Typed in small letters and stored in capitals.
    EXPECT_EQ(linhas(QStringLiteral("select NOME_SEC from secao where COD_SEC = ") + nova),
              QStringList{QStringLiteral("LIMPEZA")});
    EXPECT_FALSE(f.PG->isEnabled());

    // Edit: the group area opens on the new section, and new groups go there.
    f.BtnAlterar->click();
    EXPECT_TRUE(f.PG->isEnabled());
    EXPECT_EQ(f.focusWidget(), f.EdtNomeGrupo);
    boxes.clear();
    digita(f.EdtNomeGrupo, QStringLiteral("detergentes"));
    f.BtnGravaGrupo->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro do grupo realizado com sucesso!")});
    ASSERT_EQ(grupos().size(), 1);
    // The first column is the section's code, so this proves that the group was filed under the
    // section being edited.
    EXPECT_TRUE(grupos()[0].startsWith(nova + u'|'));
    EXPECT_EQ(f.QGrupo->recordCount(), 1);

    boxes.clear();
    f.BtnCancelar->click();
    escolhe(f, QStringLiteral("LIMPEZA"));
    EXPECT_EQ(f.Edit1->text(), nova);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    f.BtnExcluir->click();
    EXPECT_TRUE(linhas(QStringLiteral("select NOME_SEC from secao where COD_SEC = ") + nova).isEmpty());
    EXPECT_EQ(grupos().size(), 1) << "its groups stay";
    EXPECT_FALSE(f.PG->isEnabled());
}

TEST_F(SecaoGrupoTest, GroupsAndSubgroups) {
    ScriptedMessageBoxes boxes;
    TFrmSecaoGrupo f(dm);
    f.show();
    escolhe(f, QStringLiteral("BEBIDAS"));
    EXPECT_EQ(f.Tag, 1);
    EXPECT_TRUE(f.PG->isEnabled());

    f.BtnGravaGrupo->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o nome do grupo")});
    boxes.clear();
    for (const QString& nome : {QStringLiteral("REFRIGERANTES"), QStringLiteral("CERVEJAS")}) {
        digita(f.EdtNomeGrupo, nome);
        f.BtnGravaGrupo->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Cadastro do grupo realizado com sucesso!"),
                                          QStringLiteral("Cadastro do grupo realizado com sucesso!")}));
    ASSERT_EQ(f.QGrupo->recordCount(), 2);
    const QStringList g = grupos();
    ASSERT_EQ(g.size(), 2);
    // grupos() sorts by code, so the first saved, REFRIGERANTES, is g[0]. The grid sorts by name
    // and has CERVEJAS first, so positions in the two lists must not be mixed up.
    const QString refri = g[0].section(u'|', 1, 1);
    const QString cerveja = g[1].section(u'|', 1, 1);
    EXPECT_EQ(f.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("CERVEJAS")) << "ordered by name";
    EXPECT_EQ(f.DBGrid1->currentIndex().row(), 0) << "the highlighted group is the current one";
    EXPECT_TRUE(f.EdtNomeGrupo->text().isEmpty());

    // Rename the double-clicked group.
    boxes.clear();
    duploClique(f.DBGrid1, 1); // REFRIGERANTES
    EXPECT_TRUE(f.alteraGrupo());
    EXPECT_EQ(f.Edit2->text(), refri);
    EXPECT_TRUE(f.Edit2->isReadOnly());
    EXPECT_EQ(f.EdtNomeGrupo->text(), QStringLiteral("REFRIGERANTES"));
    // setText() puts the spaces in as they are; the stored name must lose those at both ends and
    // keep those inside.
    f.EdtNomeGrupo->setText(QStringLiteral("  REFRIGERANTES 2L "));
    f.BtnGravaGrupo->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro do grupo realizado com sucesso!")});
    EXPECT_TRUE(grupos().contains(QStringLiteral("2|") + refri + QStringLiteral("|REFRIGERANTES 2L")));
    // Saving ends the rename, so the next save would add a group, and the code field can be edited
    // again.
    EXPECT_FALSE(f.alteraGrupo());
    EXPECT_FALSE(f.Edit2->isReadOnly());

    // Subgroups go to the current group (the first row, CERVEJAS).
    boxes.clear();
    f.Button1->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Digite o nome do subgrupo")});
    boxes.clear();
    digita(f.EdtNomeSubGrupo, QStringLiteral("lata"));
    f.Button1->click();
    EXPECT_TRUE(boxes.shown().empty()) << "no message for a subgroup";
    ASSERT_EQ(subgrupos().size(), 1);
    EXPECT_TRUE(subgrupos()[0].startsWith(QStringLiteral("2|") + cerveja + QStringLiteral("|")));
    // The third column is the subgroup's own code. The rename below must keep it and change only
    // the name.
    const QString lata = subgrupos()[0].section(u'|', 2, 2);
    duploClique(f.DBGrid2, 0);
    EXPECT_TRUE(f.alteraSubGrupo());
    EXPECT_EQ(f.Edit3->text(), lata);
    f.EdtNomeSubGrupo->setText(QStringLiteral("LATA 350"));
    f.Button1->click();
    EXPECT_EQ(subgrupos(), QStringList{QStringLiteral("2|") + cerveja + u'|' + lata + QStringLiteral("|LATA 350")});

    // A subgroup rename in progress ends with a group save, and its fields say so.
    duploClique(f.DBGrid2, 0);
    digita(f.EdtNomeGrupo, QStringLiteral("SUCOS"));
    f.BtnGravaGrupo->click();
    EXPECT_FALSE(f.alteraSubGrupo());
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_FALSE(f.Edit3->isReadOnly());

    // Groups and subgroups that products use are not deleted.
    db.execute(QStringLiteral(
        "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, COD_GRUP, "
        "COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('1', 'P', 'A', 'A', 1, 2, :G, "
        ":S, 1, 1, 'S', 'S')"),
               {{QStringLiteral("G"), cerveja.toInt()}, {QStringLiteral("S"), lata.toInt()}});
    // Reads the groups again, which puts the current one back on the first by name, CERVEJAS. The
    // subgroups are read after it because they belong to the current group.
    f.BuscaGrupo();
    // Stops the test if another group is current, since the deletions below would then hit the
    // wrong one.
    ASSERT_EQ(f.QGrupo->field(u"DESCRICAO").toString(), QStringLiteral("CERVEJAS"));
    f.BuscaSubGrupo();
    boxes.clear();
    // The product uses both codes, so each deletion is refused at once and no confirmation
    // question is scripted.
    f.Button2->click();
    f.BtnExcluiGrupo->click();
    EXPECT_EQ(boxes.texts(),
              QStringList({QStringLiteral("Existem produtos cadastrados com este SubGrupo! Exclusão não permitida."),
                           QStringLiteral("Existem produtos cadastrados com este Grupo! Exclusão não permitida.")}));
    // CERVEJAS, REFRIGERANTES 2L and SUCOS are all still there.
    EXPECT_EQ(grupos().size(), 3);
    EXPECT_EQ(subgrupos().size(), 1);

    // Free ones are, after the question (No keeps them).
    db.execute(QStringLiteral("delete from produto"));
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do SubGrupo?"), Answer::No);
    f.Button2->click();
    EXPECT_EQ(subgrupos().size(), 1);
    // Each answer is scripted just before its click; the subgroup goes first, then its group.
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do SubGrupo?"), Answer::Yes);
    f.Button2->click();
    EXPECT_TRUE(subgrupos().isEmpty());
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão do Grupo?"), Answer::Yes);
    f.BtnExcluiGrupo->click();
    // Only the current group is removed; REFRIGERANTES 2L and SUCOS remain.
    EXPECT_EQ(grupos().size(), 2);
    EXPECT_FALSE(grupos().join(u',').contains(QStringLiteral("CERVEJAS")));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Atenção"));
}

} // namespace
