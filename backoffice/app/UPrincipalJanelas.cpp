// The windows the main window opens from its menu, toolbar and F-keys: each is
// created, shown modally, then hidden and freed (the updater's is not awaited).
#include "UPrincipal.h"

#include "BaixaAtualizadorU.h"
#include "CadDespesasU.h"
#include "Comissao.h"
#include "configuracaoU.h"
#include "HistoricoFechamentoU.h"
#include "ListaSangruiaU.h"
#include "LucrosU.h"
#include "ProdVencimentoU.h"
#include "RedeU.h"
#include "SangriasU.h"
#include "SuporteU.h"
#include "Ubackuo.h"
#include "UClientes.h"
#include "UEmpresa.h"
#include "UFechamento.h"
#include "UFornecedor.h"
#include "UFrmAdmCartao.h"
#include "UFrmClassificaCliente.h"
#include "UFrmConsultaEstoque.h"
#include "UFrmControleCredito.h"
#include "UFrmFPagamentos.h"
#include "UFrmMarcas.h"
#include "UFrmOutrasEntradas.h"
#include "UFrmOutrasSaidas.h"
#include "UFrmProdutos.h"
#include "UFrmRelClientes.h"
#include "UFrmRelClientesG.h"
#include "UFrmRelEntradas.h"
#include "UFrmRelForn.h"
#include "UFrmRelMarcas.h"
#include "UFrmRelOutrasSaidas1.h"
#include "UFrmRelProduto.h"
#include "UFrmRelProdutos.h"
#include "UFrmRelSecaoGrupo.h"
#include "UFrmRelVendas.h"
#include "UFrmRelVendedores.h"
#include "UFrmSecaoGrupo.h"
#include "UFrmUnidadesMedidas.h"
#include "UFrmUsuarios.h"
#include "UFrmVendedor.h"
#include "Uhistorico.h"
#include "Udm.h"

#include <QPushButton>

namespace Kordane {

// The stock query in one of its two reports: the inventory or the products below
// their minimum.
void TFrmPrincipal::AbreConsultaEstoque(bool abaixoDoMinimo) {
    TFrmConsultaEstoque estoque(dm_, this);
    estoque.setWindowTitle(abaixoDoMinimo ? QStringLiteral("Produtos Abaixo do Mínimo")
                                          : QStringLiteral("Inventario de Estoque"));
    estoque.BtnImp->setVisible(abaixoDoMinimo);
    estoque.BtnVis->setVisible(!abaixoDoMinimo);
    estoque.exec();
    estoque.hide();
}

void TFrmPrincipal::AbreVencimentos() {
    TProdVencimento vencimentos(dm_, this);
    vencimentos.exec();
    vencimentos.hide();
}

void TFrmPrincipal::InventariodeEstoque1Click() { AbreConsultaEstoque(false); }

void TFrmPrincipal::AbaixodoMinimo1Click() { AbreConsultaEstoque(true); }

void TFrmPrincipal::ComissaoVendedor1Click() {
    TfrmComissao comissao(dm_, this);
    comissao.exec();
    comissao.hide();
}

void TFrmPrincipal::Etiquetas1Click() {
    TFrmRelProdutos etiquetas(dm_, this);
    etiquetas.setWindowTitle(QStringLiteral("Impressão de Etiquetas"));
    etiquetas.BtnVis->setEnabled(false);
    etiquetas.exec();
    etiquetas.hide();
}

void TFrmPrincipal::Lucros1Click() {
    TfrmLucros lucros(dm_, this);
    lucros.exec();
    lucros.hide();
}

void TFrmPrincipal::SpeedButton3Click() {
    TForm_Configuracao configuracao(dm_, [this] { CarregaLogo(); }, this);
    configuracao.exec();
}

void TFrmPrincipal::FecharCaixa1Click() {
    TfrmFechamento fechamento(dm_, SpCod_Usuario, this);
    fechamento.exec();
    fechamento.hide();
}

void TFrmPrincipal::HistricoFechamentos1Click() {
    TfrmHfechamento historico(dm_, this);
    historico.exec();
    historico.hide();
}

void TFrmPrincipal::ConectarviaRede1Click() {
    TfrmConfigRede rede(dm_, this);
    rede.exec();
}

void TFrmPrincipal::Marcas1Click() {
    TfrmMarcas marcas(dm_, this);
    marcas.Tag = 0;
    marcas.exec();
    marcas.hide();
}

void TFrmPrincipal::Produto2Click() {
    TFrmProdutos produtos(dm_, this);
    produtos.exec();
    produtos.hide();
}

void TFrmPrincipal::Fornecedor1Click() {
    TFrmFornecedor fornecedores(dm_, this);
    fornecedores.exec();
    fornecedores.hide();
}

void TFrmPrincipal::EntradasnoEstoque1Click() {
    TFrmOutrasEntradas entradas(dm_, SpCod_Usuario, this);
    entradas.Tag = 0;
    entradas.exec();
    entradas.hide();
}

void TFrmPrincipal::SecaoGrupoSubGrupo1Click() {
    TFrmSecaoGrupo secoes(dm_, this);
    secoes.exec();
    secoes.hide();
}

void TFrmPrincipal::Classificacao1Click() {
    TFrmClassificaCliente classes(dm_, this);
    classes.Tag = 0;
    classes.exec();
    classes.hide();
}

void TFrmPrincipal::Cliente1Click() {
    TFrmClientes clientes(dm_, this);
    clientes.Tag = 0;
    clientes.exec();
    clientes.hide();
}

void TFrmPrincipal::Vendedor1Click() {
    TFrmVendedor vendedores(dm_, this);
    vendedores.Tag = 0;
    vendedores.exec();
    vendedores.hide();
}

void TFrmPrincipal::Usuarios1Click() {
    dm_.tb_usuarios.open();
    TFrmUsuarios usuarios(dm_, SpCod_Usuario, this);
    usuarios.exec();
    usuarios.hide();
}

void TFrmPrincipal::FormasdePagamentos1Click() {
    TFrmFPagamentos formas(dm_, this);
    formas.exec();
    formas.hide();
}

void TFrmPrincipal::AdministradorasCartao1Click() {
    TFrmAdmCartao administradoras(dm_, this);
    administradoras.exec();
    administradoras.hide();
}

void TFrmPrincipal::OutrasSaidas1Click() {
    TFrmOutrasSaidas saidas(dm_, SpCod_Usuario, this);
    saidas.exec();
    saidas.hide();
}

void TFrmPrincipal::RelProduto1Click() {
    TFrmRelProduto produtos(dm_, this);
    produtos.setWindowTitle(QStringLiteral("Relatório de Produtos"));
    produtos.BtnImp->setEnabled(false); // the window enables it when shown
    produtos.exec();
    produtos.hide();
}

void TFrmPrincipal::Despesas1Click() {
    TForm_cadDespesas despesas(dm_, SpCod_Usuario, this);
    despesas.exec();
    despesas.hide();
}

void TFrmPrincipal::Sangrias1Click() {
    TForm_Sangria sangria(dm_, SpCod_Usuario, this);
    sangria.exec();
    sangria.hide();
}

void TFrmPrincipal::Sangrias2Click() {
    TfrmListaSangria lista(dm_, this);
    lista.exec();
    lista.hide();
}

void TFrmPrincipal::ControledeCrediario1Click() {
    TFrmControleCredito credito(dm_, SpCod_Usuario, this);
    credito.exec();
    credito.hide();
}

void TFrmPrincipal::Historicodevendas1Click() {
    Tfrm_Historico historico(dm_, SpCod_Usuario, this);
    historico.exec();
    historico.hide();
}

void TFrmPrincipal::Vendas1Click() {
    TFrmRelVendas vendas(dm_, SpCod_Usuario, this);
    vendas.exec();
    vendas.hide();
}

void TFrmPrincipal::UnidadedeMedida1Click() {
    TFrmUnidadesMedidas unidades(dm_, this);
    unidades.exec();
    unidades.hide();
}

void TFrmPrincipal::AbreSuporte() {
    TFrm_Suporte suporte(dm_, this);
    suporte.exec();
    suporte.hide();
}

void TFrmPrincipal::Empresa1Click() {
    TFrmEmpresa empresa(dm_, this);
    empresa.Tag = 0;
    empresa.exec();
    empresa.hide();
}

void TFrmPrincipal::Backupdedados1Click() {
    Tfrm_backup backup(dm_, this);
    backup.exec();
    backup.hide();
}

// The updater's window is not awaited and frees itself when closed; once it has
// started the updater, the back office ends.
void TFrmPrincipal::Atualizar1Click() {
    auto* atualizador = new TBaixaAtualizador(this, [this] { Encerra(); });
    connect(atualizador, &QDialog::finished, this, &TFrmPrincipal::RetomaTeclado);
    atualizador->show();
}

namespace {

// A report window, opened modally, then hidden and freed.
template <class Janela>
void abreRelatorio(TDmDados& dm, QWidget* principal) {
    Janela janela(dm, principal);
    janela.exec();
    janela.hide();
}

} // namespace

void TFrmPrincipal::RelCliente1Click() { abreRelatorio<TFrmRelClientes>(dm_, this); }
void TFrmPrincipal::RelFornecedor1Click() { abreRelatorio<TFrmRelForn>(dm_, this); }
void TFrmPrincipal::RelVendedor1Click() { abreRelatorio<TFrmRelVendedores>(dm_, this); }
void TFrmPrincipal::RelClassificacao1Click() { abreRelatorio<TFrmRelClassifica>(dm_, this); }
void TFrmPrincipal::RelSecaoGrupo1Click() { abreRelatorio<TFrmRelSecaoGrupo>(dm_, this); }
void TFrmPrincipal::RelMarcas1Click() { abreRelatorio<TFrmRelMarcas>(dm_, this); }
void TFrmPrincipal::RelEntradas1Click() { abreRelatorio<TFrmRelEntradas>(dm_, this); }
void TFrmPrincipal::RelOutrasSaidas1Click() { abreRelatorio<TFrmRelOutrasSaidas>(dm_, this); }

} // namespace Kordane
