/*
 * Registers sellers on the TFrmCadastro frame: the constructor describes the VENDEDOR table and
 * its SQL in cadastro, then builds the fields. A save passes through the commission check before
 * the frame's own save, and ParametrosGravar supplies the values specific to sellers.
 * BtnFiltroClick goes the other way, from the data module's tb_vendedor to the fields. A delete
 * reaches the frame only when no user or sale refers to the seller.
 */
#include "UFrmVendedor.h"

#include "EditMoeda.h"
#include "LetrasMaiusculas.h"
#include "UFrmConsVendedor.h"
#include "Udm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Kordane {

TFrmVendedor::TFrmVendedor(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("BtnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmVendedor"));
    setWindowTitle(QStringLiteral("Cadastro de Vendedor"));

    cadastro.tabela = QStringLiteral("VENDEDOR");
    cadastro.colunaChave = QStringLiteral("COD_VEND");
    // Insert and update share the names :NOME, :ATIVO and :COMISSAO. ParametrosGravar binds the
    // last two by name, so renaming one means changing both texts and that method.
    cadastro.sqlInsert = QStringLiteral(
        "INSERT INTO VENDEDOR (NOME_VEND, ATIVO_VEND, COMISSAO_VEND) VALUES (:NOME, :ATIVO, :COMISSAO)");
    cadastro.sqlUpdate = QStringLiteral("UPDATE VENDEDOR SET NOME_VEND = :NOME, ATIVO_VEND = :ATIVO, "
                                        "COMISSAO_VEND = :COMISSAO WHERE COD_VEND = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome do vendedor");
    cadastro.nomeVazioCaixaErro = false;
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a vendedor!");

    auto* g = new QGridLayout(Corpo);
    g->setContentsMargins(12, 10, 12, 14);
    g->setHorizontalSpacing(10);
    Label1 = new QLabel(QStringLiteral("Código"), Corpo);
    Label2 = new QLabel(QStringLiteral("Ativo"), Corpo);
    Label3 = new QLabel(QStringLiteral("Comissão (%)"), Corpo);
    Label4 = new QLabel(QStringLiteral("Descrição"), Corpo);
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMaxLength(7);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    ComboAtivo = new QComboBox(Corpo);
    ComboAtivo->setObjectName(QStringLiteral("ComboAtivo"));
    ComboAtivo->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    // addItems has just selected "SIM"; -1 clears it, so the window opens with no state chosen.
    ComboAtivo->setCurrentIndex(-1);
    EdtComissao = new EditMoeda(Corpo, 2, true);
    EdtComissao->setObjectName(QStringLiteral("EdtComissao"));
    EdtComissao->setNomeCampo(QStringLiteral("Comissão (%)"));
    EdtComissao->setColuna(9, 4);
    EdtComissao->setFixedWidth(EdtComissao->fontMetrics().horizontalAdvance(QStringLiteral("000.000,00")) + 16);
    EdtNome = new QLineEdit(Corpo);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(50);
    EdtNome->setValidator(new LetrasMaiusculas(EdtNome));
    EdtNome->setMinimumWidth(EdtNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 36);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(ComboAtivo);
    Label3->setBuddy(EdtComissao);
    Label4->setBuddy(EdtNome);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(ComboAtivo, 1, 1);
    g->addWidget(EdtComissao, 1, 2);
    g->addWidget(Label4, 2, 0, 1, 3);
    g->addWidget(EdtNome, 3, 0, 1, 3);
    g->setColumnStretch(2, 1);
    // Tab runs from Ativo to commission to name. Edit1 takes focus by click only, so Tab passes it
    // by.
    setTabOrder(ComboAtivo, EdtComissao);
    setTabOrder(EdtComissao, EdtNome);
    // Ties the window to its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmVendedor::BtnGravarClick() {
    // With a blank name the commission is not checked and the frame gets the call at once;
    // msgNomeVazio was set for that case. Otherwise a failed check ends the save here.
    if (!Trim(EdtNome->text()).isEmpty() && !EditMoeda::confere({EdtComissao}))
        return;
    TFrmCadastro::BtnGravarClick();
}

void TFrmVendedor::ParametrosGravar(Db::Query& q) {
    // Stores the first letter: "SIM" gives "S" and "NÃO" gives "N". BtnFiltroClick compares with
    // that same "S", so the item texts must keep their initials.
    q.param(QStringLiteral("ATIVO"), ComboAtivo->currentText().left(1));
    q.param(QStringLiteral("COMISSAO"), EdtComissao->valorConvertido());
}

// The seller of edtCod as the bound fields show it; "Ativo" is "SIM" only for 'S'.
void TFrmVendedor::BtnFiltroClick() {
    Db::Query& tabela = dm_.tb_vendedor;
    const QString codigo = Trim(edtCod->text());
    if (codigo.isEmpty()) {
        tabela.close();
    } else {
        tabela.open();
        tabela.clearFilter();
        // The codes are compared as text, so "007" does not find seller 7. The filter holds its
        // own copy of codigo because it stays on the table after this method returns.
        tabela.setFilter([codigo](const Db::Row& r) { return r[u"COD_VEND"].toString() == codigo; });
    }
    // An empty code has closed the table, so isActive is asked before eof. With no row the texts
    // are cleared, the commission gets a default Money and the combo shows "NÃO".
    const bool temLinha = tabela.isActive() && !tabela.eof();
    Edit1->setText(temLinha ? tabela.field(u"COD_VEND").toString() : QString());
    EdtNome->setText(temLinha ? tabela.field(u"NOME_VEND").toString() : QString());
    EdtComissao->setValor(temLinha ? tabela.field(u"COMISSAO_VEND").toMoney() : Money());
    ComboAtivo->setCurrentIndex(temLinha && tabela.field(u"ATIVO_VEND").toString() == QLatin1String("S") ? 0 : 1);
}

// A seller that users or sales still name keeps its row.
void TFrmVendedor::BtnExcluirClick() {
    // The seller's code is called COD_VEND in usuario but COD_VENDEDOR in vendas, hence a column
    // named for each table.
    if (Referenciado({{QStringLiteral("usuario"), QStringLiteral("COD_VEND")},
                      {QStringLiteral("vendas"), QStringLiteral("COD_VENDEDOR")}},
                     QStringLiteral("Vendedor em uso! Exclusão não permitida.")))
        return;
    TFrmCadastro::BtnExcluirClick();
}

std::unique_ptr<TFrmConsulta> TFrmVendedor::CriaConsulta() { return std::make_unique<TFrmConsVendedor>(dm_, this); }

} // namespace Kordane
