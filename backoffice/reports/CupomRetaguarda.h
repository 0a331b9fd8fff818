#pragma once

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

class QPlainTextEdit;

namespace Kordane {

// The back office's copies of a sale's non-fiscal receipt ("COMPROVANTE SEM VALOR
// FISCAL"), built from what the point of sale stored: the sales history's copy, the
// credit control's copy and the sales report's second copy. They follow the layout of
// the point of sale's receipt, with the text routines of untImpressao.h.

// The shop as the receipt heads it: the first row of empresa.
struct EmpresaDoCupom {
    QString fantasia; // FANTASIA_EMP
    QString telefone; // TEL_EMP
    QString cnpj;     // CNPJ_EMP, digits
    QString endereco; // END_EMP
    QString mensagem; // MENSAGEM, the footer of the history and credit copies
};

// One stored line of the sale.
struct ItemDoCupom {
    QString nome;      // the product's name
    Money quantidade;  // QUANT_ITEM
    Money valorItem;   // VALOR_ITEM: the line's total as charged

    // The unit price actually charged: the line total divided by its quantity; the
    // line total itself for a line of quantity 0.
    Money unitario() const;
};

// The stored sale.
struct VendaDoCupom {
    qint64 numero = 0;
    QDate data;
    QTime hora;
    qint64 codFpgto = 0;
    QString cliente;        // NOME_CLI
    QString cpf;            // CPF_CLI
    QString formaPagamento; // formas_pagamento.descricao
    Money total;
    Money desconto;
    Money taxaCartao;
    Money troco; // a NULL change counts as 0
    std::vector<ItemDoCupom> itens;
};

// The lines of the history's copy in W columns.
QStringList MontaCupomHistorico(int W, const EmpresaDoCupom& empresa, const VendaDoCupom& venda);
// The lines of the credit control's copy in W columns: no cash line, and "TOTAL A
// PAGAR" is the client's whole open balance as the window shows it.
QStringList MontaCupomCredito(int W, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                              const QString& totalEmAberto);
// The lines of the sales report's second copy in W columns, dated at the moment it is
// printed.
QStringList MontaSegundaVia(int W, const EmpresaDoCupom& empresa, const VendaDoCupom& venda, const QDateTime& agora);

// The history's and the credit control's copies read [Cupom] of the back office's
// Cofiguracao.ini afresh at every receipt: `colunas` (below 1 or missing: the
// caller's default), `Fonte` (missing: 8, or 7 on a receipt of 29 columns or fewer),
// `LarguraCupom`, `EspacoLinha`, `MargemSuperior`, `MargemEsquerda` and `TipoCupo`
// (1 drawn on the default printer's pages, 2 sent to it as text, anything else or
// missing: not printed). The lines are written to <install>/cupom.txt (replaced
// whole, UTF-8, CR LF between lines) and put into the window's hidden text area.

// The history's copy. False after "IMPRESSORA NÃO ESTA ATIVA" when the file or the
// printer failed.
bool ImprimeCupomHistorico(int colunasPadrao, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                           QPlainTextEdit* Memo1);
// The credit control's copy. A failure of the file or of the printer is thrown
// (std::runtime_error) to the window.
void ImprimeCupomCredito(int colunasPadrao, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                         const QString& totalEmAberto, QPlainTextEdit* Memo2);
// The second copy, sent to the output that [Cupom] porta names (SaidaCupom.h). False
// after "IMPRESSORA NÃO ESTA ATIVA" when there is no usable output or it failed.
bool ImprimeSegundaVia(int colunas, const EmpresaDoCupom& empresa, const VendaDoCupom& venda);

// The file every history or credit copy rewrites.
QString arquivoCupomTxt();

inline const QString kImpressoraInativa = QStringLiteral("IMPRESSORA NÃO ESTA ATIVA");

} // namespace Kordane
