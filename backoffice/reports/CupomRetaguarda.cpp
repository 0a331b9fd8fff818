/*
 * Builds the text lines of three receipt copies from a sale's stored data and sends them out. The
 * history and credit copies share monta and imprime: settings are read, lines built, cupom.txt
 * replaced, the text area filled, and printing comes last, so a printer failure leaves the file
 * and the text area already updated. The second copy has its own layout and goes through
 * EscolheDestino and EnviaCupom, touching neither the file nor a text area. Failures travel as
 * exceptions, which the history and second-copy functions turn into a warning and false, while the
 * credit one lets them reach its caller.
 */
#include "CupomRetaguarda.h"

#include "Clock.h"
#include "ConfiguracaoCupom.h"
#include "MessageBoxes.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "PrinterOutput.h"
#include "SaidaCupom.h"
#include "untImpressao.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <cstdint>
#include <stdexcept>

namespace Kordane {

namespace {

// Selects the two differences inside monta: the cash line, printed for Historico alone, and the
// source of TOTAL A PAGAR.
enum class Copia { Historico, Credito };

QString quantidade(Money v) { return formatDecimal(v, 3, true); } // #,###,###,##0.000
QString valor(Money v) { return formatDecimal(v, 2, true); }      // #,###,###,##0.00 and ##,###,##0.00

QString traco(int W) { return Replicate(QStringLiteral("-"), W); }

// The date line: the long form where the width has room for it.
QString linhaDaData(int W, const QDate& data, const QTime& hora, qint64 numero) {
    const QString d = data.toString(QStringLiteral("dd/MM/yyyy"));
    const QString doc = QStringLiteral("DOC.") + StrZero(QString::number(numero), 6);
    // With the time the line takes 10 + 2 + 8 + 3 + 10 = 33 characters for a six-digit number,
    // which fits from 36 columns on; the short form takes 10 + 2 + 10 = 22.
    if (W > 35)
        return d + QStringLiteral(", ") + hora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("   ") + doc;
    return d + QStringLiteral("  ") + doc;
}

// Lines 0 to 3: the shop. Centred lines take the width as an 8-bit number, as the
// point of sale's receipt does.
void cabecalho(QStringList& l, int W, const EmpresaDoCupom& e) {
    const auto w = static_cast<std::uint8_t>(W);
    l << PadC(e.fantasia, w) << PadC(QStringLiteral("Tel: ") + e.telefone, w)
      << PadC(QStringLiteral("CNPJ: ") + ::FormataCNPJ(e.cnpj), w) << PadC(e.endereco, w);
}

// totalAPagar is text already formatted by the caller and is read for Credito alone, so the
// history copy can pass an empty string.
QStringList monta(Copia copia, int W, const EmpresaDoCupom& e, const VendaDoCupom& v, const QString& totalAPagar) {
    // Label and value get half the width each. An odd width loses a column: 29 gives 14 + 14 = 28.
    const int H = W / 2;
    const auto w = static_cast<std::uint8_t>(W);
    QStringList l;
    cabecalho(l, W, e);
    // The date and time are those of the sale, unlike the second copy, which carries the moment of
    // printing.
    l << linhaDaData(W, v.data, v.hora, v.numero) << traco(W)
      << PadC(QStringLiteral("COMPROVANTE SEM VALOR FISCAL"), w) << traco(W) << QString()
      << QStringLiteral("CLIENTE: ") + v.cliente << QStringLiteral("CPF: ") + v.cpf
      << QStringLiteral("FORMA DE PGTO: ") + v.formaPagamento << QString() << traco(W)
      << (W > 35 ? QStringLiteral("PRODUTO      ") + u'\t' + QStringLiteral("    QTD  X  VL.UNIT  TOTAL")
                 : QStringLiteral("PRODUTO QTD  X  VL.UNIT TOTAL"))
      << traco(W);
    for (const ItemDoCupom& item : v.itens) {
        // T is computed back from U instead of being copied from valorItem, so it follows any
        // rounding made by the division. Two units charged 10.00 in all give U = 5.00 and T =
        // 10.00.
        const Money U = item.unitario();
        // The unit value times the quantity, as the original's currency product; a
        // line of quantity 0 prints its stored amount.
        const Money T = item.quantidade.isZero() ? item.valorItem : U.timesHalfEven(item.quantidade);
        l << item.nome.left(W)
          << Padr(quantidade(item.quantidade) + QStringLiteral("  X  ") + valor(U) + QStringLiteral("   ") + valor(T), W);
    }
    auto par = [&](const QString& rotulo, const QString& texto) { l << Padl(rotulo, H) + Padr(texto, H); };
    l << traco(W);
    par(QStringLiteral("TOTAL CUPOM:   R$ "), valor(v.total));
    par(QStringLiteral("DESCONTO:      R$ "), valor(v.desconto));
    par(QStringLiteral("ACRÉSCIMO:     R$ "), valor(v.taxaCartao));
    // Payment code 1 is the one that gets the cash line. VendaDoCupom has no field for the amount
    // handed over, so it is rebuilt as total plus change: a sale of 42.50 with 7.50 of change
    // prints 50.00.
    if (copia == Copia::Historico && v.codFpgto == 1)
        par(QStringLiteral("DINHEIRO:      R$ "), valor(v.total + v.troco));
    par(QStringLiteral("VALOR TROCO:   R$ "), valor(v.troco));
    par(QStringLiteral("TOTAL A PAGAR: R$ "), copia == Copia::Historico ? valor(v.total) : totalAPagar);
    l << traco(W) << PadC(e.mensagem, w) << traco(W) << QString() << QString();
    return l;
}

// The receipt's settings as the history and credit copies use them.
struct Leitura {
    int W = 40;
    int fonte = 8;
    int largura = 0;
    int tipoCupo = 0;
    CanvasLayout layout;
};

// W has to be settled before fonte, whose default depends on it. A caller with no width of its own
// can pass 0, which becomes 40.
Leitura leConfiguracao(int colunasPadrao) {
    const ConfiguracaoCupom c = ConfiguracaoCupom::ler(Paths::configIni());
    Leitura r;
    r.W = c.colunasOu(colunasPadrao >= 1 ? colunasPadrao : 40);
    // The paper's preset: 7 points on the narrow receipt, 8 on the wide one.
    r.fonte = c.Fonte.value_or(r.W <= 29 ? 7 : 8);
    r.largura = c.LarguraCupom.value_or(0);
    // The default 0 matches neither printing branch of imprime: the file and the text area are
    // still written.
    r.tipoCupo = c.TipoCupo.value_or(0);
    r.layout.fontSize = r.fonte;
    r.layout.lineSpacing = c.EspacoLinha.value_or(0);
    r.layout.topMargin = c.MargemSuperior.value_or(0);
    r.layout.leftMargin = c.MargemEsquerda.value_or(0);
    return r;
}

void gravaCupomTxt(const QStringList& linhas) {
    // The result is not checked here because a folder that could not be created makes the open
    // below fail, and that throws.
    QDir().mkpath(Paths::installDir());
    // QSaveFile writes to a temporary file and replaces cupom.txt only at commit, so a failure
    // leaves the previous receipt intact.
    QSaveFile f(arquivoCupomTxt());
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(f.fileName(), f.errorString()).toStdString());
    f.write(linhas.join(QStringLiteral("\r\n")).toUtf8());
    // commit also fails when an earlier write did, so this one test covers the write above.
    if (!f.commit())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar %1: %2").arg(f.fileName(), f.errorString()).toStdString());
}

void mostraNoMemo(QPlainTextEdit* memo, const Leitura& r, const QStringList& linhas) {
    if (!memo)
        return;
    // QFont needs a point size above zero; a setting of zero or less falls back to 8.
    QFont font(QStringLiteral("Courier New"), r.fonte > 0 ? r.fonte : 8);
    // Where Courier New is missing, the hint asks for another fixed-pitch font; the columns are
    // aligned with spaces and would shift in a proportional one.
    font.setStyleHint(QFont::Monospace);
    memo->setFont(font);
    if (r.largura > 0)
        memo->setFixedWidth(r.largura);
    memo->setPlainText(linhas.join(u'\n'));
}

// Writes the file and the text area, then prints as TipoCupo says. Throws on failure.
void imprime(Copia copia, int colunasPadrao, const EmpresaDoCupom& e, const VendaDoCupom& v,
             const QString& totalAPagar, QPlainTextEdit* memo) {
    const Leitura r = leConfiguracao(colunasPadrao);
    const QStringList linhas = monta(copia, r.W, e, v, totalAPagar);
    // Emptied before the file is written, so if that throws the area stays empty instead of
    // showing the previous receipt.
    if (memo)
        memo->clear();
    gravaCupomTxt(linhas);
    mostraNoMemo(memo, r, linhas);
    if (r.tipoCupo == 1)
        printerOutput().printOnCanvas(linhas, r.layout);
    else if (r.tipoCupo == 2)
        printerOutput().printText(linhas, r.fonte);
}

} // namespace

Money ItemDoCupom::unitario() const { return quantidade.isZero() ? valorItem : valorItem.dividedBy(quantidade); }

QString arquivoCupomTxt() { return Paths::installDir() + QStringLiteral("/cupom.txt"); }

QStringList MontaCupomHistorico(int W, const EmpresaDoCupom& empresa, const VendaDoCupom& venda) {
    return monta(Copia::Historico, W, empresa, venda, QString());
}

QStringList MontaCupomCredito(int W, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                              const QString& totalEmAberto) {
    return monta(Copia::Credito, W, empresa, venda, totalEmAberto);
}

// Unlike monta, this copy prints each line's stored total without recomputing it, uses one product
// heading for every width, has no discount, surcharge or change rows, and closes with a fixed
// message instead of empresa.mensagem.
QStringList MontaSegundaVia(int W, const EmpresaDoCupom& e, const VendaDoCupom& v, const QDateTime& agora) {
    const auto w = static_cast<std::uint8_t>(W);
    QStringList l;
    cabecalho(l, W, e);
    l << linhaDaData(W, agora.date(), agora.time(), v.numero) << traco(W)
      << PadC(QStringLiteral("COMPROVANTE SEM VALOR FISCAL"), w) << traco(W) << QString()
      << QStringLiteral("CLIENTE: ") + v.cliente << QStringLiteral("FORMA DE PGTO: ") + v.formaPagamento << QString()
      << traco(W) << QStringLiteral("PRODUTO") + u'\t' + QStringLiteral(" QTD  X  VL.UNIT  TOTAL") << traco(W);
    for (const ItemDoCupom& item : v.itens)
        l << item.nome.left(W)
          << Padr(quantidade(item.quantidade) + QStringLiteral("  X  ") + valor(item.unitario())
                      + QStringLiteral("     ") + valor(item.valorItem),
                  W);
    l << traco(W) << Padr(QStringLiteral("TOTAL CUPOM: R$ ") + valor(v.total), W) << traco(W)
      << PadC(QStringLiteral("OBRIGADO PELA PREFERENCIA"), w) << traco(W) << QString() << QString() << QString();
    return l;
}

bool ImprimeCupomHistorico(int colunasPadrao, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                           QPlainTextEdit* Memo1) {
    try {
        imprime(Copia::Historico, colunasPadrao, empresa, venda, QString(), Memo1);
        return true;
    } catch (const std::exception&) {
        // The exception's own text is dropped: a file failure and a printer failure show the same
        // message.
        showWarning(kImpressoraInativa);
        return false;
    }
}

void ImprimeCupomCredito(int colunasPadrao, const EmpresaDoCupom& empresa, const VendaDoCupom& venda,
                         const QString& totalEmAberto, QPlainTextEdit* Memo2) {
    imprime(Copia::Credito, colunasPadrao, empresa, venda, totalEmAberto, Memo2);
}

bool ImprimeSegundaVia(int colunas, const EmpresaDoCupom& empresa, const VendaDoCupom& venda) {
    try {
        const QString porta = ConfiguracaoCupom::ler(Paths::configIni()).porta.value_or(QString());
        const DestinoCupom destino = EscolheDestino(porta, maquinaAtual());
        // Tested before the lines are built, so without an output nothing is composed or sent.
        if (destino.tipo == DestinoCupom::Tipo::Nenhum) {
            showWarning(kImpressoraInativa);
            return false;
        }
        // The width comes from the caller, or is 40 when below 1; of the settings this copy uses
        // porta alone.
        EnviaCupom(destino, MontaSegundaVia(colunas >= 1 ? colunas : 40, empresa, venda, appClock().now()));
        return true;
    } catch (const std::exception&) {
        showWarning(kImpressoraInativa);
        return false;
    }
}

} // namespace Kordane
