#include "UFrmUnidadesMedidas.h"

#include "LetrasMaiusculas.h"
#include "UFrmConsUnidMedidas.h"
#include "Udm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TFrmUnidadesMedidas::TFrmUnidadesMedidas(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmUnidadesMedidas"));
    setWindowTitle(QStringLiteral("Estoque Orvia - Cadstro de Unidades de Medidas"));

    cadastro.tabela = QStringLiteral("UNIDADE_MEDIDA");
    cadastro.colunaChave = QStringLiteral("CODIGO");
    cadastro.sqlInsert = QStringLiteral("INSERT INTO UNIDADE_MEDIDA (DESCRICAO) VALUES(:NOME)");
    cadastro.sqlUpdate =
        QStringLiteral("UPDATE UNIDADE_MEDIDA SET DESCRICAO = :NOME WHERE UNIDADE_MEDIDA.CODIGO = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Unidade de Medida a ser cadastrada!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Unidade de Medida!");
    cadastro.colunasEmProduto = {QStringLiteral("COD_UNI_ENT"), QStringLiteral("COD_UNI_SAI")};
    cadastro.msgEmUso =
        QStringLiteral("Existem produtos cadastrados com esta Unidade de Medida! Exclusão não permitida.");

    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(12, 10, 12, 14);
    grade->setHorizontalSpacing(10);
    Label1 = new QLabel(QStringLiteral("Código"), Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMaxLength(7);
    Edit1->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    Label2 = new QLabel(QStringLiteral("Descrição"), Corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    EdtNome = new QLineEdit(Corpo);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(10);
    EdtNome->setValidator(new LetrasMaiusculas(EdtNome));
    EdtNome->setMinimumWidth(EdtNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    Label1->setBuddy(Edit1);
    Label2->setBuddy(EdtNome);
    grade->addWidget(Label1, 0, 0);
    grade->addWidget(Label2, 0, 1);
    grade->addWidget(Edit1, 1, 0);
    grade->addWidget(EdtNome, 1, 1);
    grade->setColumnStretch(1, 1);

    Liga(Edit1, QStringLiteral("CODIGO"));
    Liga(EdtNome, QStringLiteral("DESCRICAO"));
}

void TFrmUnidadesMedidas::btnFiltroClick() { FiltraTabela(dm_.tb_UnidadesMedidas, QStringLiteral("CODIGO")); }

std::unique_ptr<TFrmConsulta> TFrmUnidadesMedidas::CriaConsulta() {
    return std::make_unique<TFrmConsUnidMedidas>(dm_, this);
}
