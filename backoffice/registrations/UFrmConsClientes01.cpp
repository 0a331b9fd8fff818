/*
 * Offers a second client search, built from the same shared description as TFrmConsClientes but
 * with the flag set to true. It passes no dataset to the base class, so its searches leave the
 * data module's QConsCliente alone. For a CPF, the text is punctuated before the base class
 * searches.
 */
#include "UFrmConsClientes01.h"

#include "ConsultaClientes.h"
#include "Guarded.h"
#include "Ubibliotecas.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace Kordane {

const DescricaoConsulta& TFrmConsClientes01::Descricao() {
    static const DescricaoConsulta descricao = [] {
        DescricaoConsulta d = ConsultaClientes::descricao(true);
        d.nome = QStringLiteral("FrmConsClientes01");
        d.titulo = QStringLiteral("Estoque Orvia - Consulta de Cliente");
        d.nomeDados = QStringLiteral("QConsCliente");
        d.aoMostrar = DescricaoConsulta::AoMostrar::Nada;
        d.chamadores = {
            recebeCampos(RelatorioOutrasSaidas, {{QStringLiteral("COD_CLI"), QStringLiteral("EdtCodCli")},
                                                 {QStringLiteral("NOME_CLI"), QStringLiteral("EdtNomeCli")}})};
        return d;
    }();
    return descricao;
}

TFrmConsClientes01::TFrmConsClientes01(TDmDados& dm, QWidget* parent) : TFrmConsulta(Descricao(), dm, nullptr, parent) {
    BtnCons = new QPushButton(QStringLiteral("..."), GB2);
    BtnCons->setObjectName(QStringLiteral("BtnCons"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and this one must not
    // become the button Enter presses.
    BtnCons->setAutoDefault(false);
    BtnCons->hide();
    GB2->layout()->addWidget(BtnCons);
    connect(BtnCons, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsClick(); }); });
}

void TFrmConsClientes01::BtnOKClick() {
    const ModoConsulta* modo = modoAtual();
    // There may be no current mode, hence the null test; in other modes the text goes on
    // unchanged.
    if (modo && modo->comparacao == Comparacao::Cpf)
        EdtCons->setText(FormataCPF(Trim(EdtCons->text())));
    TFrmConsulta::BtnOKClick();
}

void TFrmConsClientes01::ComboConsChange() {
    TFrmConsulta::ComboConsChange();
    // Hidden after the base handler, so the button stays out of sight whatever that did for the
    // new mode.
    BtnCons->hide();
}

void TFrmConsClientes01::BtnConsClick() { EdtCons->setText(FormataCPF(Trim(EdtCons->text()))); }

} // namespace Kordane
