/*
 * Checks the helpers that the windows share: punctuation of document numbers, reading of whole
 * numbers, clearing and enabling of inputs, deletion after a question, and closing of datasets.
 * The two tests on inputs use one dialog with widgets of many kinds, so that what must change and
 * what must stay are checked side by side. The text and input tests work without a database.
 * Deletion runs against the brands table with scripted answers, and the rows left are read over a
 * second connection.
 */
#include "BackofficeTestSupport.h"
#include "EditMoeda.h"
#include "GrupoDeOpcoes.h"
#include "ScriptedMessageBoxes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;

TEST(Ubibliotecas, PunctuationOfCpfAndCnpj) {
    struct Caso {
        QString texto, cpf, cnpj;
    };
    // The marks are taken out first and the number of characters left decides. Eleven are grouped
    // 3-3-3-2 by both functions; fourteen are grouped 2-3-3-4-2 by FormataCNPJ alone; other
    // lengths give an empty string. "12 345 678 0001 90" keeps its four blanks, so it counts 18
    // and is refused. Letters pass, since only the length is examined, and "á" counts as one
    // character although it takes two bytes in UTF-8.
    const Caso casos[] = {
        {QStringLiteral("123.456.789-01"), QStringLiteral("123.456.789-01"), QStringLiteral("123.456.789-01")},
        {QStringLiteral("12345678901"), QStringLiteral("123.456.789-01"), QStringLiteral("123.456.789-01")},
        {QStringLiteral("1234567890"), QString(), QString()}, // ten digits
        {QStringLiteral("12345678000190"), QString(), QStringLiteral("12.345.678/0001-90")},
        {QStringLiteral("12.345.678/0001-90"), QString(), QStringLiteral("12.345.678/0001-90")},
        {QStringLiteral("12 345 678 0001 90"), QString(), QString()}, // the blanks count
        {QStringLiteral("abcdefghijk"), QStringLiteral("abc.def.ghi-jk"), QStringLiteral("abc.def.ghi-jk")},
        {QStringLiteral("ááááááááááá"), QStringLiteral("ááá.ááá.ááá-áá"), QStringLiteral("ááá.ááá.ááá-áá")},
        {QString(), QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(FormataCPF(c.texto), c.cpf);
        EXPECT_EQ(FormataCNPJ(c.texto), c.cnpj);
    }
    // Brackets and hyphen go but the blank stays, which is why blanks count towards the length in
    // the table above.
    EXPECT_EQ(EliminaCaracter(QStringLiteral("(11) 5555-1234")), QStringLiteral("11 55551234"));
    EXPECT_EQ(EliminaCaracter(QStringLiteral("a.b-c/d)e(f,g h")), QStringLiteral("abcdefg h"));
}

TEST(Ubibliotecas, WholeNumbersAsTheWindowsReadThem) {
    EXPECT_EQ(StrToInt(QStringLiteral("12")), 12);
    EXPECT_EQ(StrToInt(QStringLiteral("-7")), -7);
    // Refused are a trailing letter, an empty text, a leading blank, a decimal and a number beyond
    // the 32-bit limit of 2147483647. Blanks are not trimmed by StrToInt, so a caller that allows
    // them must use Trim first.
    for (const QString& ruim : {QStringLiteral("1a"), QString(), QStringLiteral(" 12"), QStringLiteral("1.5"),
                                QStringLiteral("99999999999")}) {
        SCOPED_TRACE(ruim.toStdString());
        // Caught by hand because the message is checked too; the failure line is reached only when
        // nothing was thrown.
        try {
            StrToInt(ruim);
            ADD_FAILURE() << "read as a number";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("'%1' não é um número inteiro válido").arg(ruim));
        }
    }
    EXPECT_EQ(Trim(QStringLiteral(" \t ab c \n")), QStringLiteral("ab c"));
    // The no-break space U+00A0 is not trimmed. QString::trimmed() would remove it, so it cannot
    // simply take the place of Trim.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0")) << "as the original's Trim";
}

// One window holding a widget of every kind, some of them inside a panel, and a
// dialog of its own whose edit is not the window's.
class JanelaDeTodosOsTipos : public QDialog {
public:
    JanelaDeTodosOsTipos() {
        auto* coluna = new QVBoxLayout(this);
        painel = new QGroupBox(QStringLiteral("Painel"), this);
        // Widgets in the panel are grandchildren of the window, so a helper that looked only at
        // direct children would miss them.
        auto* dentro = new QVBoxLayout(painel);
        coluna->addWidget(painel);
        edit = add<QLineEdit>(dentro, painel);
        mascara = add<QLineEdit>(dentro, painel);
        // "_" stands for a blank position. When the edit is empty, text() drops the blanks and
        // keeps the separators, so a cleared field reads "..-" and not an empty string.
        mascara->setInputMask(QStringLiteral("000.000.000-00;_"));
        moeda = add<EditMoeda>(dentro, painel);
        memo = add<QPlainTextEdit>(coluna, this);
        rico = add<QTextEdit>(coluna, this);
        comboEditavel = add<QComboBox>(coluna, this);
        comboEditavel->setEditable(true);
        comboEditavel->addItems({QStringLiteral("UM"), QStringLiteral("DOIS")});
        comboLista = add<QComboBox>(coluna, this);
        comboLista->addItems({QStringLiteral("UM"), QStringLiteral("DOIS")});
        check = add<QCheckBox>(coluna, this);
        lista = add<QListWidget>(coluna, this);
        data = add<QDateEdit>(coluna, this);
        spin = add<QSpinBox>(coluna, this);
        spinReal = add<QDoubleSpinBox>(coluna, this);
        opcoes = new GrupoDeOpcoes(QString(), {QStringLiteral("A"), QStringLiteral("B")}, this);
        coluna->addWidget(opcoes);
        rotulo = add<QLabel>(coluna, this);
        grade = add<QTableWidget>(coluna, this);
        botao = add<QPushButton>(coluna, this);
        // This dialog is a child of the window, so a recursive search of the children finds its
        // edit too. The helpers must tell by the window an edit belongs to that it is not theirs.
        outraJanela = new QDialog(this);
        editDeOutraJanela = new QLineEdit(outraJanela);
    }

    // The values differ from what a cleared widget shows, for example index 1 and not 0 or -1, so
    // both a missed clearing and an unwanted one are noticed.
    void preenche() {
        edit->setText(QStringLiteral("TEXTO"));
        mascara->setText(QStringLiteral("12345678901"));
        moeda->setText(QStringLiteral("15,30"));
        memo->setPlainText(QStringLiteral("LINHA"));
        rico->setPlainText(QStringLiteral("LINHA"));
        comboEditavel->setCurrentIndex(1);
        comboLista->setCurrentIndex(1);
        check->setChecked(true);
        lista->addItems({QStringLiteral("X"), QStringLiteral("Y")});
        data->setDate(QDate(2024, 3, 15));
        spin->setValue(7);
        spinReal->setValue(2.5);
        opcoes->setItemIndex(1);
        rotulo->setText(QStringLiteral("ROTULO"));
        grade->setRowCount(2);
        grade->setColumnCount(1);
        editDeOutraJanela->setText(QStringLiteral("OUTRA"));
    }

    // The parent owns the widget and deletes it, so the pointers kept below are valid only as long
    // as the window lives.
    template <class W, class L> W* add(L* layout, QWidget* pai) {
        auto* w = new W(pai);
        layout->addWidget(w);
        return w;
    }

    QGroupBox* painel;
    QLineEdit *edit, *mascara, *editDeOutraJanela;
    EditMoeda* moeda;
    QPlainTextEdit* memo;
    QTextEdit* rico;
    QComboBox *comboEditavel, *comboLista;
    QCheckBox* check;
    QListWidget* lista;
    QDateEdit* data;
    QSpinBox* spin;
    QDoubleSpinBox* spinReal;
    GrupoDeOpcoes* opcoes;
    QLabel* rotulo;
    QTableWidget* grade;
    QPushButton* botao;
    QDialog* outraJanela;
};

TEST(Ubibliotecas, LimpaeditClearsTheInputsByKind) {
    JanelaDeTodosOsTipos j;
    j.preenche();
    Limpaedit(&j);
    struct Caso {
        const char* nome;
        bool ok;
    };
    // The conditions are worked out as this array is built, so it has to come after Limpaedit(). A
    // spin box holds a line edit of its own: clearing that would empty the text while the value
    // stayed 7, so both are compared. The real spin box shows 2.5 as "2,50", with two decimals and
    // a decimal comma.
    const Caso casos[] = {
        {"line edit cleared", j.edit->text().isEmpty()},
        {"masked edit cleared", j.mascara->text() == QStringLiteral("..-")},
        {"currency edit shows 0,00", j.moeda->text() == QStringLiteral("0,00")},
        {"memo cleared", j.memo->toPlainText().isEmpty()},
        {"rich text cleared", j.rico->toPlainText().isEmpty()},
        {"editable combo: text cleared", j.comboEditavel->currentText().isEmpty()},
        {"editable combo keeps its items", j.comboEditavel->count() == 2},
        {"list combo: no item chosen", j.comboLista->currentIndex() == -1},
        {"check box unticked", !j.check->isChecked()},
        {"list box emptied", j.lista->count() == 0},
        {"date edit left alone", j.data->date() == QDate(2024, 3, 15)},
        {"spin box left alone, inner edit too", j.spin->value() == 7 && j.spin->text() == QStringLiteral("7")},
        {"real spin box left alone", j.spinReal->text() == QStringLiteral("2,50")},
        {"radio group left alone", j.opcoes->itemIndex() == 1},
        {"label left alone", j.rotulo->text() == QStringLiteral("ROTULO")},
        {"grid left alone", j.grade->rowCount() == 2},
        {"another window's edit left alone", j.editDeOutraJanela->text() == QStringLiteral("OUTRA")},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(c.ok) << c.nome;
}

TEST(Ubibliotecas, EDeditEnablesAndDisablesTheInputsByKind) {
    JanelaDeTodosOsTipos j;
    for (bool habilita : {false, true}) {
        SCOPED_TRACE(habilita ? "enable" : "disable");
        // Everything starts the other way round, so that a change shows.
        for (QWidget* w : j.findChildren<QWidget*>())
            w->setEnabled(!habilita);
        // A child of a disabled parent reports itself disabled whatever its own setting. In the
        // enabling round the loop above has just disabled the panel, and without these two lines
        // the edits inside it would seem untouched by EDedit().
        j.setEnabled(true);
        j.painel->setEnabled(true);
        EDedit(&j, habilita);
        struct Caso {
            const char* nome;
            QWidget* w;
            bool muda;
        };
        // Where muda is false the widget must keep the opposite state it was given above. The
        // kinds are not those of Limpaedit(): date edits and radio groups are switched here but
        // not cleared there, while list boxes are cleared there but not switched here.
        const Caso casos[] = {
            {"line edit", j.edit, true},          {"masked edit", j.mascara, true},
            {"currency edit", j.moeda, true},     {"memo", j.memo, true},
            {"rich text", j.rico, true},          {"editable combo", j.comboEditavel, true},
            {"list combo", j.comboLista, true},   {"check box", j.check, true},
            {"date edit", j.data, true},          {"radio group", j.opcoes, true},
            {"list box", j.lista, false},         {"spin box", j.spin, false},
            {"real spin box", j.spinReal, false}, {"grid", j.grade, false},
            {"button", j.botao, false},           {"another window's edit", j.editDeOutraJanela, false},
        };
        for (const Caso& c : casos)
            EXPECT_EQ(c.w->isEnabled(), c.muda ? habilita : !habilita) << c.nome;
        // The inner edit is a QLineEdit like the ones that are switched, so it has to be
        // recognised as part of the spin box and left out.
        EXPECT_EQ(j.spin->findChild<QLineEdit*>()->isEnabled(), !habilita) << "the spin box's own edit";
        EXPECT_TRUE(j.painel->isEnabled()) << "panels are not inputs";
    }
}

class ExcluirTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from marcas"));
        // MySQL normally replaces a 0 inserted into an auto-increment column with the next number;
        // this mode stores it as 0. It is added to the modes already set and applies to this
        // connection only.
        db.execute(QStringLiteral("set session sql_mode = concat(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"));
        db.execute(QStringLiteral("insert into marcas (CODIGO, DESCRICAO) values (0, 'ZERO'), (1, 'GERAL'), "
                                  "(2, 'OUTRA')"));
    }
    static void TearDownTestSuite() { TestDatabase::recreate(); }

    // Sorted by key, so the result can be compared directly with the expected list.
    QStringList codigos() {
        QStringList c;
        for (const Db::Row& r : db.select(QStringLiteral("select CODIGO from marcas order by CODIGO")).rows)
            c << r[u"CODIGO"].toString();
        return c;
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

TEST_F(ExcluirTest, AsksFirstAndDeletesOnlyTheRowOfTheKey) {
    struct Caso {
        const char* nome;
        QString tabela, campo, codigo;
        // An empty value means that the call must return before asking; no question is scripted
        // for it then.
        std::optional<Answer> resposta; // none: no question
        bool resultado;
        QStringList ficam;
    };
    const QStringList todas{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    // The result is false for a No, a database error or a refused name. A deletion that matches no
    // row still counts as done and gives true. The key of blanks is there because MySQL compares
    // an empty string with a number column as 0, which would hit the row ZERO if it reached the
    // statement.
    const Caso casos[] = {
        {"answered No", QStringLiteral("MARCAS"), QStringLiteral("CODIGO"), QStringLiteral("2"), Answer::No, false,
         todas},
        {"answered Yes",
         QStringLiteral("MARCAS"),
         QStringLiteral("CODIGO"),
         QStringLiteral("2"),
         Answer::Yes,
         true,
         {QStringLiteral("0"), QStringLiteral("1")}},
        {"a key that matches nothing", QStringLiteral("MARCAS"), QStringLiteral("CODIGO"), QStringLiteral("9"),
         Answer::Yes, true, todas},
        {"an empty key deletes nothing, not the row 0", QStringLiteral("MARCAS"), QStringLiteral("CODIGO"),
         QStringLiteral("  "), Answer::Yes, true, todas},
        {"a database error is not shown", QStringLiteral("NAO_EXISTE"), QStringLiteral("CODIGO"), QStringLiteral("2"),
         Answer::Yes, false, todas},
        {"a name that is no identifier is refused before asking", QStringLiteral("MARCAS; drop table marcas"),
         QStringLiteral("CODIGO"), QStringLiteral("2"), std::nullopt, false, todas},
        {"nor is a column", QStringLiteral("MARCAS"), QStringLiteral("CODIGO = CODIGO or 1"), QStringLiteral("2"),
         std::nullopt, false, todas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Called again for each case, since googletest runs it only once per test and the case
        // answered Yes removes a row.
        SetUp();
        ScriptedMessageBoxes boxes;
        if (c.resposta)
            boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), *c.resposta);
        EXPECT_EQ(Excluir(c.tabela, c.campo, c.codigo), c.resultado);
        EXPECT_EQ(codigos(), c.ficam);
        ASSERT_EQ(boxes.shown().size(), c.resposta ? 1u : 0u) << "only the question, never the error";
        if (c.resposta) {
            EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Exclusão"));
            EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Question);
        }
        // The data module's shared query must be left closed on each path, after a database error
        // as well.
        EXPECT_FALSE(dm.Q_executa.isActive());
    }
}

TEST(Ubibliotecas, FecharTabelasClosesOnlyTheWindowsOwnDatasets) {
    RaizDeTeste raiz;
    TDmDados dm;
    // Declared after the data module and so destroyed before it: the datasets made for this window
    // use the module's connection.
    QDialog janela;
    auto* propria = new DatasetDaJanela(&janela, dm.conexaoA, QStringLiteral("select * from marcas"));
    auto* outra = new DatasetDaJanela(&janela, dm.conexaoA, QStringLiteral("select * from secao"));
    propria->open();
    outra->open();
    // Opened as well, because its staying open proves something only if it was open before the
    // call.
    dm.tb_marcas.open();
    FecharTabelas(&janela);
    EXPECT_FALSE(propria->isActive());
    EXPECT_FALSE(outra->isActive());
    EXPECT_TRUE(dm.tb_marcas.isActive()) << "the data module's datasets are not touched";
}

} // namespace
