// The sales history window: its filters, count and total, the report of the list,
// the receipt copy and the delete of a sale, as a user works them.
#include "Clock.h"
#include "CupomRetaguarda.h"
#include "ModeloDataset.h"
#include "RecordingPrinter.h"
#include "ReportTestSupport.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmConsClientes.h"
#include "Udm.h"
#include "Uhistorico.h"
#include "VendasStore.h"
#include "VendasTestSupport.h"

#include "Ubibliotecas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <gmock/gmock.h>

namespace {

using Answer = MessageBoxes::Answer;
using ::testing::HasSubstr;

// Each test starts with a window opened on a fixed clock, 15 March 2024 at 18:00. The sales 101 to
// 106 come from the base fixture, so the expected lists and sums depend on its data.
class HistoricoTest : public VendasFixture {
protected:
    void SetUp() override {
        VendasFixture::SetUp();
        // The clock goes in before the window is built, because the window takes both of its dates
        // from it.
        setClock(&relogio);
        w = std::make_unique<Tfrm_Historico>(dm, 7);
        w->show();
    }
    void TearDown() override {
        // The window goes first, while the clock and the database it uses are still in place. The
        // clock is then cleared, since it was set by pointer and relogio dies with the fixture.
        w.reset();
        setClock(nullptr);
        VendasFixture::TearDown();
    }
    QList<qint64> lista() const {
        QList<qint64> n;
        for (int i = 0; i < w->Q_Venda->recordCount(); ++i)
            n << w->Q_Venda->row(i)[u"cod_vendas"].toInt();
        return n;
    }
    // A click on the row of the sale, as the user makes it.
    void clica(qint64 venda) {
        // A sale that is not listed gives -1. The assert then leaves this helper but not the test
        // that called it, so no click is sent.
        const int linha = lista().indexOf(venda);
        ASSERT_GE(linha, 0);
        QTableView* g = w->BG1;
        const QRect r = g->visualRect(g->model()->index(linha, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The user sets the period: the end date's change runs the list (the same end date
    // chosen again runs it too).
    void periodo(QDate inicio, QDate fim) {
        // The start goes first so that the query run by the end date sees both. A fresh window
        // ends on 15 March: periodo(14, 15) finds the same end date, for which Qt sends no change
        // signal, and calls dt2Change itself, while periodo(14, 16) sets the date.
        w->dt1->setDate(inicio);
        if (w->dt2->date() == fim)
            w->dt2Change();
        else
            w->dt2->setDate(fim);
    }

    FixedClock relogio{QDateTime(QDate(2024, 3, 15), QTime(18, 0))};
    ScriptedMessageBoxes boxes;
    TDmDados dm;
    std::unique_ptr<Tfrm_Historico> w;
};

TEST_F(HistoricoTest, TheFiltersTheCountAndTheTotal) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Historico de vendas"));
    EXPECT_EQ(w->dt1->date(), QDate(2024, 3, 15));
    EXPECT_EQ(w->dt2->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(w->Q_Venda->isActive()); // closed until a filter changes
    EXPECT_EQ(w->Panel5->text(), QStringLiteral("0 VENDAS ENCONTADAS"));
    EXPECT_EQ(w->lbTotal->text(), QStringLiteral("0,00"));

    struct Caso {
        std::function<void()> filtra;
        QList<qint64> lista;
        const char* panel;
        const char* total;
        const char* nome;
    };
    // The cases run in order on one window, each on the filters left by the one before, so they
    // cannot be reordered. Widening the period by one day adds sale 101: 97,00 + 47,50 = 144,50.
    // Sale 101 is later found by its number although the client field still holds 999, so the
    // number is not combined with the client.
    const Caso casos[] = {
        {[&] { w->dt2->setDate(QDate(2024, 3, 16)); }, {102, 103, 104, 105}, "4 VENDAS ENCONTRADAS", "R$ 97,00", ""},
        {[&] { periodo(QDate(2024, 3, 14), QDate(2024, 3, 16)); }, {101, 102, 103, 104, 105}, "5 VENDAS ENCONTRADAS",
         "R$ 144,50", ""},
        {[&] { digita(w->EdtCodcLI, QString::number(ana)); }, {102, 103}, "2 VENDAS ENCONTRADAS", "R$ 58,00", "ANA SILVA"},
        // Cleared: the name goes, the list stays.
        {[&] { w->EdtCodcLI->clear(); }, {102, 103}, "2 VENDAS ENCONTRADAS", "R$ 58,00", ""},
        {[&] { digita(w->EdtCodcLI, QStringLiteral("999")); }, {}, "0 VENDAS ENCONTRADAS", "R$ 0,00",
         "Nenhum encontrado..."},
        {[&] { digita(w->edtVenda, QStringLiteral("101")); }, {101}, "1 VENDAS ENCONTRADAS", "R$ 47,50",
         "Nenhum encontrado..."},
        {[&] { w->edtVenda->clear(); digita(w->edtVenda, QStringLiteral("12a")); }, {}, "0 VENDAS ENCONTRADAS", "R$ 0,00",
         "Nenhum encontrado..."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.panel);
        c.filtra();
        EXPECT_EQ(lista(), c.lista);
        EXPECT_EQ(w->Panel5->text(), QString::fromLatin1(c.panel));
        EXPECT_EQ(w->lbTotal->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(w->EdtNomecli->text(), QString::fromUtf8(c.nome));
    }
    EXPECT_EQ(w->edtVenda->text(), QStringLiteral("12A")); // typed in capitals
    EXPECT_TRUE(boxes.shown().empty());
}

// Moving through the client search's rows follows them in the history's client filter.
TEST_F(HistoricoTest, TheClientSearchDrivesTheClientFilter) {
    // The steps are handed over before the click, since the search opens and closes inside
    // click(); the checks after it read what the steps gathered.
    QStringList codigos;
    quandoAbrir([&](QWidget* janela) {
        auto* consulta = qobject_cast<TFrmConsClientes*>(janela);
        ASSERT_NE(consulta, nullptr);
        consulta->ComboCons->setCurrentIndex(consulta->ComboCons->findText(QStringLiteral("NOME")));
        consulta->EdtCons->setText(QStringLiteral("A"));
        consulta->BtnOK->click();
        for (int i = 0; i < consulta->modelo->rowCount(); ++i) {
            // A move of the current row must reach the history at once: its client field is read
            // while the search is still open.
            consulta->DBGrid->setCurrentIndex(consulta->modelo->index(i, 0));
            codigos << w->EdtCodcLI->text();
        }
        consulta->close();
    });
    w->BtnConsCli->click();
    EXPECT_TRUE(codigos.contains(QString::number(ana)));
    EXPECT_EQ(w->EdtCodcLI->text(), codigos.last());
    EXPECT_FALSE(w->EdtNomecli->text().isEmpty());
}

// The buttons act on the sale clicked in the list as it stands; nothing is asked
// without one, and a new query clears the choice.
TEST_F(HistoricoTest, TheReceiptAndTheDeleteActOnlyOnAClickedSale) {
    // No list has been run yet, so there is no sale to act on. These two clicks, like the two
    // after the second period, must raise no question; the one check at the end covers all four.
    w->BitBtn2->click();
    w->BitBtn3->click();
    periodo(QDate(2024, 3, 14), QDate(2024, 3, 16));
    clica(101);
    EXPECT_EQ(w->spCodVenda, 101);
    // The end date moves from the 16th to the 15th, so the list runs again. Sale 101, of the 14th,
    // is still inside the period, yet the choice goes back to 0.
    periodo(QDate(2024, 3, 14), QDate(2024, 3, 15));
    EXPECT_EQ(w->spCodVenda, 0);
    w->BitBtn2->click();
    w->BitBtn3->click();
    EXPECT_TRUE(boxes.shown().empty());
}

// Answers No and then Yes to the same question: the first click prints nothing, and the second
// prints once, fills the memo and writes the text file. The sale stays chosen between the two
// clicks.
TEST_F(HistoricoTest, TheReceiptCopyOfTheClickedSale) {
    RaizDeTeste::configuracao().writeInteger(QStringLiteral("Cupom"), QStringLiteral("TipoCupo"), 2);
    RecordingPrinter impressora;
    periodo(QDate(2024, 3, 14), QDate(2024, 3, 16));
    clica(101);
    boxes.expectQuestion(QStringLiteral("DESEJA IMPRIMIR O CUPOM REFERENTE A VENDA DE N° 101?"), Answer::No);
    w->BitBtn2->click();
    EXPECT_TRUE(impressora.prints.empty());
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Imprimir Cupom"));

    boxes.expectQuestion(QStringLiteral("DESEJA IMPRIMIR O CUPOM REFERENTE A VENDA DE N° 101?"), Answer::Yes);
    w->BitBtn2->click();
    VendasStore store(db);
    // The expected lines are computed, not written out, so the test follows changes in the layout;
    // the DINHEIRO line below is the one piece of text it pins down.
    const QStringList esperadas = MontaCupomHistorico(40, store.empresaDoCupom(), *store.vendaDoCupom(101));
    ASSERT_EQ(impressora.prints.size(), 1u);
    EXPECT_EQ(impressora.prints[0].lines, esperadas);
    EXPECT_EQ(w->Memo1->toPlainText(), esperadas.join(u'\n'));
    EXPECT_THAT(esperadas.join(u'\n').toStdString(), HasSubstr("DINHEIRO:      R$                  50,00"));
    // Opened without text mode, so the line ends are compared as bytes: CR LF between the lines,
    // none after the last.
    QFile cupom(arquivoCupomTxt());
    ASSERT_TRUE(cupom.open(QIODevice::ReadOnly));
    EXPECT_EQ(cupom.readAll(), esperadas.join(QStringLiteral("\r\n")).toUtf8());
    EXPECT_EQ(boxes.shown().size(), 2u);
}

// The delete asks its questions in a fixed order: the delete itself, the settled credit, the
// closed till. The first round refuses at the last one, and the sale must survive although two
// answers were Yes. The second round needs no new click on the row, because a refusal leaves the
// sale chosen.
TEST_F(HistoricoTest, DeletingASaleAsksAboutASettledCreditAndAClosedTill) {
    const qint64 maria = usuario(QStringLiteral("MARIA"), 1);
    caixa(maria, QDate(2024, 3, 15), "0", "F");
    periodo(QDate(2024, 3, 15), QDate(2024, 3, 15));

    clica(103);
    boxes.expectQuestion(QStringLiteral("Você Deseja Excluir a Venda N° 103 ?"), Answer::Yes)
        .expectQuestion(QStringLiteral("Esta venda já foi paga no crediário. Excluir mesmo assim?"), Answer::Yes)
        .expectQuestion(QStringLiteral("O caixa do dia desta venda já foi fechado. Excluir mesmo assim?"), Answer::No);
    w->BitBtn3->click();
    EXPECT_TRUE(existe(103));
    ASSERT_EQ(boxes.shown().size(), 3u);
    for (const ScriptedMessageBoxes::Shown& s : boxes.shown()) {
        EXPECT_EQ(s.caption, QStringLiteral("Excluir venda"));
        EXPECT_EQ(s.defaultAnswer, Answer::No);
    }

    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Você Deseja Excluir a Venda N° 103 ?"), Answer::Yes)
        .expectQuestion(QStringLiteral("Esta venda já foi paga no crediário."), Answer::Yes)
        .expectQuestion(QStringLiteral("O caixa do dia desta venda já foi fechado."), Answer::Yes);
    w->BitBtn3->click();
    EXPECT_FALSE(existe(103));
    // The goods of the sale go back into stock, the list is run again and the choice is cleared,
    // all from the one delete.
    EXPECT_EQ(estoque(arroz).toMoney(), vl("51"));
    EXPECT_EQ(lista(), QList<qint64>({102, 104}));
    EXPECT_EQ(w->lbTotal->text(), QStringLiteral("R$ 55,00"));
    EXPECT_EQ(w->spCodVenda, 0);
    EXPECT_EQ(boxes.last(), QStringLiteral("A venda N° 103 foi excluida!"));
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("venda excluida"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Warning);

    // Deleted at another station meanwhile: nothing is given back twice.
    clica(104);
    // Goes straight to the store, so the window still lists 104 and keeps it chosen. This delete
    // returns the goods and leaves leite at 3; the window's own delete must then find no sale and
    // leave it at 3.
    VendasStore(db).excluiVenda(104);
    EXPECT_EQ(estoque(leite).toMoney(), vl("3"));
    boxes.clear();
    boxes.expectQuestion(QStringLiteral("Você Deseja Excluir a Venda N° 104 ?"), Answer::Yes);
    w->BitBtn3->click();
    EXPECT_EQ(boxes.last(), QStringLiteral("A venda N° 104 não foi encontrada!"));
    EXPECT_EQ(estoque(leite).toMoney(), vl("3"));
}

TEST_F(HistoricoTest, AFailedDeleteChangesNothingAndSaysWhy) {
    periodo(QDate(2024, 3, 15), QDate(2024, 3, 15));
    clica(102);
    // The trigger makes the server refuse to delete the row of vendas. The item lines and the
    // stock must then be as before, so whatever the delete had already changed has to be undone
    // with it.
    db.execute(QStringLiteral("create trigger falha_na_exclusao before delete on vendas for each row "
                              "signal sqlstate '45000' set message_text = 'falha de teste'"));
    boxes.expectQuestion(QStringLiteral("Você Deseja Excluir a Venda N° 102 ?"), Answer::Yes);
    w->BitBtn3->click();
    db.execute(QStringLiteral("drop trigger falha_na_exclusao"));
    EXPECT_THAT(boxes.last().toStdString(), HasSubstr("Erro ao excluir a venda!\n\nfalha de teste"));
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
    EXPECT_TRUE(existe(102));
    EXPECT_EQ(linhasDe(102), 2);
    EXPECT_EQ(estoque(cafe).toMoney(), vl("30"));
}

TEST_F(HistoricoTest, TheReportOfTheListAsFiltered) {
    installShippedTemplates();
    RecordingReports relatorios;
    periodo(QDate(2024, 3, 14), QDate(2024, 3, 16));
    boxes.expectQuestion(QStringLiteral("Deseja Imprimir O Relatório?"), Answer::Yes);
    w->BitBtn1->click();
    ASSERT_EQ(relatorios.runs.size(), 1u);
    const RecordingReports::Run& r = relatorios.runs[0];
    EXPECT_EQ(r.templatePath, templateInInstallFolder(QStringLiteral("historicoVendas.fr3")));
    EXPECT_EQ(r.exports, ReportExport::Pdf | ReportExport::Csv);
    // The date and the hour come from the fixed clock. The sum differs by 5,00 from the window's
    // 144,50 for the same period: that is the part of sale 106, which the window counts but does
    // not list.
    const std::string texto = r.text().toStdString();
    EXPECT_THAT(texto, HasSubstr("RELATÓRIO DE VENDAS"));
    EXPECT_THAT(texto, HasSubstr("15 de março de 2024"));
    EXPECT_THAT(texto, HasSubstr("ANA SILVA"));
    EXPECT_THAT(texto, HasSubstr("CREDIARIO"));
    EXPECT_THAT(texto, HasSubstr("R$ 139,50")); // the rows listed (the window's total counts 106 too)
    EXPECT_THAT(texto, HasSubstr("18:00 hs"));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Imprimir"));
}

} // namespace
