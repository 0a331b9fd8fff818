/*
 * Registers client classes, each a code and a name in CLASSIF_CLIENTE, by filling in the frame's
 * statements and texts; the frame does the saving. A pick in the search puts a code in edtCod, and
 * the filter handler reads that one row with the window's own query and copies it into the edits.
 * The search runs on a different dataset, the data module's tb_classifica_cliente, so moving
 * through its list leaves the record shown alone.
 */
#include "UFrmClassificaCliente.h"

#include "UFrmConsClassifica.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace Kordane {

TFrmClassificaCliente::TFrmClassificaCliente(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmClassificaCliente"));
    setWindowTitle(QStringLiteral("Cadastro de Classificação"));

    cadastro.tabela = QStringLiteral("CLASSIF_CLIENTE");
    cadastro.colunaChave = QStringLiteral("COD_CLA");
    cadastro.sqlInsert = QStringLiteral("INSERT INTO CLASSIF_CLIENTE(NOME_CLA) VALUES(:NOME)");
    cadastro.sqlUpdate = QStringLiteral("UPDATE CLASSIF_CLIENTE SET NOME_CLA = :NOME WHERE COD_CLA = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Classificação!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Classificação!");
    cadastro.enterProximo = false; // Enter does nothing here

    // The helper links its edits to CODIGO and DESCRICAO, which this window's query does not
    // select, so btnFiltroClick fills the two edits itself.
    const CodigoENome campos = MontaCodigoENome(30, 30);
    Label1 = campos.Label1;
    Edit1 = campos.Edit1;
    Label2 = campos.Label2;
    EdtNome = campos.EdtNome;
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Classificacao_ = new DatasetDaJanela(
        this, dm_.conexaoA, QStringLiteral("SELECT COD_CLA, NOME_CLA FROM CLASSIF_CLIENTE WHERE COD_CLA = :COD"));
}

void TFrmClassificaCliente::btnFiltroClick() {
    const QString codigo = Trim(edtCod->text());
    // Closing first lets an empty code, or one without a row, clear both edits. A text that is no
    // number throws in StrToInt before the edits are touched.
    Classificacao_->close();
    if (!codigo.isEmpty()) {
        Classificacao_->param(QStringLiteral("COD"), StrToInt(codigo));
        Classificacao_->open();
    }
    const bool temLinha = Classificacao_->isActive() && !Classificacao_->eof();
    Edit1->setText(temLinha ? Classificacao_->field(u"COD_CLA").toString() : QString());
    EdtNome->setText(temLinha ? Classificacao_->field(u"NOME_CLA").toString() : QString());
}

// The search lists the classes as they are now, a class saved a moment ago included.
void TFrmClassificaCliente::BtnConsultarClick() {
    Db::Query& tabela = dm_.tb_classifica_cliente;
    // The dialog does not open the table itself, and typing in it may have left a filter on, so
    // both are settled before it appears.
    tabela.close();
    tabela.clearFilter();
    tabela.open();
    TFrmCadastro::BtnConsultarClick();
}

// A class that clients still belong to keeps its row: those clients would drop out
// of every client search.
void TFrmClassificaCliente::BtnExcluirClick() {
    // Referenciado has shown the message by the time it returns true.
    if (Referenciado({{QStringLiteral("cliente"), QStringLiteral("COD_CLA")}},
                     QStringLiteral("Existem clientes nesta Classificação! Exclusão não permitida.")))
        return;
    TFrmCadastro::BtnExcluirClick();
}

std::unique_ptr<TFrmConsulta> TFrmClassificaCliente::CriaConsulta() {
    return std::make_unique<TFrmConsClassifica>(dm_, this);
}

} // namespace Kordane
