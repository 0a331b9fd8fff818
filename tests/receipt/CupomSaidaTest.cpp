// The receipt as it reaches the printer: drawn on pages (here a PDF file, read back
// as text) or sent as a text stream to a print queue.
#include "untImpressao.h"

#include "Clock.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "PrinterOutput.h"
#include "PrivateCups.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number with a decimal
// comma: "12,5" is twelve and a half.
Money m(const char* text) { return *parseDecimalBr(QString::fromUtf8(text)); }

CupomCabecalho cabecalho() {
    CupomCabecalho c;
    c.fantasia = "MERCADO BOM";
    c.telefone = "1133334444";
    c.cnpj = "12345678000195";
    c.endereco = "RUA A, 10";
    c.numeroVenda = "12";
    c.cliente = "JOSÉ DA SILVA";
    c.cpf = "123.456.789-09";
    c.formaPagamento = "DINHEIRO";
    return c;
}

// The totals are ready-made text and must agree with the items by hand: 2 x 12,5 = 25 and 2,5 x 5
// = 12,5 add up to 37,50, and 50,00 received leaves 12,50 change.
CupomVenda venda() {
    CupomVenda v;
    v.subTotal = "37,50";
    v.desconto = "0,00";
    v.adicional = "0,00";
    v.recebido = "50,00";
    v.condPagto = "1";
    v.troco = "12,50";
    v.total = "37,50";
    v.mensagem = "VOLTE SEMPRE";
    v.itens = {{"CAFÉ TORRADO 500G", m("2"), m("12,5"), m("25")}, {"AÇÚCAR", m("2,5"), m("5"), m("12,5")}};
    return v;
}

class CupomSaidaTest : public ::testing::Test {
protected:
    void SetUp() override { setClock(&clock_); }
    void TearDown() override {
        // The mode lasts for the whole run: the next receipt of the run prints nothing
        // unless its settings say so.
        IniFile(ini()).writeInteger("Cupom", "TipoCupo", 0);
        ImprimeCupom(40, cabecalho(), venda(), ini());
        setPrinterOutput(nullptr);
        // The clock is a member of the fixture, so the global pointer to it is dropped before the
        // fixture is destroyed.
        setClock(nullptr);
    }
    QString ini() const { return dir_.filePath("Cofiguracao.ini"); }
    // ImprimeCupom reads these values from the file, so this must run before it. In these tests
    // tipoCupo 1 draws on the printer output, 2 feeds the print command and 0 prints nothing.
    void settings(int tipoCupo, int fonte) {
        IniFile(ini()).writeInteger("Cupom", "TipoCupo", tipoCupo);
        IniFile(ini()).writeInteger("Cupom", "Fonte", fonte);
        IniFile(ini()).writeInteger("Cupom", "MargemSuperior", 40);
        IniFile(ini()).writeInteger("Cupom", "MargemEsquerda", 30);
    }

    QTemporaryDir dir_;
    FixedClock clock_{QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))};
};

TEST_F(CupomSaidaTest, CanvasPrintToAPdfHoldsEveryLine) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir_.filePath("cupom.pdf");
    QtPrinterOutput printer(pdf);
    setPrinterOutput(&printer);
    settings(1, 9);
    // The returned lines serve as the expected text, so the test compares what was printed with
    // what was laid out.
    const QStringList lines = ImprimeCupom(40, cabecalho(), venda(), ini());

    QProcess process;
    // With -layout the columns of a row stay on one line, as the comparison by line needs; the
    // final "-" sends the text to standard output.
    process.start(pdftotext, {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList read;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (!line.trimmed().isEmpty() && line.trimmed() != QLatin1String("\f"))
            read << line.simplified();
    // Every line of the receipt, in its order; spacing is the PDF reader's own.
    QStringList wanted;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            wanted << line.simplified();
    EXPECT_EQ(read, wanted);
    // Two empty lists would also be equal; this known line rules that out.
    EXPECT_TRUE(wanted.contains("COMPROVANTE SEM VALOR FISCAL"));
}

// The usual receipt printer: a queue without a driver of a real print server. The
// receipt reaches the printer in its own code page 850 with CR LF, never as UTF-8.
TEST_F(CupomSaidaTest, TextStreamPrintReachesARawQueueInCodePage850) {
    PrivateCups cups({{"Recibo", PrivateCups::Queue::Kind::Raw, true, true}});
    ORVIA_REQUIRE_CUPS(cups);
    settings(2, 10);
    const QStringList lines = ImprimeCupom(40, cabecalho(), venda(), ini());

    const QByteArray printed = cups.printed("Recibo");
    EXPECT_EQ(printed, receiptPrinterText(lines));
    EXPECT_TRUE(printed.contains("\r\nCLIENTE: JOS\x90 DA SILVA\r\n")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("\r\nA\x80\xe9" "CAR\r\n")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("\xc3")) << "no UTF-8 sequence";
    EXPECT_TRUE(lines.contains("CLIENTE: JOSÉ DA SILVA"));
    EXPECT_TRUE(lines.contains(QString(17, u' ') + "2,000  X  12,50   25,00"));
}

} // namespace
