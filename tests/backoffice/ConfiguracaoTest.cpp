// The settings window: receipt layout and printer ([Cupom]), cash-desk number
// (NCaixa.ini), paper width (impressora), default printer and the shop logo.

#include "BackofficeTestSupport.h"
#include "PortasImpressora.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "Udm.h"
#include "configuracaoU.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

// A file that is missing or can't be opened reads as empty bytes, the same as an empty file. The
// logo test relies on this when it expects no logo.jpg after a refused first choice.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folders on the way and truncates, so each case starts from exactly these bytes. The
// file closes when f goes out of scope, before a window reads it. The ASSERT leaves only this
// helper: the calling test is marked failed but runs on.
void grava(const QString& caminho, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}


// Checks go through the fixture's own db connection, while the window works through dm. That lets
// a test cut dm.conexaoA off and still prepare and inspect the table through db.
class ConfiguracaoTest : public ::testing::Test {
protected:
    // The impressora row is kept in the database from one test to the next, so the width is put
    // back to 80 before each test.
    void SetUp() override { largura(80); }

    // Updates only: with row 1 absent this changes nothing and creates nothing. A test that
    // deletes the row has to insert it again itself.
    void largura(int mm) {
        db.execute(QStringLiteral("update impressora set TamanhoImpressao = :T where id = 1"), {{"T", mm}});
    }
    // Needs row 1 to exist, since rows.at(0) is taken without a look at the count.
    int larguraGravada() {
        return static_cast<int>(
            db.select(QStringLiteral("select TamanhoImpressao from impressora where id = 1")).rows.at(0)[u"TamanhoImpressao"].toInt());
    }
    // The order is fixed: Fonte, EspacoLinha, MargemSuperior, MargemEsquerda, LarguraCupom,
    // colunas. Expected lists in the tests follow it, and values are compared as text.
    static QStringList campos(const TForm_Configuracao& f) {
        return {f.Edit2->text(), f.Edit3->text(), f.Edit4->text(), f.Edit5->text(), f.Edit6->text(),
                QString::number(f.seColunas->value())};
    }
    // The window as it shows itself.
    std::unique_ptr<TForm_Configuracao> abre() {
        // The callback stands in for the main window loading its logo again and just counts. It
        // captures the fixture, so the window must not outlive it; the tests hold it in a local,
        // which goes first.
        auto f = std::make_unique<TForm_Configuracao>(dm, [this] { ++logosCarregados; });
        f->show();
        return f;
    }

    // Declared first so that it is built before the connection and dm, and destroyed after them.
    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
    int logosCarregados = 0;
};

TEST_F(ConfiguracaoTest, OpensWithItsInitialValuesWhenNothingIsStored) {
    // Declared before the window, so it is in place while the window opens and is destroyed after
    // it.
    ScriptedMessageBoxes boxes;
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Configuração"));
    // 48 columns is the value used when nothing is stored. The 80 mm preset has 45, so this line
    // also shows that opening at 80 mm does not apply the preset.
    EXPECT_EQ(campos(*f), QStringList({"8", "0", "10", "5", "450", "48"}));
    // The receipt's output the installation comes with: text to the default queue.
    EXPECT_EQ(f->ComboBox1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(f->ComboBox2->currentText(), QStringLiteral("1"));
    EXPECT_EQ(f->ComboBox3->currentText(), QStringLiteral("CUPOM 80mm"));
    EXPECT_EQ(f->seLinhas->value(), 1);
    EXPECT_EQ(f->cbxPorta->currentText(), QString());
    // Positions run from 0 to 12, which is why a stored Modelo of 12 still finds an entry further
    // down and 13 does not.
    EXPECT_EQ(f->cbxModelo->count(), 13);
    EXPECT_EQ(f->cbxModelo->currentText(), QStringLiteral("ppEscPosEpson"));
    // The fixed entries close the port list.
    const int n = f->cbxPorta->count();
    // Devices and queues differ between machines, so the fixed entries are counted back from the
    // end. The ASSERT keeps n - 3 from going below zero.
    ASSERT_GE(n, 3);
    EXPECT_EQ(f->cbxPorta->itemText(n - 2), QStringLiteral("\\\\localhost\\Epson"));
    EXPECT_EQ(f->cbxPorta->itemText(n - 1), QStringLiteral("c:\\temp\\ecf.txt"));
    EXPECT_TRUE(f->cbxPorta->itemText(n - 3).startsWith(QStringLiteral("TCP:")));
    EXPECT_TRUE(f->cbxPorta->itemText(n - 3).endsWith(QStringLiteral(":9100")));

    // A new installation's settings are saved as they open.
    f->BitBtn1->click();
    // Comparing the whole list, not just the last box, also proves that no check objected to the
    // initial values.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!")});
    EXPECT_EQ(RaizDeTeste::configuracao().readString(QStringLiteral("Cupom"), QStringLiteral("TipoCupo")),
              QStringLiteral("2"));
}

// Each paper width the user chooses puts its preset into the fields; saving writes it
// and the width.
TEST_F(ConfiguracaoTest, ChoosingAPaperWidthAppliesItsPresetAndSavingWritesIt) {
    struct Caso {
        // Position in ComboBox3: 0 is the 80 mm entry, 1 the 58 mm one.
        int indice;
        QStringList valores;
        int mm;
    };
    const Caso casos[] = {{1, {"7", "0", "10", "5", "200", "29"}, 58}, {0, {"8", "0", "10", "5", "450", "45"}, 80}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mm);
        // Starts from the other width, so the final check passes only if the save really changed
        // the row: 80 becomes 58 in the first case, 58 becomes 80 in the second.
        largura(c.mm == 58 ? 80 : 58);
        ScriptedMessageBoxes boxes;
        auto f = abre();
        // A typed value the preset must replace: 12 becomes 7 for 58 mm and 8 for 80 mm.
        f->Edit2->setText(QStringLiteral("12"));
        f->ComboBox3->setCurrentIndex(c.indice);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it by hand. Without it the preset would not be asked for.
        emit f->ComboBox3->activated(c.indice);
        EXPECT_EQ(campos(*f), c.valores);
        f->ComboBox1->setCurrentIndex(0);
        f->BitBtn1->click();
        EXPECT_EQ(boxes.last(), QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!"));
        EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Configurações Salvas"));
        EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Warning);
        const IniFile ini = RaizDeTeste::configuracao();
        // Same order as campos(), so index i names the key and its expected value at once.
        const QStringList chaves{"Fonte", "EspacoLinha", "MargemSuperior", "MargemEsquerda", "LarguraCupom", "colunas"};
        for (int i = 0; i < chaves.size(); ++i)
            EXPECT_EQ(ini.readString(QStringLiteral("Cupom"), chaves[i]), c.valores[i]) << chaves[i].toStdString();
        EXPECT_EQ(larguraGravada(), c.mm);
    }
}

// What is stored chooses the entries as the window has always read them; a stored
// width chooses its entry but the fields keep what the file says.
TEST_F(ConfiguracaoTest, StoredValuesChooseTheirEntries) {
    struct Caso {
        const char* cupom;   // the [Cupom] lines of Cofiguracao.ini
        const char* ncaixa;  // the [NCaixa] lines, or null for no file
        int mm;
        // -1 means that no entry is selected.
        int tipo;            // ComboBox1's index
        const char* numero;  // ComboBox2
        int modelo;          // cbxModelo's index
        QStringList valores; // the six layout fields
        const char* tamanho; // ComboBox3
    };
    // Expected wherever the [Cupom] lines leave the layout keys out, whatever the paper width.
    const QStringList iniciais{"8", "0", "10", "5", "450", "48"};
    // TipoCupo 0 and 1 select index 0, 3 selects index 2, and 2, 4, 5 or no value select index 1;
    // 9 and -1 select nothing. NumeroPC counts from 1 to 5, and 0, 7, x or nothing give 1. Modelo
    // 0 or no value gives index 1, while -1 and 13 give none. A width of 58 picks its own entry;
    // 70 falls to 80 mm.
    const Caso casos[] = {
        {"", nullptr, 58, 1, "1", 1, iniciais, "CUPOM 58mm"},
        {"Fonte=9\nEspacoLinha=2\nMargemSuperior=3\nMargemEsquerda=4\nLarguraCupom=300\ncolunas=40\nTipoCupo=0\n"
         "Modelo=0\nporta=/dev/usb/lp0\nSaltarLinha=7\n",
         "NumeroPC=3\n", 58, 0, "3", 1, {"9", "2", "3", "4", "300", "40"}, "CUPOM 58mm"},
        {"TipoCupo=1\nModelo=5\n", "NumeroPC=0\n", 80, 0, "1", 5, iniciais, "CUPOM 80mm"},
        {"TipoCupo=2\nModelo=12\n", "NumeroPC=1\n", 70, 1, "1", 12, iniciais, "CUPOM 80mm"},
        {"TipoCupo=3\nModelo=-1\n", "NumeroPC=5\n", 80, 2, "5", -1, iniciais, "CUPOM 80mm"},
        {"TipoCupo=4\nModelo=13\n", "NumeroPC=7\n", 80, 1, "1", -1, iniciais, "CUPOM 80mm"},
        {"TipoCupo=5\n", "NumeroPC=2\n", 80, 1, "2", 1, iniciais, "CUPOM 80mm"},
        {"TipoCupo=9\n", "NumeroPC=x\n", 80, -1, "1", 1, iniciais, "CUPOM 80mm"},
        {"TipoCupo=-1\n", "", 80, -1, "1", 1, iniciais, "CUPOM 80mm"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cupom) + "|" + (c.ncaixa ? c.ncaixa : "-"));
        grava(Paths::configIni(), QByteArray("[Cupom]\n") + c.cupom);
        // Clears the previous case's file, so a null ncaixa really means no file. An empty string
        // is a different case: the file exists with only its section header.
        QFile::remove(Paths::cashDeskIni());
        if (c.ncaixa)
            grava(Paths::cashDeskIni(), QByteArray("[NCaixa]\n") + c.ncaixa);
        largura(c.mm);
        ScriptedMessageBoxes boxes;
        auto f = abre();
        EXPECT_EQ(f->ComboBox1->currentIndex(), c.tipo);
        EXPECT_EQ(f->ComboBox2->currentText(), QString::fromLatin1(c.numero));
        EXPECT_EQ(f->cbxModelo->currentIndex(), c.modelo);
        EXPECT_EQ(campos(*f), c.valores);
        EXPECT_EQ(f->ComboBox3->currentText(), QString::fromLatin1(c.tamanho));
        // Values that match no entry, such as NumeroPC=x or TipoCupo=9, must be taken silently on
        // opening.
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    // The port and the line feeds have no column in the table above. The port text must show
    // whether or not this machine has such a device.
    grava(Paths::configIni(), "[Cupom]\nporta=/dev/usb/lp0\nSaltarLinha=7\n");
    auto f = abre();
    EXPECT_EQ(f->cbxPorta->currentText(), QStringLiteral("/dev/usb/lp0"));
    EXPECT_EQ(f->seLinhas->value(), 7);
}

// A saved ppTexto (position 0) comes back as ppEscPosEpson; the cash-desk number goes
// to NCaixa.ini only; every [Cupom] key is written, the file's other lines stay.
TEST_F(ConfiguracaoTest, SaveWritesEveryKeyAndTheCashDeskNumberApart) {
    // Two foreign sections and no [Cupom], so the save has to add its own section without touching
    // these.
    grava(Paths::configIni(), "[configuracao]\nDetServico=1\n[backup]\nDia=12\n");
    ScriptedMessageBoxes boxes;
    {
        // The inner scope destroys this window before the second one opens, so what the second
        // shows can only come from what was stored.
        auto f = abre();
        f->ComboBox1->setCurrentIndex(1);
        // The entries are numbered from 1, so index 4 is cash desk 5 and NumeroPC=5 is expected
        // below.
        f->ComboBox2->setCurrentIndex(4);
        f->cbxModelo->setCurrentIndex(0);
        f->cbxPorta->setCurrentText(QStringLiteral("\\\\localhost\\Epson"));
        f->seLinhas->setValue(3);
        // A negative margin is a valid whole number and passes the field check.
        f->Edit5->setText(QStringLiteral("-2"));
        f->BitBtn1->click();
        EXPECT_EQ(boxes.last(), QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!"));
    }
    // The whole text is compared, which fixes the order of the keys, the blank line before the new
    // section and keys the test never set, such as ClienteCupom=0. Modelo keeps the 0 that was
    // chosen; it turns into position 1 only when read again.
    EXPECT_EQ(QString::fromUtf8(le(Paths::configIni())),
              QStringLiteral("[configuracao]\nDetServico=1\n[backup]\nDia=12\n\n[Cupom]\nFonte=8\nEspacoLinha=0\n"
                             "MargemSuperior=10\nMargemEsquerda=-2\nLarguraCupom=450\nTipoCupo=2\nClienteCupom=0\n"
                             "porta=\\\\localhost\\Epson\ncolunas=48\nSaltarLinha=3\nModelo=0\n"));
    EXPECT_EQ(QString::fromUtf8(le(Paths::cashDeskIni())), QStringLiteral("[NCaixa]\nNumeroPC=5\n"));
    EXPECT_EQ(larguraGravada(), 80);

    auto f = abre();
    EXPECT_EQ(f->cbxModelo->currentText(), QStringLiteral("ppEscPosEpson"));
    EXPECT_EQ(f->ComboBox2->currentText(), QStringLiteral("5"));
    EXPECT_EQ(f->ComboBox1->currentText(), QStringLiteral("2"));
    EXPECT_EQ(f->cbxPorta->currentText(), QStringLiteral("\\\\localhost\\Epson"));
}

// Each field check stops the save with its message, in field order, and leaves both
// files and the paper width exactly as they were.
TEST_F(ConfiguracaoTest, AFieldThatFailsItsCheckWritesNothing) {
    // CRLF endings, a note and just two keys: a save that rewrote the file, even with equal
    // values, would alter these bytes and be noticed.
    const QByteArray cupom = "[Cupom]\r\nFonte=9\r\nTipoCupo=1\r\n; nota\r\n";
    const QByteArray ncaixa = "[NCaixa]\nNumeroPC=2\n";
    struct Caso {
        std::function<void(TForm_Configuracao&)> muda;
        QString mensagem;
    };
    // The first two cases empty two fields at once, and only the earlier field's message may
    // appear, which proves the order. Text that is no whole number is refused with the text
    // quoted, and so is 1,5 with its decimal comma.
    const Caso casos[] = {
        {[](TForm_Configuracao& f) { f.Edit2->clear(); f.Edit3->clear(); },
         QStringLiteral("O campo Tamanho da Letra esta vázio")},
        {[](TForm_Configuracao& f) { f.Edit3->clear(); f.Edit6->clear(); },
         QStringLiteral("O campo Espaço Entre Linhas esta vázio")},
        {[](TForm_Configuracao& f) { f.Edit4->clear(); }, QStringLiteral("O campo Margem Superior esta vázio")},
        {[](TForm_Configuracao& f) { f.Edit5->clear(); }, QStringLiteral("O campo Margem Esquerda esta vázio")},
        {[](TForm_Configuracao& f) { f.Edit6->clear(); }, QStringLiteral("O campo Largura do Cupom esta vázio")},
        // Each refusal names its field.
        {[](TForm_Configuracao& f) { f.Edit3->setText(QStringLiteral("a")); },
         QStringLiteral("O campo Espaço Entre Linhas deve ser um número inteiro: 'a' não é um número inteiro válido")},
        {[](TForm_Configuracao& f) { f.Edit5->setText(QStringLiteral("1,5")); },
         QStringLiteral("O campo Margem Esquerda deve ser um número inteiro: '1,5' não é um número inteiro válido")},
        {[](TForm_Configuracao& f) { f.ComboBox1->setCurrentIndex(-1); }, QStringLiteral("Escolha o Tipo de Cupom!")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        grava(Paths::configIni(), cupom);
        grava(Paths::cashDeskIni(), ncaixa);
        // The row holds 58 while the window is set to 80 mm, so a width written despite the
        // refusal would show.
        largura(58);
        ScriptedMessageBoxes boxes;
        auto f = abre();
        f->ComboBox3->setCurrentIndex(0);
        // This has to come before muda: the preset fills all the layout fields and would undo a
        // field the case had just emptied.
        emit f->ComboBox3->activated(0);
        c.muda(*f);
        f->BitBtn1->click();
        // Exactly one box: the first failed check ends the save, and neither a second complaint
        // nor the success message follows.
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(le(Paths::configIni()), cupom);
        EXPECT_EQ(le(Paths::cashDeskIni()), ncaixa);
        EXPECT_EQ(larguraGravada(), 58);
    }
}

// A paper width that cannot be stored is reported, not announced as saved; a missing
// row 1 changes nothing and the save goes on as saved.
TEST_F(ConfiguracaoTest, APaperWidthNotStoredIsReported) {
    {
        ScriptedMessageBoxes boxes;
        auto f = abre();
        f->ComboBox1->setCurrentIndex(0);
        // Done after the window has opened, so opening still has the working database and only the
        // save meets the dead server.
        apontaParaServidorMorto(dm.conexaoA);
        f->BitBtn1->click();
        ASSERT_EQ(boxes.texts().size(), 1);
        // Just the first sentence is compared; the text after the blank line is left open.
        EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("O tamanho da impressão não foi gravado.\n\n")));
        EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
        // The file is written before the width and is not rolled back when the width fails, so the
        // [Cupom] values are already stored here.
        EXPECT_EQ(RaizDeTeste::configuracao().readString(QStringLiteral("Cupom"), QStringLiteral("Fonte")),
                  QStringLiteral("8"));
    }
    // Back to the working database, since the next window uses the same dm.
    dm.conexaoA.setSettings(TestDatabase::settings());
    db.execute(QStringLiteral("delete from impressora"));
    {
        ScriptedMessageBoxes boxes;
        auto f = abre();
        EXPECT_EQ(f->ComboBox3->currentText(), QStringLiteral("CUPOM 80mm"));
        // Differs from the 80 mm shown for a missing row, so the save has a real change to make,
        // and its update finds no row to change.
        f->ComboBox3->setCurrentIndex(1);
        f->ComboBox1->setCurrentIndex(0);
        f->BitBtn1->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!")});
    }
    // The save must not insert the missing row either.
    EXPECT_TRUE(db.select(QStringLiteral("select * from impressora")).empty());
    // Puts the row back for the tests that follow: SetUp only updates, and larguraGravada() would
    // find no row to read.
    db.execute(QStringLiteral("insert into impressora (id, TamanhoImpressao) values (1, 80)"));
}

// A settings file that cannot be written shows why, and the rest of the save is
// skipped: no cash-desk number, no paper width, no success.
TEST_F(ConfiguracaoTest, AFileThatCannotBeWrittenStopsTheSave) {
    largura(58);
    QFile::remove(Paths::cashDeskIni());
    // A folder at that path makes opening it as a file fail for every user, which taking away
    // write permission would not do for root.
    ASSERT_TRUE(QDir().mkpath(Paths::configIni())); // a folder where the file should be
    ScriptedMessageBoxes boxes;
    auto f = abre();
    f->ComboBox1->setCurrentIndex(0);
    // Chooses 80 mm over the stored 58, so a width written after the failed file would be seen
    // below.
    f->ComboBox3->setCurrentIndex(0);
    f->BitBtn1->click();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Error);
    EXPECT_NE(boxes.last(), QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!"));
    EXPECT_FALSE(QFileInfo::exists(Paths::cashDeskIni()));
    EXPECT_EQ(larguraGravada(), 58);
    QDir(Paths::configIni()).removeRecursively();
}

// "Selecionar Impressora": after Yes, the printer the dialog leaves (the current one
// when it was cancelled) becomes the print system's default queue; No does nothing.
TEST_F(ConfiguracaoTest, TheChosenPrinterBecomesTheDefaultQueue) {
    RecordingLauncher launcher;
    auto f = abre();
    int dialogos = 0;
    // Takes the place of the printer dialog, so no real one opens; the counter tells whether the
    // window got as far as asking.
    f->EscolheImpressora = [&](QWidget*) {
        ++dialogos;
        return QStringLiteral("Termica_1");
    };
    {
        ScriptedMessageBoxes boxes;
        boxes.expectQuestion(QStringLiteral("Deseja selecionar a sua impressora padrão?"), MessageBoxes::Answer::No);
        f->SpeedButton3->click();
        // The question comes before the dialog, so No must leave both the dialog and the print
        // system alone.
        EXPECT_EQ(dialogos, 0);
        EXPECT_TRUE(launcher.launched.empty());
    }
    {
        ScriptedMessageBoxes boxes;
        boxes.expectQuestion(QStringLiteral("Deseja selecionar a sua impressora padrão?"), MessageBoxes::Answer::Yes);
        f->SpeedButton3->click();
        EXPECT_EQ(boxes.shown().front().caption, QStringLiteral("Impressoras"));
        EXPECT_EQ(dialogos, 1);
        // An ASSERT, because the next lines index the first entry.
        ASSERT_EQ(launcher.launched.size(), 1u);
        // lpoptions -d is the CUPS command that sets a default queue; the name is passed as its
        // own argument.
        EXPECT_EQ(launcher.launched[0].program, QStringLiteral("lpoptions"));
        EXPECT_EQ(launcher.launched[0].arguments, QStringList({QStringLiteral("-d"), QStringLiteral("Termica_1")}));
        EXPECT_EQ(boxes.texts().size(), 1); // only the question
    }
    {
        // A queue the print system refuses is reported.
        launcher.runForReal = true;
        // With the launcher now running the command for real, a queue name that does not exist
        // makes it fail, and the message must quote that name.
        f->EscolheImpressora = [](QWidget*) { return QStringLiteral("fila-que-nao-existe"); };
        ScriptedMessageBoxes boxes;
        boxes.expectQuestion(QStringLiteral("Deseja selecionar"), MessageBoxes::Answer::Yes);
        f->SpeedButton3->click();
        EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("Não foi possível tornar \"fila-que-nao-existe\" a impressora padrão.")))
            << boxes.last().toStdString();
    }
}

// The logo: only a JPEG is taken, copied over the old one after the question (No
// keeps it), and the main window shows it again.
TEST_F(ConfiguracaoTest, ALogoIsCopiedOnlyWhenItIsAJpeg) {
    const QString azul = raiz.path() + QStringLiteral("/azul.jpg");
    const QString verde = raiz.path() + QStringLiteral("/verde.jpg");
    // Named .jpg but filled with GIF text, so it can be refused only by its content, not by its
    // extension.
    const QString falso = raiz.path() + QStringLiteral("/falso.jpg");
    grava(azul, jpeg(Qt::blue));
    grava(verde, jpeg(Qt::green));
    grava(falso, "GIF89a nao sou jpeg");
    auto f = abre();
    QString escolhido;
    // Captures escolhido by reference, so each case changes the choice without setting the hook
    // again.
    f->EscolheImagem = [&](QWidget*) { return escolhido; };

    struct Caso {
        QString arquivo;
        std::optional<MessageBoxes::Answer> resposta; // the replace question, when asked
        QString mensagem;
        QByteArray logo; // logo.jpg afterwards
        // A running total: one window serves all the cases, and both the count and logo.jpg carry
        // over from case to case, so their order matters.
        int carregados;  // main window reloads so far
    };
    // The first blue copy asks nothing, as there is no logo yet. Green then meets an existing
    // file: No keeps the blue bytes yet still reloads, taking the count from 1 to 2, and Yes
    // replaces them and makes it 3. A refused file or an empty choice changes neither the logo nor
    // the count.
    const Caso casos[] = {
        {falso, std::nullopt, QStringLiteral("É permitido apenas arquivos JPG para imagem!"), QByteArray(), 0},
        {azul, std::nullopt, QStringLiteral("Arquivo de destino existe e foi criada uma cópia com sucesso."),
         jpeg(Qt::blue), 1},
        {verde, MessageBoxes::Answer::No, QStringLiteral("#Atenção# - Cópia não realizada."), jpeg(Qt::blue), 2},
        {verde, MessageBoxes::Answer::Yes, QStringLiteral("Arquivo substituído com sucesso."), jpeg(Qt::green), 3},
        {falso, std::nullopt, QStringLiteral("É permitido apenas arquivos JPG para imagem!"), jpeg(Qt::green), 3},
        {QString(), std::nullopt, QString(), jpeg(Qt::green), 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString() + " " + c.mensagem.toStdString());
        escolhido = c.arquivo;
        ScriptedMessageBoxes boxes;
        if (c.resposta)
            boxes.expectQuestion(
                QStringLiteral("Foi encontrado um arquivo com o mesmo nome, deseja substituir o arquivo?"), *c.resposta);
        f->SpeedButton2->click();
        // Where no message is expected, boxes.last() is not called, as there may be no box to take
        // it from.
        EXPECT_EQ(c.mensagem.isEmpty() ? QString() : boxes.last(), c.mensagem);
        if (c.mensagem == QStringLiteral("É permitido apenas arquivos JPG para imagem!")) {
            EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("Falha ao carregar o arquivo"));
            EXPECT_EQ(boxes.shown().back().icon, MessageBoxes::Icon::Warning);
        }
        // Equal bytes mean the file was copied as it is, not encoded again. This relies on jpeg()
        // giving the same bytes for the same colour each time.
        EXPECT_EQ(le(Paths::logoFile()), c.logo);
        EXPECT_EQ(logosCarregados, c.carregados);
    }
    EXPECT_FALSE(f->Image1->pixmap().isNull());
}

TEST_F(ConfiguracaoTest, EscClosesTheWindow) {
    ScriptedMessageBoxes boxes;
    auto f = abre();
    f->Edit2->setFocus();
    // The key goes to the focused field, not to the window, so Esc must work from inside an edit
    // as well.
    QTest::keyClick(f->Edit2, Qt::Key_Escape);
    // The window is hidden but still owned by f, so closing must not delete it.
    EXPECT_FALSE(f->isVisible());
}

// The ports of this machine come from its devices, looked at and never opened: serial
// ports with a UART, USB adapters and printers in natural order, then the queues and
// the fixed entries.
TEST(PortasImpressoraTest, ListsTheDevicesPresentThenQueuesThenFixedEntries) {
    QTemporaryDir raiz;
    // Builds a small device tree of ordinary files under a temporary root. That is enough because
    // the listing goes by names and the type file.
    auto cria = [&](const QString& caminho, const QByteArray& conteudo = QByteArray()) {
        const QString p = raiz.path() + caminho;
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    cria(QStringLiteral("/dev/ttyS0"));
    cria(QStringLiteral("/sys/class/tty/ttyS0/type"), "4\n");
    cria(QStringLiteral("/dev/ttyS1"));
    cria(QStringLiteral("/sys/class/tty/ttyS1/type"), "0\n"); // no UART behind it
    // Has no type file at all and is still listed: only a type of 0, as for ttyS1, rules a serial
    // port out.
    cria(QStringLiteral("/dev/ttyS12"));
    // Made before ttyUSB2 on purpose: the list must put 2 before 10, where plain text order would
    // put 10 first.
    cria(QStringLiteral("/dev/ttyUSB10"));
    cria(QStringLiteral("/dev/ttyUSB2"));
    cria(QStringLiteral("/dev/ttyACM0"));
    cria(QStringLiteral("/dev/usb/lp0"));
    // A console, not a port, so it must not appear.
    cria(QStringLiteral("/dev/tty0"));
    // The root is only where to look: the expected names start at /dev, without the temporary
    // folder in front.
    EXPECT_EQ(PortasImpressora({QStringLiteral("Epson_TM")}, raiz.path()),
              QStringList({"/dev/ttyS0", "/dev/ttyS12", "/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/usb/lp0",
                           "Epson_TM", "TCP:192.168.0.31:9100", "\\\\localhost\\Epson", "c:\\temp\\ecf.txt"}));
}

} // namespace
