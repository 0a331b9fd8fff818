/*
 * Sets up the shared registration frame for the units of measure table. The constructor supplies
 * the SQL and messages and takes its fields from a base helper; searching and saving are left to
 * the base class, with a lookup window created on request.
 */
#include "UFrmUnidadesMedidas.h"

#include "LetrasMaiusculas.h"
#include "UFrmConsUnidMedidas.h"
#include "Udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Kordane {

TFrmUnidadesMedidas::TFrmUnidadesMedidas(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmUnidadesMedidas"));
    setWindowTitle(QStringLiteral("Estoque Orvia - Cadstro de Unidades de Medidas"));

    cadastro.tabela = QStringLiteral("UNIDADE_MEDIDA");
    cadastro.colunaChave = QStringLiteral("CODIGO");
    // The code is left out of the insert, so the database has to provide it.
    cadastro.sqlInsert = QStringLiteral("INSERT INTO UNIDADE_MEDIDA (DESCRICAO) VALUES(:NOME)");
    cadastro.sqlUpdate =
        QStringLiteral("UPDATE UNIDADE_MEDIDA SET DESCRICAO = :NOME WHERE UNIDADE_MEDIDA.CODIGO = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Unidade de Medida a ser cadastrada!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Unidade de Medida!");
    // A product refers to a unit in two columns, so both are listed here.
    cadastro.colunasEmProduto = {QStringLiteral("COD_UNI_ENT"), QStringLiteral("COD_UNI_SAI")};
    cadastro.msgEmUso =
        QStringLiteral("Existem produtos cadastrados com esta Unidade de Medida! Exclusão não permitida.");

    const CodigoENome campos = MontaCodigoENome(10, 14);
    // The helper hands back the widgets it built; the pointers are kept in members for later use.
    Label1 = campos.Label1;
    Edit1 = campos.Edit1;
    Label2 = campos.Label2;
    EdtNome = campos.EdtNome;
}

void TFrmUnidadesMedidas::btnFiltroClick() { FiltraTabela(dm_.tb_UnidadesMedidas, QStringLiteral("CODIGO")); }

std::unique_ptr<TFrmConsulta> TFrmUnidadesMedidas::CriaConsulta() {
    return std::make_unique<TFrmConsUnidMedidas>(dm_, this);
}

} // namespace Kordane
