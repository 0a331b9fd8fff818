/*
 * Sets up the brand registration window by filling the base frame's cadastro description with the
 * table, statements and messages. Saving and deleting are left to that frame; this class adds the
 * code filter over tb_marcas and the search window.
 */
#include "UFrmMarcas.h"

#include "LetrasMaiusculas.h"
#include "UConsFrmMarcas.h"
#include "Udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Kordane {

TfrmMarcas::TfrmMarcas(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("frmMarcas"));
    setWindowTitle(QStringLiteral("Cadstro de Marcas"));

    cadastro.tabela = QStringLiteral("MARCAS");
    cadastro.colunaChave = QStringLiteral("CODIGO");
    // The insert names no CODIGO, so the key has to come from the database.
    cadastro.sqlInsert = QStringLiteral("INSERT INTO MARCAS (DESCRICAO) VALUES(:NOME)");
    cadastro.sqlUpdate = QStringLiteral("UPDATE MARCAS SET DESCRICAO = :NOME WHERE MARCAS.CODIGO = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Marca a ser cadastrada!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Marca!");
    cadastro.colunasEmProduto = {QStringLiteral("COD_MARC")};
    cadastro.msgEmUso = QStringLiteral("Existem produtos cadastrados com esta Marca! Exclusão não permitida.");

    const CodigoENome campos = MontaCodigoENome(50, 32);
    Label1 = campos.Label1;
    Edit1 = campos.Edit1;
    Label2 = campos.Label2;
    EdtNome = campos.EdtNome;
    // The window keeps the size its layout asks for and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmMarcas::btnFiltroClick() { FiltraTabela(dm_.tb_marcas, QStringLiteral("CODIGO")); }

std::unique_ptr<TFrmConsulta> TfrmMarcas::CriaConsulta() { return std::make_unique<TFrmConsMarcas>(dm_, this); }

} // namespace Kordane
