// The sales screen's item entry: the barcode with its look-up and its pick grid
// (grdProduto), the quantity, the unit price and the line total (rectCodB, rectQtd,
// rectVlUni, rectTotalItem), the stock tests and the adding of the item to the cart.
#include "UVendas.h"
#include "UVendasComum.h"

#include "Guarded.h"
#include "KeyBursts.h"
#include "LookupWindow.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "ProductPhoto.h"
#include "TRectangle.h"
#include "UDm.h"
#include "UFrmConsProduto.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace Pellion {

using namespace TelaVendas;

Money TFrmVendas::quantidade() const { return valorDe(mskQuantidade->text()); }

void TFrmVendas::mostraQuantidade(Money quantidade) {
    quantidadeItem_ = quantidade;
    leitorQuantidade_->esquece();
    const QString texto = formatQuantity(quantidade);
    if (texto != mskQuantidade->text())
        mskQuantidade->setText(texto);
}

// The price is charged as the screen shows it, to the cent ('###0.00'): a stored price
// of more decimals never makes a line total the cashier cannot check by hand.
void TFrmVendas::mostraPreco(Money preco) {
    precoItem_ = preco.roundedTo(2);
    edtValorUni->setText(formatMoney(preco));
}

void TFrmVendas::mostraTotalItem(Money total) {
    totalItem_ = total;
    edtTotalItem->setText(formatMoney(total));
}

Money TFrmVendas::precoDoProduto() const {
    const Money promocao = QProd_CodBarra.field(u"PRECO_PROMOCAO").toMoney();
    return promocao.isZero() ? QProd_CodBarra.field(u"PRECO_VAREJO").toMoney() : promocao;
}

// What was typed is committed: the quantity to the three decimals its field shows. A
// code the scanner typed there is no quantity: the field goes back to the quantity
// it held.
void TFrmVendas::mskQuantidadeChange() {
    if (leitorQuantidade_->lido()) {
        mostraQuantidade(quantidadeItem_);
        return;
    }
    mostraQuantidade(quantidade().roundedTo(3));
}

void TFrmVendas::recusaLeituraNaQuantidade() {
    mostraQuantidade(quantidadeItem_);
    showWarning(QStringLiteral("Um código de barras foi lido no campo Quantidade!\nDigite a quantidade e tecle Enter."));
    foca(mskQuantidade);
}

void TFrmVendas::formataPreco() { edtValorUni->setText(formatMoney(precoItem_)); }

void TFrmVendas::edtValorUniExit() { formataPreco(); }

void TFrmVendas::edtTotalItemExit() {
    // The sale total shown (the cart's, or the closing panel's while it is open) in
    // its format.
    EdtTotal->setText(formatMoney(valorDe(EdtTotal->text())));
    edtTotalItem->setText(formatMoney(totalItem_));
}

void TFrmVendas::mskCodigoChangeTracking() {
    // A pick grid still waiting belongs to the text before this change.
    tmrGradeProduto_->stop();
    const QString texto = mskCodigo->text();
    if (texto.isEmpty())
        return;
    QProd_CodBarra.clearFilter();
    if (!abreProdutos(texto))
        return;
    // The line total shown belonged to the line entered before.
    mostraTotalItem(Money());
    if (QProd_CodBarra.recordCount() == 1) {
        mostraProduto(QProd_CodBarra.field(u"NOME_PRO").toString());
        mostraPreco(precoDoProduto());
    } else if (QProd_CodBarra.recordCount() > 1) {
        // No product yet: the pick grid names it.
        lbPRODUTO->clear();
        mostraPreco(Money());
        textoGradeProduto_ = texto;
        tmrGradeProduto_->start();
    } else {
        mostraProduto(QStringLiteral("PRODUTO NÃO ENCONTRADO..."));
        mostraPreco(Money());
    }
}

bool TFrmVendas::abreProdutos(const QString& codigoBarra) {
    try {
        QProd_CodBarra.close();
        QProd_CodBarra.param(QStringLiteral("cod"), codigoBarra);
        QProd_CodBarra.open();
        return true;
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao consultar o produto no banco de dados!"), e);
        return false;
    }
}

void TFrmVendas::mostraGradeProduto() {
    // Only for the text that found the products, and not over another window.
    if (mskCodigo->text() != textoGradeProduto_ || QProd_CodBarra.filtered() || QProd_CodBarra.recordCount() < 2)
        return;
    if (QApplication::activeModalWidget()) {
        tmrGradeProduto_->start();
        return;
    }
    modeloProduto_->setResult(LookupWindow::rowsOf(QProd_CodBarra));
    grdProduto->move(rectCodB->x(), Label4->y() - 7);
    grdProduto->show();
    grdProduto->raise();
    grdProduto->setCurrentIndex(modeloProduto_->index(0, 0));
    grdProduto->setFocus();
    showMessage(QStringLiteral("mais de um prduto encontrado"));
}

void TFrmVendas::escondeGradeProduto() {
    tmrGradeProduto_->stop();
    grdProduto->hide();
}

void TFrmVendas::grdProdutoDblClick() {
    const QModelIndex atual = grdProduto->currentIndex();
    if (!atual.isValid() || atual.row() >= modeloProduto_->rowCount())
        return;
    const Db::Row escolhido = modeloProduto_->rowAt(atual.row());
    const qint64 cod = escolhido[u"COD_PRO"].toInt();
    mskCodigo->setText(escolhido[u"CODIGO_BARRA_PRO"].toString());
    // Until the barcode changes again, the entry is this product.
    QProd_CodBarra.setFilter([cod](const Db::Row& row) { return row[u"COD_PRO"].toInt() == cod; });
    mostraProduto(QProd_CodBarra.field(u"NOME_PRO").toString());
    mostraPreco(precoDoProduto());
    grdProduto->hide();
    mskCodigo->setFocus();
}

void TFrmVendas::mskCodigoKeyDown() {
    // Enter before the pick grid came up: it comes up now, instead of taking the
    // first of the products.
    if (tmrGradeProduto_->isActive()) {
        tmrGradeProduto_->stop();
        mostraGradeProduto();
        return;
    }
    if (mskQuantidade->text().trimmed().isEmpty())
        mostraQuantidade(Money::fromInt(1));
    mostraPreco(precoDoProduto());
    // A code that finds no product stays, chosen whole, where it was read: the next
    // scan replaces it.
    if (QProd_CodBarra.isEmpty() && !mskCodigo->text().trimmed().isEmpty()) {
        foca(mskCodigo);
        return;
    }
    if (!(quantidade() > Money())) {
        showWarning(QStringLiteral("Você deve informar a quantidade."));
        mostraQuantidade(Money::fromInt(1));
        foca(mskQuantidade);
        return;
    }
    if (mskCodigo->text().trimmed().isEmpty())
        mostraPreco(Money());
    foca(mskQuantidade);
    mostraImagem(ProductPhoto::forEntry(dm_->ConexaoA, mskCodigo->text()));
    if (CB->isChecked() && !mskCodigo->text().isEmpty())
        mskQuantidadeKeyDown();
}

void TFrmVendas::mskQuantidadeKeyDown() {
    // What was typed is committed first.
    mskQuantidadeChange();
    if (!abreProdutos(mskCodigo->text()))
        return;
    if (QProd_CodBarra.isEmpty()) {
        mskCodigo->clear();
        mskCodigo->setFocus();
        return;
    }
    if (mskCodigo->text().trimmed().isEmpty()) {
        mskCodigo->setFocus();
        return;
    }
    const Money qtd = quantidadeItem_;
    if (!(qtd > Money())) {
        showWarning(QStringLiteral("Você deve informar a quantidade."));
        mostraQuantidade(Money::fromInt(1));
        return;
    }
    const Db::Row& produto = QProd_CodBarra.current();
    const Money noCarrinho =
        cdsitensVendas.quantityOf(produto[u"CODIGO_BARRA_PRO"].toString(), produto[u"COD_PRO"].toInt());
    // More than a shop sells in one line is a slip of the keys (or a code typed into
    // the quantity).
    if (qtd > quantidadeMaxima() || noCarrinho + qtd > quantidadeMaxima()) {
        showWarning(QStringLiteral("A quantidade de um item não pode passar de %1!")
                        .arg(formatDecimal(quantidadeMaxima(), 0, true)));
        mostraQuantidade(Money::fromInt(1));
        foca(mskQuantidade);
        return;
    }
    const bool controla = produto[u"CONTROLA_ESTOQUE_PRO"].toString() == QLatin1String("S");
    const Money estoque = produto[u"QUANT_ESTOQ"].toMoney();
    if (controla && estoque <= Money()) {
        showInformation(QStringLiteral("Produto com estoque zerado!"));
        // Chosen whole: the next scan replaces the refused one.
        foca(mskCodigo);
        return;
    }
    if (controla && noCarrinho + qtd > estoque) {
        showInformation(QStringLiteral("O produto com estoque insuficiente!"));
        foca(mskCodigo);
        return;
    }
    // What the sale's columns cannot hold is refused here, before any total wraps.
    if (!cdsitensVendas.accepts(produto[u"CODIGO_BARRA_PRO"].toString(), produto[u"COD_PRO"].toInt(), qtd,
                                precoItem_)) {
        showWarning(QStringLiteral("Quantidade ou valor acima do limite aceito!"));
        foca(mskQuantidade);
        return;
    }

    mostraTotalItem(VendeItem(qtd, precoItem_));
    EdtTotal->setText(formatMoney(valorDe(EdtTotal->text())));
    mostraQuantidade(qtd);
    AddItemVenda();
    if (CB->isChecked()) {
        mostraTotalItem(Money());
        mostraPreco(Money());
        mostraQuantidade(Money::fromInt(1));
    }
    formataPreco();
    edtTotalItemExit();
    mskCodigo->setFocus();
    mskCodigo->clear();
    mostraQuantidade(Money::fromInt(1));
}

void TFrmVendas::AddItemVenda() {
    try {
        // The entry's values, not their texts.
        const Db::Row& produto = QProd_CodBarra.current();
        const int linha = cdsitensVendas.add(produto[u"COD_PRO"].toInt(), produto[u"NOME_PRO"].toString(),
                                             produto[u"CODIGO_BARRA_PRO"].toString(), quantidadeItem_, precoItem_,
                                             totalItem_);
        modeloVendas_->refresh();
        grdVendas->selectRow(linha);
        EdtTotal->setText(formatMoney(cdsitensVendas.total()));
    } catch (const std::exception& e) {
        showError(QStringLiteral("Erro ao tentar inserir o produto na venda!\nObs: ") + QString::fromUtf8(e.what()));
    }
}

// ---- The product look-up (F3 in the barcode field) ----

void TFrmVendas::abreConsultaProduto() {
    TFrmConsProduto consulta(QProd, this);
    consulta.Tag = 0;
    connect(&consulta, &TFrmConsProduto::registroAtualMudou, this, [this] { guarded([this] { dsProdutosDataChange(); }); });
    connect(&consulta, &TFrmConsProduto::produtoEscolhido, this,
            [this](const QString& codigoBarra) { mskCodigo->setText(codigoBarra); });
    const QString imagemAntes = imagemMostrada_;
    // Left without a pick: the photo shown before comes back.
    if (consulta.exec() != QDialog::Accepted)
        mostraImagem(imagemAntes);
    consulta.hide();
}

} // namespace Pellion
