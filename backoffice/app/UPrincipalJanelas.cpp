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

#include <utility>

namespace Kordane {

namespace {

// A window of the menu: created, shown modally, then hidden and freed.
template <class Janela, class... Argumentos>
void abre(Argumentos&&... argumentos) {
    Janela janela(std::forward<Argumentos>(argumentos)...);
    janela.exec();
    janela.hide();
}

} // namespace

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

void TFrmPrincipal::AbreVencimentos() { abre<TProdVencimento>(dm_, this); }

void TFrmPrincipal::InventariodeEstoque1Click() { AbreConsultaEstoque(false); }

void TFrmPrincipal::AbaixodoMinimo1Click() { AbreConsultaEstoque(true); }

void TFrmPrincipal::ComissaoVendedor1Click() { abre<TfrmComissao>(dm_, this); }

void TFrmPrincipal::Etiquetas1Click() {
    TFrmRelProdutos etiquetas(dm_, this);
    etiquetas.setWindowTitle(QStringLiteral("Impressão de Etiquetas"));
    etiquetas.BtnVis->setEnabled(false);
    etiquetas.exec();
    etiquetas.hide();
}

void TFrmPrincipal::Lucros1Click() { abre<TfrmLucros>(dm_, this); }

void TFrmPrincipal::SpeedButton3Click() {
    TForm_Configuracao configuracao(dm_, [this] { CarregaLogo(); }, this);
    configuracao.exec();
}

void TFrmPrincipal::FecharCaixa1Click() { abre<TfrmFechamento>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::HistricoFechamentos1Click() { abre<TfrmHfechamento>(dm_, this); }

void TFrmPrincipal::ConectarviaRede1Click() {
    TfrmConfigRede rede(dm_, this);
    rede.exec();
}

void TFrmPrincipal::Marcas1Click() { abre<TfrmMarcas>(dm_, this); }

void TFrmPrincipal::Produto2Click() { abre<TFrmProdutos>(dm_, this); }

void TFrmPrincipal::Fornecedor1Click() { abre<TFrmFornecedor>(dm_, this); }

void TFrmPrincipal::EntradasnoEstoque1Click() { abre<TFrmOutrasEntradas>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::SecaoGrupoSubGrupo1Click() { abre<TFrmSecaoGrupo>(dm_, this); }

void TFrmPrincipal::Classificacao1Click() { abre<TFrmClassificaCliente>(dm_, this); }

void TFrmPrincipal::Cliente1Click() { abre<TFrmClientes>(dm_, this); }

void TFrmPrincipal::Vendedor1Click() { abre<TFrmVendedor>(dm_, this); }

void TFrmPrincipal::Usuarios1Click() {
    dm_.tb_usuarios.open();
    TFrmUsuarios usuarios(dm_, SpCod_Usuario, this);
    usuarios.exec();
    usuarios.hide();
}

void TFrmPrincipal::FormasdePagamentos1Click() { abre<TFrmFPagamentos>(dm_, this); }

void TFrmPrincipal::AdministradorasCartao1Click() { abre<TFrmAdmCartao>(dm_, this); }

void TFrmPrincipal::OutrasSaidas1Click() { abre<TFrmOutrasSaidas>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::RelProduto1Click() {
    TFrmRelProduto produtos(dm_, this);
    produtos.setWindowTitle(QStringLiteral("Relatório de Produtos"));
    produtos.BtnImp->setEnabled(false); // the window enables it when shown
    produtos.exec();
    produtos.hide();
}

void TFrmPrincipal::Despesas1Click() { abre<TForm_cadDespesas>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::Sangrias1Click() { abre<TForm_Sangria>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::Sangrias2Click() { abre<TfrmListaSangria>(dm_, this); }

void TFrmPrincipal::ControledeCrediario1Click() { abre<TFrmControleCredito>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::Historicodevendas1Click() { abre<Tfrm_Historico>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::Vendas1Click() { abre<TFrmRelVendas>(dm_, SpCod_Usuario, this); }

void TFrmPrincipal::UnidadedeMedida1Click() { abre<TFrmUnidadesMedidas>(dm_, this); }

void TFrmPrincipal::AbreSuporte() { abre<TFrm_Suporte>(dm_, this); }

void TFrmPrincipal::Empresa1Click() { abre<TFrmEmpresa>(dm_, this); }

void TFrmPrincipal::Backupdedados1Click() { abre<Tfrm_backup>(dm_, this); }

// The updater's window is not awaited and frees itself when closed; once it has
// started the updater, the back office ends.
void TFrmPrincipal::Atualizar1Click() {
    auto* atualizador = new TBaixaAtualizador(this, [this] { Encerra(); });
    connect(atualizador, &QDialog::finished, this, &TFrmPrincipal::RetomaTeclado);
    atualizador->show();
}

void TFrmPrincipal::RelCliente1Click() { abre<TFrmRelClientes>(dm_, this); }
void TFrmPrincipal::RelFornecedor1Click() { abre<TFrmRelForn>(dm_, this); }
void TFrmPrincipal::RelVendedor1Click() { abre<TFrmRelVendedores>(dm_, this); }
void TFrmPrincipal::RelClassificacao1Click() { abre<TFrmRelClassifica>(dm_, this); }
void TFrmPrincipal::RelSecaoGrupo1Click() { abre<TFrmRelSecaoGrupo>(dm_, this); }
void TFrmPrincipal::RelMarcas1Click() { abre<TFrmRelMarcas>(dm_, this); }
void TFrmPrincipal::RelEntradas1Click() { abre<TFrmRelEntradas>(dm_, this); }
void TFrmPrincipal::RelOutrasSaidas1Click() { abre<TFrmRelOutrasSaidas>(dm_, this); }

} // namespace Kordane
