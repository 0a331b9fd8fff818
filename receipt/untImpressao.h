#pragma once

#include "Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QPlainTextEdit;

// Text work of the receipts, laid out in a fixed number of columns. Lengths count
// UTF-16 units, so an accented letter is one column.

// Centres S in N columns with leading spaces only; a text longer than the width is
// dropped (empty result), not cut. N is an 8-bit width, so 296 works as 40.
QString PadC(const QString& S, std::uint8_t N);
// S in exactly N columns, left-aligned (spaces after) or cut to its first N characters.
// A negative width is a format error (std::invalid_argument).
QString Padl(const QString& S, int N);
// S in exactly N columns, right-aligned (spaces before) or cut to its first N characters.
// A negative width is a format error (std::invalid_argument).
QString Padr(const QString& S, int N);
// C repeated N times; empty when N <= 0.
QString Replicate(const QString& C, int N);
// S with leading zeros up to N characters; a longer text is left as it is.
QString StrZero(const QString& S, int N);
// The 14 digits of a CNPJ as 99.999.999/9999-99; pieces beyond the text stay empty.
QString FormataCNPJ(const QString& S);

// ---------------------------------------------------------------------------
// The non-fiscal receipt ("COMPROVANTE SEM VALOR FISCAL").

// One cart line as the receipt prints it: its total is what the sale charged for
// the line (and stored), never computed again here, so that the receipt cannot show
// another amount than the one paid.
struct CupomItem {
    QString descricao;
    Money qtd;
    Money vl_item;
    Money total;
};

// What the sales screen shows when the receipt is built: the texts of its amount
// fields as displayed, the cart, and the shop's footer message.
struct CupomVenda {
    QString subTotal;   // edtSubToltal
    QString desconto;   // EdtDesconto, read as a number
    QString adicional;  // edtAdicional
    QString recebido;   // edtRecebido
    QString condPagto;  // EDT_CondPagto: the "DINHEIRO" line only for "1"
    QString troco;      // edtTroco
    QString total;      // EdtTotal
    QString mensagem;   // empresa.MENSAGEM
    std::vector<CupomItem> itens;
};

// The header texts the caller passes.
struct CupomCabecalho {
    QString fantasia;
    QString telefone;
    QString cnpj;
    QString endereco;
    QString numeroVenda;
    QString cliente;
    QString cpf;
    QString formaPagamento;
    QString observacao;
};

// The receipt's lines in W columns. Throws std::invalid_argument when the discount
// text is not a number.
QStringList MontaCupom(int W, const CupomCabecalho& cabecalho, const CupomVenda& venda, const QDateTime& agora);

// Builds the receipt in the layout of section [Cupom] of the settings file, puts it
// into the memo (when one is given) and prints it as TipoCupo says: 1 drawn on the
// default printer's pages, 2 sent as text to it, any other value not printed (a
// missing TipoCupo repeats the mode of the previous receipt of this run). Printer
// errors are thrown to the caller. Gives the receipt's lines.
QStringList ImprimeCupom(int colunasPadrao, const CupomCabecalho& cabecalho, const CupomVenda& venda,
                         const QString& arquivoConfiguracao, QPlainTextEdit* Memo2 = nullptr);

// Prints lines on the default printer's pages with the layout of [Cupom].
void ImprimirMemoComCanvas(const QStringList& linhas, const QString& arquivoConfiguracao);
// Sends lines as text to the default printer, in the font size of [Cupom].
void ImprimirMemo(const QStringList& linhas, const QString& arquivoConfiguracao);
