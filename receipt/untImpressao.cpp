/*
 * Lays a sale out as text lines of a fixed column count, then shows and prints them. ImprimeCupom
 * leads: it reads the settings, has MontaCupom build the lines with the padding helpers, fills the
 * memo and picks a print routine. The output mode is kept between receipts in a variable of this
 * file, so one receipt can affect the next.
 */
#include "untImpressao.h"

#include "Clock.h"
#include "ConfiguracaoCupom.h"
#include "NumberFormat.h"
#include "PrinterOutput.h"

#include <QFont>
#include <QPlainTextEdit>
#include <stdexcept>

QString PadC(const QString& S, std::uint8_t N) {
    const qsizetype width = N;
    if (width < S.size())
        return QString();
    // "abc" in 10 columns gets (10 - 3) / 2 = 3 spaces; an odd space left over falls on the right,
    // where nothing is added.
    return QString((width - S.size()) / 2, u' ') + S;
}

namespace {

void checkWidth(int N) {
    if (N < 0)
        throw std::invalid_argument("Format error: negative width");
}

} // namespace

QString Padl(const QString& S, int N) {
    checkWidth(N);
    return S.left(N).leftJustified(N, u' ');
}

QString Padr(const QString& S, int N) {
    checkWidth(N);
    return S.left(N).rightJustified(N, u' ');
}

QString Replicate(const QString& C, int N) {
    return N <= 0 ? QString() : C.repeated(N);
}

QString StrZero(const QString& S, int N) {
    // "47" with N = 6 becomes "000047".
    return N > S.size() ? QString(N - S.size(), u'0') + S : S;
}

QString FormataCNPJ(const QString& S) {
    if (S.isEmpty())
        return QString();
    // The separators are written even where digits are lacking: "12" gives "12../-". Only an empty
    // text stays empty, thanks to the test above.
    return S.mid(0, 2) + u'.' + S.mid(2, 3) + u'.' + S.mid(5, 3) + u'/' + S.mid(8, 4) + u'-' + S.mid(12, 2);
}

namespace {

// The output mode of the previous receipt of this run (0 before the first).
int g_tipoCupo = 0;

} // namespace

// The note is cut in steps of W, so W must be at least 1 for that loop to end. ImprimeCupom takes
// W from colunasOu, which accepts a setting only from 1 up; the caller's default must keep the
// same rule.
QStringList MontaCupom(int W, const CupomCabecalho& c, const CupomVenda& v, const QDateTime& agora) {
    const std::uint8_t largura = static_cast<std::uint8_t>(W); // centred lines: an 8-bit width
    // Amount lines are two halves of H columns. An odd W leaves one column unused: 41 gives 20 +
    // 20. The labels have 18 characters, so they stand whole from W = 36 on.
    const int H = W / 2;
    const QString traco = Replicate(QStringLiteral("-"), W);
    const QString data = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    const QString doc = QStringLiteral("DOC.") + StrZero(c.numeroVenda, 6);

    // The only amount that is parsed; the other totals are copied as displayed. It is done before
    // the first line is built, so a bad text yields no partial receipt.
    const std::optional<Money> desconto = parseDecimalBr(v.desconto);
    if (!desconto)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor válido").arg(v.desconto).toStdString());

    QStringList l;
    l << PadC(c.fantasia, largura)
      << PadC(QStringLiteral("Tel: ") + c.telefone, largura)
      << PadC(QStringLiteral("CNPJ: ") + FormataCNPJ(c.cnpj), largura)
      << PadC(c.endereco, largura)
      << (W > 35 ? data + QStringLiteral(", ") + hora + QStringLiteral("   ") + doc : data + QStringLiteral("  ") + doc)
      << traco
      << PadC(QStringLiteral("COMPROVANTE SEM VALOR FISCAL"), largura)
      << traco
      << QStringLiteral("CLIENTE: ") + c.cliente
      << QStringLiteral("CPF: ") + c.cpf
      << QStringLiteral("FORMA DE PGTO: ") + c.formaPagamento
      << traco
      << (W > 35 ? QStringLiteral("PRODUTO      ") + u'\t' + QStringLiteral("    QTD  X  VL.UNIT  TOTAL")
                 : QStringLiteral("PRODUTO QTD  X  VL.UNIT TOTAL"))
      << traco;
    for (const CupomItem& item : v.itens) {
        const QString Q = formatDecimal(item.qtd, 3, true);
        const QString U = formatDecimal(item.vl_item, 2, true);
        const QString T = formatDecimal(item.total, 2, true);
        l << item.descricao.left(W) << Padr(Q + QStringLiteral("  X  ") + U + QStringLiteral("   ") + T, W);
    }
    l << traco
      << Padl(QStringLiteral("TOTAL CUPOM:   R$ "), H) + Padr(v.subTotal, H)
      << Padl(QStringLiteral("DESCONTO:      R$ "), H) + Padr(formatDecimal(*desconto, 2, true), H)
      << Padl(QStringLiteral("ACRÉSCIMO:     R$ "), H) + Padr(v.adicional, H);
    if (v.condPagto == QLatin1String("1"))
        l << Padl(QStringLiteral("DINHEIRO:      R$ "), H) + Padr(v.recebido, H);
    l << Padl(QStringLiteral("VALOR TROCO:   R$ "), H) + Padr(v.troco, H)
      << Padl(QStringLiteral("TOTAL A PAGAR: R$ "), H) + Padr(v.total, H)
      << traco
      << PadC(v.mensagem, largura)
      << traco
      << QString()
      << QString();
    // The note in pieces of W characters, while the note is longer than the piece's
    // start (its last character is the line feed the closing panel leaves).
    for (qsizetype inicio = 0; c.observacao.size() > inicio + 1; inicio += W)
        l << c.observacao.mid(inicio, W);
    // With W = 40, a note of 80 characters plus its line feed gives pieces at 0 and 40; at 80 the
    // test 81 > 81 fails, so no line is added for the line feed alone.
    return l;
}

QStringList ImprimeCupom(int colunasPadrao, const CupomCabecalho& cabecalho, const CupomVenda& venda,
                         const QString& arquivo, QPlainTextEdit* Memo2) {
    const ConfiguracaoCupom cupom = ConfiguracaoCupom::ler(arquivo);
    const int largura = cupom.LarguraCupom.value_or(0);
    // No usable width: the caller's column count.
    const int W = cupom.colunasOu(colunasPadrao);
    // Any value present is remembered, also one that prints nothing, and a later receipt without
    // the key then prints nothing either.
    g_tipoCupo = cupom.TipoCupo.value_or(g_tipoCupo);

    const QStringList linhas = MontaCupom(W, cabecalho, venda, appClock().now());
    if (Memo2) {
        // The columns are lined up by counting characters, which only works in a font of equal
        // widths.
        QFont font(QStringLiteral("Courier New"), 8);
        font.setStyleHint(QFont::Monospace);
        Memo2->setFont(font);
        if (largura > 0)
            Memo2->setFixedWidth(largura);
        // Filled before printing, so the receipt is on screen even when the printer throws.
        Memo2->setPlainText(linhas.join(u'\n'));
    }
    if (g_tipoCupo == 1)
        ImprimirMemoComCanvas(linhas, arquivo);
    else if (g_tipoCupo == 2)
        ImprimirMemo(linhas, arquivo);
    return linhas;
}

void ImprimirMemoComCanvas(const QStringList& linhas, const QString& arquivo) {
    // The settings are read again from the file, so this can be called with ready lines, without
    // ImprimeCupom. Missing keys go to the printer as 0.
    const ConfiguracaoCupom cupom = ConfiguracaoCupom::ler(arquivo);
    CanvasLayout layout;
    layout.fontSize = cupom.Fonte.value_or(0);
    layout.lineSpacing = cupom.EspacoLinha.value_or(0);
    layout.topMargin = cupom.MargemSuperior.value_or(0);
    layout.leftMargin = cupom.MargemEsquerda.value_or(0);
    printerOutput().printOnCanvas(linhas, layout);
}

void ImprimirMemo(const QStringList& linhas, const QString& arquivo) {
    // Only the font size applies to text output; line spacing and margins are used just by the
    // drawn form.
    printerOutput().printText(linhas, ConfiguracaoCupom::ler(arquivo).Fonte.value_or(0));
}
