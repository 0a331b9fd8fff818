/*
 * Builds the window's body from the frame's shared code-and-name layout and swaps the frame's
 * delete and search for plain toolbar states.
 */
#include "UFrmAdmCartao.h"

#include <QLayout>

namespace Kordane {

TFrmAdmCartao::TFrmAdmCartao(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmAdmCartao"));
    setWindowTitle(QStringLiteral("Cadastro de Administradora de Cartões"));
    const CodigoENome campos = MontaCodigoENome(50, 32);
    Label1 = campos.Label1;
    Edit1 = campos.Edit1;
    Label2 = campos.Label2;
    EdtNome = campos.EdtNome;
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmAdmCartao::BtnExcluirClick() { Botoes(QStringLiteral("E")); }

// Must not fall back to the base search, which calls through the pointer that CriaConsulta
// returns, null here.
void TFrmAdmCartao::BtnConsultarClick() { BtnCancelarClick(); }

} // namespace Kordane
