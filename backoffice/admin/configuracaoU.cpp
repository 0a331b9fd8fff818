/*
 * Builds the station's settings dialog in code, fills it from two ini files and one database row,
 * and writes it back on request. FormShow loads the stored values over the constructor's starting
 * ones; Grava checks and converts the fields, then writes the receipt layout, the cash-desk number
 * and the paper width in that order. Positions in the lists carry meaning: the order of the paper
 * widths and of kModelos is relied on when reading and when saving. The default printer and the
 * logo do not wait for the save button; their own buttons act at once. The two choosing dialogs
 * are replaceable function members.
 */
#include "configuracaoU.h"

#include "ConfiguracaoCupom.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "NCaixa.h"
#include "Paths.h"
#include "PortasImpressora.h"
#include "ProcessLauncher.h"
#include "Udm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

namespace Kordane {

namespace {

// Title of the message BitBtn1Click shows once Grava has returned true.
const QString kSalvas = QStringLiteral("Configurações Salvas");

// A whole number as the settings store it: an optional sign and decimal digits, blanks
// around them allowed. Anything else is the save's conversion error.
// The refusal names the field.
int inteiro(const QString& campo, const QString& texto) {
    // The text is trimmed only for the conversion, while the refusal quotes it as typed. " -3 "
    // gives -3; "2.5", "abc", blanks alone and a number too large for an int leave ok false and
    // throw.
    bool ok = false;
    const QString t = texto.trimmed();
    const int v = t.toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("O campo %1 deve ser um número inteiro: '%2' não é um número inteiro válido")
                .arg(campo, texto)
                .toStdString());
    return v;
}

// The chosen entry of a list of numbers; a list without a choice is refused by name.
int escolhido(const QString& campo, const QComboBox* lista) {
    // An index of -1 means nothing is chosen. Testing it first gives the user a request to choose
    // instead of a complaint about an empty number.
    if (lista->currentIndex() < 0)
        throw std::invalid_argument(QStringLiteral("Escolha o %1!").arg(campo).toStdString());
    // The entries are themselves digits ("1", "2", ...), so the entry's text is the value to
    // store, not its index, which starts at 0.
    return inteiro(campo, lista->currentText());
}

// Writes the bytes as the file through a temporary file beside it, so that the main
// window never reads half a picture.
bool gravaArquivo(const QByteArray& bytes, const QString& destino) {
    // QSaveFile does not create folders, so the destination's folder has to exist before the open.
    // The result is not looked at here: if the folder could not be made, the open below fails and
    // reports it.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QSaveFile f(destino);
    // A short write counts as a failure, as on a full disk. Cancelling then drops the temporary
    // file and leaves the previous destination as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    // The destination is replaced only here, when the finished temporary file takes its name; a
    // failure at this point also comes back as false.
    return f.commit();
}

} // namespace

// The position in this list is what gets stored: Grava writes the index of the chosen entry and
// FormShow turns it back into a choice. Valid indexes run from 0 (ppTexto) to 12 (ppExterno).
// Inserting or moving an entry would change the meaning of numbers already saved, so a new model
// belongs at the end.
const QStringList TForm_Configuracao::kModelos = {
    QStringLiteral("ppTexto"),       QStringLiteral("ppEscPosEpson"), QStringLiteral("ppEscBematech"),
    QStringLiteral("ppEscDaruma"),   QStringLiteral("ppEscVox"),      QStringLiteral("ppEscDiebold"),
    QStringLiteral("ppEscEpsonP2"),  QStringLiteral("ppCustomPos"),   QStringLiteral("ppEscPosStar"),
    QStringLiteral("ppEscZJiang"),   QStringLiteral("ppEscGPrinter"), QStringLiteral("ppEscDatecs"),
    QStringLiteral("ppExterno")};

// Index 1 selects the 58 mm preset; every other index, -1 included, falls to 80 mm, the same rule
// Grava uses for the width it stores.
TForm_Configuracao::Preset TForm_Configuracao::PresetDe(int indice) {
    const ConfiguracaoCupom c = ConfiguracaoCupom::predefinida(indice == 1 ? 58 : 80);
    // The six values are taken out of their optionals without a test, so predefinida has to fill
    // them for both widths. Their order must follow the order of the fields in Preset, where a
    // swap of two ints would compile unnoticed.
    return {*c.Fonte, *c.EspacoLinha, *c.MargemSuperior, *c.MargemEsquerda, *c.LarguraCupom, *c.colunas};
}

// dm is kept by reference and must outlive the window, and qryImpressora works on its conexaoA.
// The widgets are given parents or placed in layouts, so Qt destroys them with the dialog. The
// starting values set here remain visible for settings the files do not hold.
TForm_Configuracao::TForm_Configuracao(TDmDados& dm, std::function<void()> atualizaLogo, QWidget* parent)
    : ComFormShow<QDialog>(parent), dm_(dm), atualizaLogo_(std::move(atualizaLogo)), qryImpressora(dm.conexaoA) {
    setObjectName(QStringLiteral("Form_Configuracao"));
    setWindowTitle(QStringLiteral("Configuração"));

    // Both choosers are plain function members, so a caller can replace them after construction
    // and before a click; the click handlers also accept an empty one and treat it as no choice.
    EscolheImagem = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QStringLiteral("Escalha uma imagem"), QString(),
                                            QStringLiteral("arquivo de imagem JPEG  (*.jpg)"));
    };
    // The printer object is local and only its name leaves the function. Making that printer the
    // default is the work of SpeedButton3Click.
    EscolheImpressora = [](QWidget* pai) {
        QPrinter impressora;
        QPrintDialog dialogo(&impressora, pai);
        dialogo.exec();
        return impressora.printerName();
    };

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(16, 12, 16, 12);
    Label1 = new QLabel(QStringLiteral("CONFIGURAÇÃO"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont titulo = Label1->font();
    titulo.setPointSize(16);
    titulo.setBold(true);
    Label1->setFont(titulo);
    coluna->addWidget(Label1);

    auto* linha = new QHBoxLayout();
    coluna->addLayout(linha, 1);

    Panel1 = new QGroupBox(QStringLiteral("CONFIGURAR CUPOM"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    linha->addWidget(Panel1, 1);
    auto* g = new QGridLayout(Panel1);
    g->setHorizontalSpacing(10);
    // Row counter of the receipt grid. The helper below captures it by reference and advances it,
    // so the order of the calls is the order on screen, and after the last field it names the
    // first free row, which takes the stretch.
    int l = 0;
    auto rotulo = [&](const QString& texto, QWidget* campo) {
        auto* r = new QLabel(texto, Panel1);
        r->setBuddy(campo);
        g->addWidget(r, l, 0);
        g->addWidget(campo, l, 1);
        ++l;
    };
    // A tamanho of 0 sets no length limit of its own. With digitos the validator blocks signs and
    // letters while typing, but its pattern also accepts an empty field, which is why Grava tests
    // for emptiness. Edit3 and Edit5 have no validator: they may hold "-2", and a text such as "x"
    // is refused only at the conversion.
    auto edit = [&](const char* nome, const QString& texto, int tamanho, bool digitos, const char* inicial) {
        auto* e = new QLineEdit(QString::fromLatin1(inicial), Panel1);
        e->setObjectName(QString::fromLatin1(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        if (digitos)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        rotulo(texto, e);
        return e;
    };
    Edit2 = edit("Edit2", QStringLiteral("Tamanho da Letra:"), 2, true, "8");
    Edit3 = edit("Edit3", QStringLiteral("Espaço Entre Linhas:"), 3, false, "0");
    Edit4 = edit("Edit4", QStringLiteral("Margem Superior:"), 2, true, "10");
    Edit5 = edit("Edit5", QStringLiteral("Margem Esquerda:"), 0, false, "5");
    Edit6 = edit("Edit6", QStringLiteral("Largura do Cupom:"), 3, true, "450");
    auto combo = [&](const char* nome, const QString& texto, const QStringList& itens, int inicial) {
        auto* c = new QComboBox(Panel1);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        c->setCurrentIndex(inicial);
        rotulo(texto, c);
        return c;
    };
    // Starts at -1, with no choice, so a type the switch in FormShow does not know leaves a new
    // window without one, and escolhido then refuses the save.
    ComboBox1 = combo("ComboBox1", QStringLiteral("Tipo de Cupom:"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, -1);
    ComboBox2 = combo("ComboBox2", QStringLiteral("Número do Caixa:"),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5")},
                      0);
    // The order is fixed: index 0 stands for 80 mm and index 1 for 58 mm in PresetDe, FormShow and
    // Grava.
    ComboBox3 = combo("ComboBox3", QStringLiteral("Tamanho da Impressão"),
                      {QStringLiteral("CUPOM 80mm"), QStringLiteral("CUPOM 58mm")}, 0);
    g->setRowStretch(l, 1);

    auto* direita = new QVBoxLayout();
    linha->addLayout(direita, 1);
    auto* impressora = new QGroupBox(this);
    impressora->setObjectName(QStringLiteral("GroupBox1"));
    direita->addWidget(impressora);
    auto* gi = new QGridLayout(impressora);
    gi->addWidget(new QLabel(QStringLiteral("Porta/Driver Impressora"), impressora), 0, 0, 1, 2);
    cbxPorta = new QComboBox(impressora);
    cbxPorta->setObjectName(QStringLiteral("cbxPorta"));
    // Editable, so that a port or queue missing from the list can be typed, and a stored one that
    // is no longer listed can still be shown.
    cbxPorta->setEditable(true);
    cbxPorta->setMinimumContentsLength(24);
    gi->addWidget(cbxPorta, 1, 0, 1, 2);
    gi->addWidget(new QLabel(QStringLiteral("N° Colunas"), impressora), 2, 0);
    gi->addWidget(new QLabel(QStringLiteral("Saltar Linhas"), impressora), 2, 1);
    // The range also applies to values read from the file: the spin box clamps them, so a stored 0
    // appears as 1 and 1200 as 999, and the next save writes the clamped number.
    auto spin = [&](const char* nome, int inicial) {
        auto* s = new QSpinBox(impressora);
        s->setObjectName(QString::fromLatin1(nome));
        s->setRange(1, 999);
        s->setValue(inicial);
        return s;
    };
    seColunas = spin("seColunas", 48);
    seLinhas = spin("seLinhas", 1);
    gi->addWidget(seColunas, 3, 0);
    gi->addWidget(seLinhas, 3, 1);
    gi->addWidget(new QLabel(QStringLiteral("Modelo Impressora"), impressora), 4, 0, 1, 2);
    cbxModelo = new QComboBox(impressora);
    cbxModelo->setObjectName(QStringLiteral("cbxModelo"));
    gi->addWidget(cbxModelo, 5, 0, 1, 2);
    SpeedButton3 = new QPushButton(QStringLiteral("Selecionar Impressora"), impressora);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    gi->addWidget(SpeedButton3, 6, 0, 1, 2);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(220, 120);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    direita->addWidget(Image1, 1);
    SpeedButton2 = new QPushButton(QStringLiteral("ALTERAR A IMAGEM DA TELA MENU"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Escolha uma imagem para a tela MENU"));
    direita->addWidget(SpeedButton2);

    auto* botoes = new QHBoxLayout();
    botoes->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("SALVAR"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setMinimumWidth(140);
    botoes->addWidget(BitBtn1);
    coluna->addLayout(botoes);

    // Enter presses no button of this window.
    for (QPushButton* b : {SpeedButton3, SpeedButton2, BitBtn1})
        b->setAutoDefault(false);

    // Only the user's choice applies a preset: the width read on showing does not.
    connect(ComboBox3, &QComboBox::activated, this, [this] { guarded([&] { ComboBox3Change(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton3Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { guarded([&] { SpeedButton2Click(); }); });
    resize(760, 460);
}


// Receives the keys the focused field did not consume. Escape closes the dialog as rejected and
// saves nothing; the event is accepted so that it does not travel on.
void TForm_Configuracao::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Loads the stored state in a fixed order: the port list is rebuilt before the stored port is put
// in, since clearing it afterwards would erase that port. Failing to read the paper width shows
// the error and the rest still loads.
void TForm_Configuracao::FormShow() {
    cbxPorta->clear();
    cbxPorta->addItems(PortasImpressora(FilasDeImpressao()));
    // Adding entries to an empty combo box selects the first one, which would look like a stored
    // port. Removing the choice and the text leaves the box blank until the file's porta, if
    // present, is set below.
    cbxPorta->setCurrentIndex(-1);
    cbxPorta->clearEditText();

    // The stored width chooses its entry; the fields keep what the file says.
    try {
        // An absent value or a width other than 58 or 80 equals neither number, so the list keeps
        // the choice it has, which is 80 mm on a new window.
        const std::optional<int> tamanho = dm_.TamanhoImpressao();
        if (tamanho == 58)
            ComboBox3->setCurrentIndex(1);
        else if (tamanho == 80)
            ComboBox3->setCurrentIndex(0);
    } catch (const Db::Error& e) {
        showError(e.text());
    }

    const ConfiguracaoCupom cupom = ConfiguracaoCupom::ler(Paths::configIni());
    // A setting missing from the file leaves its field untouched, so on a new window the
    // constructor's value stays, for example 8 in Edit2.
    auto texto = [](QLineEdit* campo, const std::optional<int>& valor) {
        if (valor)
            campo->setText(QString::number(*valor));
    };
    texto(Edit2, cupom.Fonte);
    texto(Edit3, cupom.EspacoLinha);
    texto(Edit4, cupom.MargemSuperior);
    texto(Edit5, cupom.MargemEsquerda);
    texto(Edit6, cupom.LarguraCupom);
    if (cupom.porta)
        cbxPorta->setCurrentText(*cupom.porta);
    if (cupom.colunas)
        seColunas->setValue(*cupom.colunas);
    if (cupom.SaltarLinha)
        seLinhas->setValue(*cupom.SaltarLinha);

    cbxModelo->clear();
    cbxModelo->addItems(kModelos);
    // A missing Modelo and a stored 0 both become entry 1, ppEscPosEpson. A stored 5 selects
    // ppEscDiebold, while 13 or a negative number lies outside the list and leaves it without a
    // choice.
    const int modelo = cupom.Modelo.value_or(0) == 0 ? 1 : *cupom.Modelo;
    cbxModelo->setCurrentIndex(modelo >= 0 && modelo < kModelos.size() ? modelo : -1);

    // Desk numbers start at 1 and indexes at 0: a stored 3 selects index 2. A missing number, or
    // one outside 1 to 5, shows desk 1.
    const int numero = NCaixa::lerNumeroPC(Paths::cashDeskIni()).value_or(1);
    ComboBox2->setCurrentIndex(numero >= 2 && numero <= 5 ? numero - 1 : 0);

    // Nothing stored yet (a new installation): the output the installation comes with.
    switch (cupom.TipoCupo.value_or(ConfiguracaoCupom::kTipoCupoPadrao)) {
    case 0:
    case 1: ComboBox1->setCurrentIndex(0); break;
    // Several stored types share one entry: 2, 4 and 5 all show "2". Saving writes the entry's own
    // number, so a stored 5 becomes 2 after the next save.
    case 2:
    case 4:
    case 5: ComboBox1->setCurrentIndex(1); break;
    case 3: ComboBox1->setCurrentIndex(2); break;
    default: break; // no choice
    }
}

// Overwrites five layout fields and the column count, including anything just typed there. Nothing
// is stored until the save; the port, the model and the lines to skip stay as they are.
void TForm_Configuracao::ComboBox3Change() {
    const Preset p = PresetDe(ComboBox3->currentIndex());
    Edit2->setText(QString::number(p.Fonte));
    Edit3->setText(QString::number(p.EspacoLinha));
    Edit4->setText(QString::number(p.MargemSuperior));
    Edit5->setText(QString::number(p.MargemEsquerda));
    Edit6->setText(QString::number(p.LarguraCupom));
    seColunas->setValue(p.colunas);
}

void TForm_Configuracao::BitBtn1Click() {
    if (Grava())
        messageBoxes().show(MessageBoxes::Icon::Warning, kSalvas,
                            QStringLiteral("Suas Configurações Foram Salvas Com Sucesso!"));
}

// Runs as checks, conversions, the two files, then the table, and stops at the first failure after
// showing it. The writes are separate: when the table update fails, both files already hold the
// new values. True means that no step reported a failure.
bool TForm_Configuracao::Grava() {
    const std::pair<QLineEdit*, const char*> obrigatorios[] = {
        {Edit2, "O campo Tamanho da Letra esta vázio"},    {Edit3, "O campo Espaço Entre Linhas esta vázio"},
        {Edit4, "O campo Margem Superior esta vázio"},     {Edit5, "O campo Margem Esquerda esta vázio"},
        {Edit6, "O campo Largura do Cupom esta vázio"}};
    // Only the first empty field is reported. The test does not trim, so a field of blanks passes
    // here and is refused by inteiro below.
    for (const auto& [campo, mensagem] : obrigatorios)
        if (campo->text().isEmpty()) {
            showMessage(QString::fromUtf8(mensagem));
            return false;
        }

    // Every value converts before anything is written.
    ConfiguracaoCupom cupom;
    int numeroPC = 0;
    try {
        cupom.Fonte = inteiro(QStringLiteral("Tamanho da Letra"), Edit2->text());
        cupom.EspacoLinha = inteiro(QStringLiteral("Espaço Entre Linhas"), Edit3->text());
        cupom.MargemSuperior = inteiro(QStringLiteral("Margem Superior"), Edit4->text());
        cupom.MargemEsquerda = inteiro(QStringLiteral("Margem Esquerda"), Edit5->text());
        cupom.LarguraCupom = inteiro(QStringLiteral("Largura do Cupom"), Edit6->text());
        cupom.TipoCupo = escolhido(QStringLiteral("Tipo de Cupom"), ComboBox1);
        numeroPC = escolhido(QStringLiteral("Número do Caixa"), ComboBox2);
    } catch (const std::invalid_argument& e) {
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    // No field of the window feeds this value; each save writes 0.
    cupom.ClienteCupom = 0;
    cupom.porta = cbxPorta->currentText();
    cupom.colunas = seColunas->value();
    cupom.SaltarLinha = seLinhas->value();
    // With no model chosen this stores -1, which FormShow reads back as no choice.
    cupom.Modelo = cbxModelo->currentIndex();

    QString erro;
    // The second write runs only if the first one succeeded, so a failed receipt file leaves the
    // cash-desk number unchanged. Both report through the same erro.
    if (!cupom.grava(Paths::configIni(), &erro) || !NCaixa::gravaNumeroPC(Paths::cashDeskIni(), numeroPC, &erro)) {
        showError(erro);
        return false;
    }

    // Row 1 must exist (nothing inserts it): without it nothing changes.
    const int largura = ComboBox3->currentIndex() == 1 ? 58 : 80;
    qryImpressora.setSql(largura == 58 ? QStringLiteral("UPDATE impressora SET TamanhoImpressao = 58 WHERE (id = 1)")
                                       : QStringLiteral("UPDATE impressora SET TamanhoImpressao = 80 WHERE (id = 1)"));
    try {
        qryImpressora.execSql();
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("O tamanho da impressão não foi gravado."), e);
        return false;
    }
    return true;
}

// Asks first, lets the user choose a printer, then runs lpoptions to set it as default. It reads
// and writes none of the window's fields, so the port shown in cbxPorta does not follow the
// choice.
void TForm_Configuracao::SpeedButton3Click() {
    if (messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("Impressoras"),
                           QStringLiteral("Deseja selecionar a sua impressora padrão?"), MessageBoxes::Buttons::YesNo,
                           MessageBoxes::Answer::Yes) != MessageBoxes::Answer::Yes)
        return;
    const QString nome = EscolheImpressora ? EscolheImpressora(this) : QString();
    if (nome.isEmpty()) {
        showWarning(QStringLiteral("Nenhuma impressora instalada."), QStringLiteral("Impressoras"));
        return;
    }
    // The print system's default queue, for this user's programs from now on.
    QProcess processo;
    LaunchRequest pedido;
    pedido.program = QStringLiteral("lpoptions");
    pedido.arguments = {QStringLiteral("-d"), nome};
    bool iniciou = processLauncher().start(pedido, processo);
    // A short command may have ended already, and waitForFinished returns false for a process that
    // is not running. The state test keeps such a quick success from counting as a failure. The
    // wait blocks the window for at most ten seconds.
    if (iniciou && processo.state() != QProcess::NotRunning)
        iniciou = processo.waitForFinished(10000);
    // Four conditions have to hold for success: started and ended in time, no failed start, no
    // crash, and exit code 0. What the command wrote to its error output is added to the message
    // when there is some.
    if (!iniciou || processo.error() == QProcess::FailedToStart || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        const QString detalhe = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
        showError(QStringLiteral("Não foi possível tornar \"%1\" a impressora padrão.").arg(nome) +
                  (detalhe.isEmpty() ? QString() : QStringLiteral("\n\n") + detalhe));
    }
}

// A picture that decodes passes through three steps: preview, copy, refresh of the main window.
// The path is left in imagem_ because CopiaLogo takes its source from there.
void TForm_Configuracao::SpeedButton2Click() {
    const QString arquivo = EscolheImagem ? EscolheImagem(this) : QString();
    if (arquivo.isEmpty())
        return;
    // Only a JPEG picture is taken; anything else is refused before it is copied.
    QImageReader leitor(arquivo, "jpeg");
    // The whole picture is decoded here, not just its header, so a damaged file gives a null image
    // and stops before the preview or the logo changes.
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        messageBoxes().show(MessageBoxes::Icon::Warning, QStringLiteral("Falha ao carregar o arquivo"),
                            QStringLiteral("É permitido apenas arquivos JPG para imagem!"));
        return;
    }
    // The scaled picture serves the preview only, fitted into Image1 with its proportions kept;
    // CopiaLogo copies the bytes of the chosen file itself.
    Image1->setPixmap(QPixmap::fromImage(imagem.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imagem_ = arquivo;
    CopiaLogo();
    // Runs whatever CopiaLogo did. If the user declined to replace the logo, the callback simply
    // finds the earlier file again.
    if (atualizaLogo_)
        atualizaLogo_();
}

// Copies the file named by imagem_ over the logo, asking before it replaces one. It returns
// nothing: the outcome is told to the user, except for a source that has vanished, which ends the
// copy silently.
void TForm_Configuracao::CopiaLogo() {
    QFile origem(imagem_);
    if (!origem.exists())
        return;
    const QString destino = Paths::logoFile();
    // Noted before the copy, because afterwards the file exists in either case and the closing
    // message could not tell a replacement from a first copy.
    const bool existe = QFileInfo::exists(destino);
    if (existe &&
        messageBoxes().ask(MessageBoxes::Icon::Question, defaultCaption(),
                           QStringLiteral("Foi encontrado um arquivo com o mesmo nome, deseja substituir o arquivo?"),
                           MessageBoxes::Buttons::YesNo, MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes) {
        showMessage(QStringLiteral("#Atenção# - Cópia não realizada."));
        return;
    }
    // The source is read completely before the destination is written, so choosing the logo file
    // itself also works. A failed open leaves bytes empty, and empty bytes are refused below, so
    // an unreadable source never replaces the logo with an empty file.
    QByteArray bytes;
    if (origem.open(QIODevice::ReadOnly))
        bytes = origem.readAll();
    if (bytes.isEmpty() || !gravaArquivo(bytes, destino)) {
        showError(QStringLiteral("Não foi possível copiar a imagem para ") + QDir::toNativeSeparators(destino));
        return;
    }
    showMessage(existe ? QStringLiteral("Arquivo substituído com sucesso.")
                       : QStringLiteral("Arquivo de destino existe e foi criada uma cópia com sucesso."));
}

} // namespace Kordane
