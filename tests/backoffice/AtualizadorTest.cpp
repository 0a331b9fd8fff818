/*
 * Checks the version comparison by itself, then drives the download window against a local HTTP
 * server and a version database made for the test. The fixture writes the installation settings,
 * offers a newer version and publishes a signed body, so pressing Download succeeds unless a test
 * changes something first. Such changes to settings come before the window is opened and Download
 * is pressed. Message boxes and program starts are recorded, and the end of the back office is
 * only counted, so nothing real is launched. Results are read from the window's widgets, the files
 * in the updater folder and the requests the server received.
 */
#include "Atualizacao.h"
#include "BackofficeTestSupport.h"
#include "BaixaAtualizadorU.h"
#include "RecordingLauncher.h"
#include "ScriptedMessageBoxes.h"
#include "TinyHttpServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <sodium.h>

#include <functional>

using namespace Kordane;

namespace {

// This text and the next differ only in the double space before "tente". That tells the two
// failures apart: this one follows a file whose signature does not verify, the next one a download
// that failed.
const QString kNaoExecutou = QStringLiteral("Não foi possivel executar a atualização, por favor tente novamente!");
const QString kNaoIniciou = QStringLiteral("Não foi possivel executar a atualização, por favor  tente novamente!");
const QString kConcluido =
    QStringLiteral("Download concluído com sucesso! O sistema pdv irá fechar e o atualizador será executador agora!");

// Lets the event loop run until the condition holds or 20 seconds have gone.
bool esperaAte(const std::function<bool()>& condicao) {
    QElapsedTimer prazo;
    prazo.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any event.
    while (!condicao()) {
        if (prazo.elapsed() > 20000)
            return false;
        // The 20 ms limit keeps a steady stream of events from holding one pass past the deadline.
        // The short sleep below keeps the loop from spinning when nothing is pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A fresh libsodium signing key pair for each instance, so a second instance plays the part of a
// foreign key whose signatures the first one's public key does not verify.
struct ParDeChaves {
    QByteArray publica;
    QByteArray secreta;
    ParDeChaves() : publica(crypto_sign_PUBLICKEYBYTES, '\0'), secreta(crypto_sign_SECRETKEYBYTES, '\0') {
        // libsodium writes straight into the two buffers, so they must already have their full
        // size; the initializer list gives it to them.
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica.data()),
                            reinterpret_cast<unsigned char*>(secreta.data()));
    }
    QByteArray assina(const QByteArray& dados) const {
        QByteArray assinatura(crypto_sign_BYTES, '\0');
        // The signature is detached, leaving the data unchanged, because it is served as a file of
        // its own. Its length is fixed at crypto_sign_BYTES, so the length output is passed as
        // null.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(assinatura.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(dados.constData()),
                             static_cast<unsigned long long>(dados.size()),
                             reinterpret_cast<const unsigned char*>(secreta.constData()));
        return assinatura;
    }
};

// Covers which column decides: the text when it reads as a version, otherwise the joined number,
// and no update when both are null.
TEST(AtualizacaoTest, VersionsAreComparedPartByPartAsNumbers) {
    struct Caso {
        const char* local;
        Db::Value texto;  // versaoAtual
        Db::Value numero; // versaoAtualInt
        bool nova;
    };
    const Db::Value nulo;
    // In the second row the text is null, so 1026 against the local 1025 decides and a new version
    // is found. In the "2.0" row the first part settles it, 2 against 1, although the joined
    // numbers 20 and 1999 would say the opposite.
    const Caso casos[] = {
        {"1.0.2.5", nulo, 1025, false},
        {"1.0.2.5", nulo, 1026, true},
        {"1.0.2.5", QStringLiteral("1.0.2.5"), 1025, false},
        {"1.0.2.5", QStringLiteral("1.0.2.6"), 1026, true},
        {"1.0.10.0", QStringLiteral("1.1.0.0"), 1100, true},   // joined numbers: 1100 < 10100
        {"1.1.0.0", QStringLiteral("1.0.10.0"), 10100, false}, // joined numbers: a downgrade offered
        {"1.0.9.9", QStringLiteral("1.0.10.0"), 10100, true},
        {"2.0", QStringLiteral("1.9.9.9"), 1999, false},
        {"1.0.0.0", QStringLiteral("não é versão"), 1001, true}, // the joined number when the text is no version
        {"", nulo, 1, true},                                      // no local version counts as 0
        {"", QStringLiteral("0.0.0.1"), 1, true},
        {"", nulo, nulo, false},
        {"1.0.0.0", nulo, nulo, false},
    };
    for (const Caso& c : casos) {
        // Names the row in a failure message, since all rows share one EXPECT line.
        SCOPED_TRACE(std::string(c.local) + " against " + c.texto.toString().toStdString() + " / " +
                     c.numero.toString().toStdString());
        EXPECT_EQ(Atualizacao::haVersaoNova(QString::fromLatin1(c.local), c.texto, c.numero), c.nova);
    }
    // Joining drops the dots, so 1, 0, 2 and 5 become 1025. An empty version gives 0, which makes
    // any positive remote number newer.
    EXPECT_EQ(Atualizacao::numeroJunto(QStringLiteral("1.0.2.5")), 1025);
    EXPECT_EQ(Atualizacao::numeroJunto(QString()), 0);
}

// Each test gets its own root folder, keys, HTTP server and version database. The window is held
// only through a QPointer, because it can free itself when closed.
class AtualizadorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that share one database server from dropping each
        // other's database. The drop that follows clears what an aborted run with the same id may
        // have left.
        banco = QStringLiteral("versoes_%1").arg(QCoreApplication::applicationPid());
        servidor.executeText(QStringLiteral("drop database if exists %1").arg(banco));
        servidor.executeText(QStringLiteral("create database %1").arg(banco));
        servidor.executeText(QStringLiteral("create table %1.versao_orvia (id int not null, versaoAtual varchar(10), "
                                            "versaoAtualInt int)")
                                 .arg(banco));
        versaoRemota(QStringLiteral("1.0.2.6"), 1026);
        const Db::ConnectionSettings s = TestDatabase::settings();
        const QString secao = QStringLiteral("atualizacao");
        // These settings belong to the root folder that raiz made. Tests for missing or wrong
        // settings overwrite single keys after this point.
        IniFile ini = RaizDeTeste::instalacao();
        ini.writeString(secao, QStringLiteral("Host"), QStringLiteral("localhost"));
        ini.writeInteger(secao, QStringLiteral("Porta"), static_cast<int>(s.port));
        ini.writeString(secao, QStringLiteral("Banco"), banco);
        ini.writeString(secao, QStringLiteral("Usuario"), s.user);
        ini.writeString(secao, QStringLiteral("Senha"), s.password);
        ini.writeString(secao, QStringLiteral("EnderecoDownload"), http.url(QStringLiteral("/atualizador.bin")));
        ini.writeString(secao, QStringLiteral("ArquivoAtualizador"), QStringLiteral("Atualizador.bin"));
        // The public half of the pair that publica() signs with; a signature made with another key
        // must fail against it.
        ini.writeString(secao, QStringLiteral("ChavePublica"), QString::fromLatin1(chaves.publica.toBase64()));
        publica(corpo);
    }
    void TearDown() override {
        // The pointer is null when the window has already gone, and deleting null does nothing. A
        // window still open goes here, while the fixture members its callback refers to are alive
        // and before its database is dropped.
        delete janela.data();
        servidor.executeText(QStringLiteral("drop database if exists %1").arg(banco));
    }

    void versaoRemota(const QString& texto, int numero) {
        // Deleting first leaves exactly one row, so the version the window reads is not in doubt
        // after a second call. The database name is put in by arg() because SQL cannot bind an
        // identifier; the values are bound.
        servidor.executeText(QStringLiteral("delete from %1.versao_orvia").arg(banco));
        servidor.execute(QStringLiteral("insert into %1.versao_orvia values (1, :T, :N)").arg(banco),
                         {{QStringLiteral("T"), texto}, {QStringLiteral("N"), numero}});
    }

    // The updater and its signature on the test's HTTP server.
    void publica(const QByteArray& bytes, const QByteArray& assinatura = QByteArray()) {
        // A null signature, the default, means "sign these bytes properly". The test is isNull()
        // and not isEmpty(), so a caller can still publish an empty signature on purpose.
        http.serve(QStringLiteral("/atualizador.bin"), bytes);
        http.serve(QStringLiteral("/atualizador.bin.sig"), assinatura.isNull() ? chaves.assina(bytes) : assinatura);
    }

    TBaixaAtualizador& abre() {
        // The callback takes the place of ending the back office: it only counts, so a test can
        // check that it ran once or not at all. With no parent, the window is freed by its own
        // closing, by a test or by TearDown.
        janela = new TBaixaAtualizador(nullptr, [this] { ++encerramentos; });
        // Set before any click, so the comparison does not depend on a version found elsewhere.
        // The reference returned below dangles once the window closes; tests that close it ask
        // janela instead.
        janela->versaoLocal = QStringLiteral("1.0.2.5");
        janela->show();
        return *janela;
    }

    // Presses Download and waits for the download's end (or for the window to go).
    bool baixa(TBaixaAtualizador& w) {
        // The spy exists before the click, so an end signalled during the click itself is not
        // missed. It is new for each call, which lets a second download be awaited after a first
        // one has ended.
        QSignalSpy fim(&w, &TBaixaAtualizador::downloadTerminado);
        w.bDownload->click();
        return esperaAte([&] { return !fim.isEmpty(); });
    }

    static QByteArray conteudo(const QString& caminho) {
        // A file that cannot be opened reads as empty, so comparing a missing updater with corpo
        // fails.
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString instalado() { return Paths::updaterDir() + QStringLiteral("/Atualizador.bin"); }
    // Where the unfinished download is kept. Tests look here to tell a pause, which leaves it,
    // from a stop or a failure, which remove it.
    static QString parcial() { return instalado() + QStringLiteral(".part"); }

    // Declared first, so the root folder is set before the other members are built and stays until
    // they are destroyed.
    RaizDeTeste raiz;
    Db::Connection servidor{TestDatabase::serverSettings()};
    TinyHttpServer http;
    ParDeChaves chaves;
    QString banco;
    // 307200 bytes of filler and an 18-byte tail, 307218 in all. A cut or doubled stretch shows as
    // a wrong length, and a lost end shows in the tail.
    QByteArray corpo = QByteArray(300 * 1024, 'u') + "fim do atualizador";
    QPointer<TBaixaAtualizador> janela;
    int encerramentos = 0;
};

TEST_F(AtualizadorTest, TheWindowAtRest) {
    TBaixaAtualizador& w = abre();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Baixar Atualizador"));
    EXPECT_EQ(w.lbMsg->text(), QStringLiteral("ATUALIZAR O SISTEMA PDV"));
    EXPECT_TRUE(w.bDownload->isEnabled());
    EXPECT_FALSE(w.bPause->isEnabled());
    EXPECT_FALSE(w.bStop->isEnabled());
    EXPECT_EQ(w.edFile->text(), Paths::updaterDir() + QLatin1Char('/'));
    EXPECT_TRUE(w.edFile->isReadOnly());
    EXPECT_EQ(w.cbxBufferSize->currentText(), QStringLiteral("65536"));
    EXPECT_EQ(w.cbxBufferSize->count(), 7);
    EXPECT_TRUE(w.Memo1->toPlainText().startsWith(QStringLiteral("Infromação:")));
    EXPECT_TRUE(w.edURL->text().isEmpty()) << "no setting shown before a download";
    // The key press may free the window, so from here only janela is asked and w is left alone.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(esperaAte([this] { return janela.isNull(); })) << "Esc closes and frees the window";
}

TEST_F(AtualizadorTest, UpToDateWhenTheProviderHasNothingNewer) {
    // The same version as the local one, which is the boundary: equal does not count as newer.
    versaoRemota(QStringLiteral("1.0.2.5"), 1025);
    ScriptedMessageBoxes boxes;
    TBaixaAtualizador& w = abre();
    // A plain click is enough here. No transfer starts, so everything has been shown by the time
    // click() returns and there is no end to wait for.
    w.bDownload->click();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("O sistema pdv já esta atualizado!"),
                                          QStringLiteral("O SISTEMA PDV JÁ ESTÁ ATUALIZADO")}));
    EXPECT_EQ(w.lbMsg->text(), QStringLiteral("O SISTEMA PDV JÁ ESTÁ ATUALIZADO"));
    EXPECT_FALSE(w.bDownload->isEnabled());
    EXPECT_TRUE(http.requests().isEmpty()) << "nothing downloaded";
}

TEST_F(AtualizadorTest, ANewerVersionIsDownloadedCheckedStartedAndTheBackOfficeEnds) {
    // The recorders stand before the click, so the first message and the program start are both
    // caught.
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    ASSERT_TRUE(baixa(w));
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Uma Nova Versão Está Disponivel E Será Baixada Agora"),
                                          kConcluido}));
    EXPECT_EQ(w.lbMsg->text(), QStringLiteral("UMA ATUALIZAÇÃO DISPONIVEL BAIXANDO..."));
    EXPECT_EQ(w.edURL->text(), http.url(QStringLiteral("/atualizador.bin")));
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());
    EXPECT_EQ(w.ProgressBar1->maximum(), corpo.size());
    // 307218 / 1024 is 300.02, shown as 300. What follows the dash is not compared.
    EXPECT_TRUE(w.lConnectionInfo->text().startsWith(QStringLiteral("300 / 300 KB  -  "))) << w.lConnectionInfo->text().toStdString();
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].program, instalado());
    EXPECT_TRUE(launcher.launched[0].arguments.isEmpty());
    EXPECT_FALSE(launcher.launched[0].hidden);
    EXPECT_EQ(conteudo(instalado()), corpo);
    // The finished file stands only under its final name; the partial one must not remain beside
    // it.
    EXPECT_FALSE(QFile::exists(parcial()));
    // The mask keeps only the read bits of group and others, so zero means neither can list the
    // folder.
    EXPECT_EQ(QFileInfo(Paths::updaterDir()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "the folder is its owner's only";
    EXPECT_EQ(encerramentos, 1);
}

TEST_F(AtualizadorTest, WithoutTheVersionDatabaseTheDownloadIsTriedAllTheSame) {
    // Replaces the port written by SetUp, so the version query cannot connect while the HTTP
    // server still answers.
    RaizDeTeste::instalacao().writeInteger(QStringLiteral("atualizacao"), QStringLiteral("Porta"), 1);
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    ASSERT_TRUE(baixa(w));
    // Guards the [0] below: an empty list ends the test here instead of being indexed.
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("SEM CONEXÃO"));
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("O sistema não esta conseguindo se conectar ao servidor"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("SEM CONEXÃO COM O SERVIDOR"));
    EXPECT_EQ(launcher.launched.size(), 1u);
}

TEST_F(AtualizadorTest, MissingSettingsTurnTheUpdateOff) {
    // One setting is emptied and the other names a path that climbs out of the updater folder.
    // Both must be reported as unusable, in this order, by a single message.
    RaizDeTeste::instalacao().writeString(QStringLiteral("atualizacao"), QStringLiteral("EnderecoDownload"), QString());
    RaizDeTeste::instalacao().writeString(QStringLiteral("atualizacao"), QStringLiteral("ArquivoAtualizador"),
                                          QStringLiteral("../fora.bin"));
    ScriptedMessageBoxes boxes;
    TBaixaAtualizador& w = abre();
    w.bDownload->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("EnderecoDownload, ArquivoAtualizador")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(http.requests().isEmpty());
    // The settings are checked before anything touches the disk, so not even the folder is made.
    EXPECT_FALSE(QFileInfo::exists(Paths::updaterDir()));
}

TEST_F(AtualizadorTest, ADownloadTheServerRefusesIsAFailure) {
    // Nothing is served under this path, so the server answers 404 while the rest of the setup
    // stays valid.
    RaizDeTeste::instalacao().writeString(QStringLiteral("atualizacao"), QStringLiteral("EnderecoDownload"),
                                          http.url(QStringLiteral("/nao-existe.bin")));
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    ASSERT_TRUE(baixa(w));
    // The fixed sentence, a blank line, then the reason, in which only the status number is
    // checked.
    EXPECT_TRUE(boxes.last().startsWith(kNaoIniciou + QStringLiteral("\n\n"))) << boxes.last().toStdString();
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("404")));
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_FALSE(QFile::exists(parcial()));
    EXPECT_TRUE(w.bDownload->isEnabled());
    EXPECT_FALSE(w.bPause->isEnabled());
    EXPECT_EQ(encerramentos, 0);
}

// Pause keeps what came; the next Download goes on from there. Stop drops it.
TEST_F(AtualizadorTest, PauseAndStop) {
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    // 102400 of the 307218 bytes, about a third. It is compared exactly with the progress bar, the
    // partial file and the Range header.
    const qint64 metade = 100 * 1024;
    http.holdAfter(QStringLiteral("/atualizador.bin"), metade);
    QSignalSpy fim(&w, &TBaixaAtualizador::downloadTerminado);
    w.bDownload->click();
    // Both conditions are needed. The server may have sent the bytes before the window has read
    // them, and a pause in between would leave less than metade in the partial file.
    ASSERT_TRUE(esperaAte([&] { return http.holding() && w.ProgressBar1->value() == metade; }));
    EXPECT_FALSE(w.bDownload->isEnabled());
    EXPECT_TRUE(w.bPause->isEnabled());
    EXPECT_TRUE(w.bStop->isEnabled());
    w.bPause->click();
    ASSERT_TRUE(esperaAte([&] { return !fim.isEmpty(); }));
    EXPECT_EQ(w.lConnectionInfo->text(), QStringLiteral("Download Pausado..."));
    EXPECT_TRUE(w.bDownload->isEnabled());
    EXPECT_FALSE(w.bPause->isEnabled());
    EXPECT_FALSE(w.bStop->isEnabled());
    EXPECT_EQ(QFileInfo(parcial()).size(), metade);
    EXPECT_TRUE(launcher.launched.empty());

    // baixa() brings its own spy, since fim already holds the signal of the pause. The request
    // must ask for bytes=102400-, the first byte not yet on disk.
    ASSERT_TRUE(baixa(w));
    EXPECT_TRUE(http.requests().contains(QStringLiteral("GET /atualizador.bin Range: bytes=%1-").arg(metade)))
        << http.requests().join(QStringLiteral("; ")).toStdString();
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(conteudo(instalado()), corpo) << "the two halves make the file";

    // Stop: progress back to 0 and nothing kept.
    QFile::remove(instalado());
    // Emptied so that the last check counts only what the second window starts.
    launcher.launched.clear();
    // The first window goes before abre() overwrites janela, which is the only pointer to it.
    delete janela.data();
    // Armed again, because the resumed download above ran to its end without being held.
    http.holdAfter(QStringLiteral("/atualizador.bin"), metade);
    TBaixaAtualizador& outra = abre();
    QSignalSpy fimDaOutra(&outra, &TBaixaAtualizador::downloadTerminado);
    outra.bDownload->click();
    ASSERT_TRUE(esperaAte([&] { return http.holding() && outra.ProgressBar1->value() == metade; }));
    // The same point as the pause above, but here the partial file must vanish and the bar return
    // to 0.
    outra.bStop->click();
    ASSERT_TRUE(esperaAte([&] { return !fimDaOutra.isEmpty(); }));
    EXPECT_EQ(outra.lConnectionInfo->text(), QStringLiteral("Download Encerrado..."));
    EXPECT_EQ(outra.ProgressBar1->value(), 0);
    EXPECT_TRUE(outra.bDownload->isEnabled());
    EXPECT_FALSE(QFile::exists(parcial()));
    EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(AtualizadorTest, AfterAPauseAServerWithoutRangesSendsTheWholeFileAgain) {
    // The server now ignores the Range header and answers with the whole body.
    http.setRangesSupported(false);
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    http.holdAfter(QStringLiteral("/atualizador.bin"), 4096);
    QSignalSpy fim(&w, &TBaixaAtualizador::downloadTerminado);
    w.bDownload->click();
    ASSERT_TRUE(esperaAte([&] { return http.holding() && w.ProgressBar1->value() == 4096; }));
    w.bPause->click();
    ASSERT_TRUE(esperaAte([&] { return !fim.isEmpty(); }));
    ASSERT_TRUE(baixa(w));
    ASSERT_EQ(launcher.launched.size(), 1u);
    // The 4096 bytes kept from the pause must be replaced. Appending the full answer to them would
    // give 311314 bytes instead of 307218.
    EXPECT_EQ(conteudo(instalado()), corpo) << "not the first bytes twice";
}

TEST_F(AtualizadorTest, ClosingTheWindowMidDownloadEndsTheTransfer) {
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    http.holdAfter(QStringLiteral("/atualizador.bin"), 1000);
    w.bDownload->click();
    // The exact progress does not matter here, only that a transfer is open when the window
    // closes.
    ASSERT_TRUE(esperaAte([&] { return http.holding(); }));
    w.close();
    ASSERT_TRUE(esperaAte([this] { return janela.isNull(); }));
    // A separate wait, because the server notices the closed connection only some time after the
    // window has been freed.
    EXPECT_TRUE(esperaAte([this] { return !http.holding(); })) << "the connection was closed";
    EXPECT_FALSE(QFile::exists(parcial()));
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(encerramentos, 0);
}

// Only a file whose signature the installation's key verifies is ever started.
TEST_F(AtualizadorTest, TheSignatureDecidesWhetherTheUpdaterStarts) {
    // A second pair with no link to the public key in the settings.
    ParDeChaves outraChave;
    QByteArray adulterado = corpo;
    // The length stays the same, so only the signature can reveal the change.
    adulterado[1000] = 'X';
    struct Caso {
        const char* nome;
        QByteArray servido;
        QByteArray assinatura; // empty: none published
        bool comChave;
        bool inicia;
    };
    // The signature is accepted as its 64 raw bytes or as the 88 base64 characters they make. The
    // remaining rows each break one thing: the content, the signing key, the signature or the
    // configured key.
    const Caso casos[] = {
        {"valid", corpo, chaves.assina(corpo), true, true},
        {"valid, in base64", corpo, chaves.assina(corpo).toBase64(), true, true},
        {"one byte changed", adulterado, chaves.assina(corpo), true, false},
        {"another key's signature", corpo, outraChave.assina(corpo), true, false},
        {"no signature", corpo, QByteArray(), true, false},
        {"no key", corpo, chaves.assina(corpo), false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes what an earlier accepted row installed; otherwise the exists() check below would
        // speak of that row.
        QFile::remove(instalado());
        http.serve(QStringLiteral("/atualizador.bin"), c.servido);
        // Without a signature the file comes from an address whose .sig answers 404.
        RaizDeTeste::instalacao().writeString(
            QStringLiteral("atualizacao"), QStringLiteral("EnderecoDownload"),
            http.url(c.assinatura.isEmpty() ? QStringLiteral("/sem-assinatura.bin") : QStringLiteral("/atualizador.bin")));
        // The .sig served by SetUp or an earlier row stays available, so the row without a
        // signature must move to another address to find none.
        if (c.assinatura.isEmpty())
            http.serve(QStringLiteral("/sem-assinatura.bin"), c.servido);
        else
            http.serve(QStringLiteral("/atualizador.bin.sig"), c.assinatura);
        RaizDeTeste::instalacao().writeString(QStringLiteral("atualizacao"), QStringLiteral("ChavePublica"),
                                              c.comChave ? QString::fromLatin1(chaves.publica.toBase64()) : QString());
        // Made anew for each row, so the lists start empty and last() cannot return a message of
        // the row before.
        ScriptedMessageBoxes boxes;
        RecordingLauncher launcher;
        encerramentos = 0;
        TBaixaAtualizador& w = abre();
        ASSERT_TRUE(baixa(w));
        EXPECT_EQ(launcher.launched.size(), c.inicia ? 1u : 0u);
        EXPECT_EQ(encerramentos, c.inicia ? 1 : 0);
        // A refused file must not stand under its final name, where it could be started later, and
        // the partial one must be gone too.
        EXPECT_EQ(QFile::exists(instalado()), c.inicia);
        EXPECT_FALSE(QFile::exists(parcial()));
        if (!c.inicia) {
            EXPECT_EQ(boxes.last(), kNaoExecutou);
            EXPECT_TRUE(w.bDownload->isEnabled());
        }
        // Closes this row's window before the next abre() replaces the pointer, and while the
        // row's recorders are still in place.
        delete janela.data();
    }
}

TEST_F(AtualizadorTest, CloseAfterDownloadClosesTheWindowWhenTheBackOfficeGoesOn) {
    // The right length for a signature but not a valid one, so the check itself fails and the back
    // office goes on.
    http.serve(QStringLiteral("/atualizador.bin.sig"), QByteArray(64, 'x'));
    ScriptedMessageBoxes boxes;
    RecordingLauncher launcher;
    TBaixaAtualizador& w = abre();
    w.CheckBox1->setChecked(true);
    w.bDownload->click();
    // Waits for the window to go rather than for its signal, since closing is what the ticked box
    // must bring about.
    EXPECT_TRUE(esperaAte([this] { return janela.isNull(); }));
    EXPECT_EQ(boxes.last(), kNaoExecutou);
    EXPECT_TRUE(launcher.launched.empty());
}

TEST_F(AtualizadorTest, TheTxtButtonWritesBigFile) {
    const QString antes = QDir::currentPath();
    // The button writes to the current folder, so that is moved into the test's root for the
    // click.
    QDir::setCurrent(raiz.path());
    ScriptedMessageBoxes boxes;
    TBaixaAtualizador& w = abre();
    w.Button1->click();
    // Put back before the first ASSERT, which could leave the test early and strand later tests in
    // a folder about to be removed.
    QDir::setCurrent(antes);
    QFile f(raiz.path() + QStringLiteral("/BigFile.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // 10240 lines each end in a line feed, so splitting yields one more, empty piece.
    ASSERT_EQ(linhas.size(), 10241); // the last line ends too
    // "LINHA 00001" fills columns 1 to 11 and the ruler goes on from 12, so its digit 2 falls on
    // column 20, 3 on column 30 and so on to 9 on column 90. A line is 95 characters long.
    const QByteArray regua = "...+....2....+....3....+....4....+....5....+....6....+....7....+....8....+....9....0";
    EXPECT_EQ(linhas[0], "LINHA 00001" + regua);
    EXPECT_EQ(linhas[10239], "LINHA 10240" + regua);
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
