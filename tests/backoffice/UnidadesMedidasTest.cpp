#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsUnidMedidas.h"
#include "UFrmUnidadesMedidas.h"
#include "UPrincipal.h"
#include "Udm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

class UnidadesMedidasTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from produto"));
        db.execute(QStringLiteral("delete from unidade_medida"));
        db.execute(QStringLiteral("insert into unidade_medida (CODIGO, DESCRICAO) values (1, 'UN'), (2, 'KG'), "
                                  "(3, 'CX')"));
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    QStringList unidades() {
        QStringList m;
        for (const Db::Row& r :
             db.select(QStringLiteral("select CODIGO, DESCRICAO from unidade_medida order by CODIGO")).rows)
            m << r[u"CODIGO"].toString() + u'=' + r[u"DESCRICAO"].toString();
        return m;
    }
    static QString botoes(const TFrmCadastro& f) {
        QString s;
        for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    }
    void escolhe(TFrmUnidadesMedidas& f, const QString& nome) {
        quandoAbrir([=](QWidget* w) {
            auto* c = qobject_cast<TFrmConsUnidMedidas*>(w);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->Tag, 0);
            int linha = -1;
            for (int r = 0; r < c->modelo->rowCount(); ++r)
                if (c->modelo->index(r, 1).data().toString() == nome)
                    linha = r;
            ASSERT_GE(linha, 0);
            const QPoint p = c->DBGrid->visualRect(c->modelo->index(linha, 1)).center();
            QTest::mouseClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(c->DBGrid->viewport(), Qt::LeftButton, {}, p);
        });
        f.BtnConsultar->click();
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(UnidadesMedidasTest, SavedChangedSearchedAndDeleted) {
    ScriptedMessageBoxes boxes;
    TFrmUnidadesMedidas f(dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Estoque Orvia - Cadstro de Unidades de Medidas"));
    EXPECT_EQ(f.EdtNome->maxLength(), 10);
    EXPECT_EQ(botoes(f), QStringLiteral("011001"));
    digita(f.EdtNome, QStringLiteral("litro longo demais"));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("LITRO LONG")) << "at most 10 capitals";
    f.EdtNome->setText(QStringLiteral("LT"));
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    const QString novo = f.Edit1->text();
    EXPECT_EQ(unidades().last(), novo + QStringLiteral("=LT"));
    EXPECT_EQ(botoes(f), QStringLiteral("100111"));

    f.BtnAlterar->click();
    f.EdtNome->setText(QStringLiteral("LITRO"));
    boxes.clear();
    f.BtnGravar->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
    EXPECT_EQ(unidades().last(), novo + QStringLiteral("=LITRO"));
    EXPECT_EQ(unidades().size(), 4);

    boxes.clear();
    escolhe(f, QStringLiteral("KG"));
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Tag, 1);
    EXPECT_EQ(botoes(f), QStringLiteral("011011"));
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
    f.BtnExcluir->click();
    EXPECT_FALSE(unidades().contains(QStringLiteral("2=KG")));
    EXPECT_EQ(botoes(f), QStringLiteral("100001"));
}

TEST_F(UnidadesMedidasTest, ANameOfBlanksIsRefused) {
    ScriptedMessageBoxes boxes;
    TFrmUnidadesMedidas f(dm);
    f.show();
    digita(f.EdtNome, QStringLiteral("  "));
    f.BtnGravar->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Digite o Nome da Unidade de Medida a ser cadastrada!"));
    EXPECT_EQ(unidades().size(), 3);
}

// Entry and sale units both count as a use.
TEST_F(UnidadesMedidasTest, AUnitThatProductsUseIsNotDeleted) {
    db.execute(QStringLiteral(
        "insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, COD_SEC, COD_GRUP, "
        "COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values ('1', 'P', 'A', 'A', 1, 1, 0, "
        "0, 1, 3, 'S', 'S')"));
    ScriptedMessageBoxes boxes;
    TFrmUnidadesMedidas f(dm);
    f.show();
    for (const QString& nome : {QStringLiteral("UN"), QStringLiteral("CX")}) {
        boxes.clear();
        escolhe(f, nome);
        f.BtnExcluir->click();
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral(
                      "Existem produtos cadastrados com esta Unidade de Medida! Exclusão não permitida.")});
    }
    EXPECT_EQ(unidades().size(), 3);
}

TEST_F(UnidadesMedidasTest, TheMainWindowOpensItsWindows) {
    ScriptedMessageBoxes boxes;
    TFrmPrincipal principal(dm);
    QMenu* produto = nullptr;
    for (QAction* cadastros : principal.Menu->actions())
        if (cadastros->text() == QStringLiteral("&Cadastros"))
            for (QAction* a : cadastros->menu()->actions())
                if (a->menu() && a->text() == QStringLiteral("&Produto"))
                    produto = a->menu();
    ASSERT_NE(produto, nullptr);
    const std::pair<QString, const char*> itens[] = {
        {QStringLiteral("&Produto"), "Kordane::TFrmProdutos"},
        {QStringLiteral("&Seção/Grupo/SubGrupo"), "Kordane::TFrmSecaoGrupo"},
        {QStringLiteral("&Unidade de Medida"), "Kordane::TFrmUnidadesMedidas"},
    };
    for (const auto& [texto, classe] : itens) {
        QAction* item = nullptr;
        for (QAction* a : produto->actions())
            if (a->text() == texto)
                item = a;
        ASSERT_NE(item, nullptr) << texto.toStdString();
        ASSERT_TRUE(item->isEnabled());
        QString aberta;
        quandoAbrir([&](QWidget* w) {
            aberta = QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        item->trigger();
        EXPECT_EQ(aberta, QString::fromLatin1(classe));
        if (texto == QStringLiteral("&Produto")) {
            EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F4));
        }
    }
    EXPECT_TRUE(principal.btn4->isEnabled());
}

} // namespace
