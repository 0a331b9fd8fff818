/*
 * Runs the client registration window: it builds the fields, shows a client's row in them, and
 * inserts, updates or deletes that client. Every row shown goes through dsPesquisaDataChange(),
 * whether it comes from the opening query, the search window or the re-read after a save. Tag
 * carries the mode from the New and Change buttons to the save, and Botoes() sets which actions
 * are enabled at each step. Edit1 holds the code of the client shown, which update, delete and
 * photo rely on. The photo is stored apart, at once, and needs a client that already exists.
 */
#include "UClientes.h"

#include "Clock.h"
#include "EditData.h"
#include "EditMoeda.h"
#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "LabelClicavel.h"
#include "LetrasMaiusculas.h"
#include "LetrasMinusculas.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "UFrmClassificaCliente.h"
#include "UFrmConsClassifica.h"
#include "UFrmConsClientes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");
const QString kFalhaArquivo = QStringLiteral("Falha ao carregar o arquivo");

// The columns a save writes, each with its parameter; LIMITE_CLI, LIMITE_CHEQUE and
// LIMITE_DISPONIVEL take the limit (:LIMITE) and are written apart.
const char* const kColunas[][2] = {
    {"NOME_CLI", "NOME"},         {"COD_CLA", "COD_CLA"},
    {"ENDRES_CLI", "ENDRES"},     {"BAIRES_CLI", "BAIRES"},
    {"CIDRES_CLI", "CIDRES"},     {"ESTRES_CLI", "ESTRES"},
    {"CEPRES_CLI", "CEPRES"},     {"TELRES_CLI", "TELRES"},
    {"CPF_CLI", "CPF"},           {"RG_CLI", "RG"},
    {"APELIDO_CLI", "APELIDO"},   {"ATIVO_CLI", "ATIVO"},
    {"OBS_CLI", "OBS"},           {"NASCIMENTO_CLI", "NASCIMENTO"},
    {"DATACADASTRO_CLI", "DATACADASTRO"}, {"ATRAZO_MAXIMO_CLI", "ATRAZO"},
    {"CELULAR_CLI", "CELULAR"},   {"IMP_SALDO_PENDENTE_CLI", "IMP_SALDO"},
    {"CONTATO_CLI", "CONTATO"},   {"CONTROLAR_LIMITE", "CONTROLAR"},
    {"EMAIL_CLI", "EMAIL"},       {"pessoa", "PESSOA"},
    {"RENDA", "RENDA"},
};

// Both lists grow in the same pass, so column and parameter stay paired: NOME_CLI with :NOME,
// COD_CLA with :COD_CLA. The three limit columns share :LIMITE, so a client inserted with a limit
// of 500 starts with 500 available. A pair added to kColunas also needs its parameter bound in
// BtnGravarClick().
QString sqlInsert() {
    QStringList colunas, valores;
    for (const auto& c : kColunas) {
        colunas << QString::fromLatin1(c[0]);
        valores << u':' + QString::fromLatin1(c[1]);
    }
    colunas << QStringLiteral("LIMITE_CLI") << QStringLiteral("LIMITE_CHEQUE") << QStringLiteral("LIMITE_DISPONIVEL");
    valores << QStringLiteral(":LIMITE") << QStringLiteral(":LIMITE") << QStringLiteral(":LIMITE");
    return QStringLiteral("INSERT INTO CLIENTE (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           valores.join(QStringLiteral(", ")) + u')';
}

// The available credit moves by the change of the limit, from the stored values: the
// server assigns from left to right, so it is computed before LIMITE_CLI changes.
QString sqlUpdate() {
    // With a stored limit of 500 and 320 available, a new limit of 600 gives 320 + (600 - 500) =
    // 420, so the 180 already used stays used. If the available credit is NULL, the old limit
    // stands in for it: 500 + 100 = 600. If both are NULL, the sum starts from 0 and gives the new
    // limit.
    QStringList sets{QStringLiteral(
        "LIMITE_DISPONIVEL = COALESCE(LIMITE_DISPONIVEL, LIMITE_CLI, 0) + (:LIMITE - COALESCE(LIMITE_CLI, 0))")};
    sets << QStringLiteral("LIMITE_CLI = :LIMITE") << QStringLiteral("LIMITE_CHEQUE = :LIMITE");
    for (const auto& c : kColunas)
        sets << QString::fromLatin1(c[0]) + QStringLiteral(" = :") + QString::fromLatin1(c[1]);
    return QStringLiteral("UPDATE CLIENTE SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE COD_CLI = :COD");
}

// A masked field as stored: with its literals, blanks as spaces; empty when no digit
// was typed.
QString textoDaMascara(const QLineEdit* e) {
    // displayText() keeps the mask's blanks, while text() would drop them and shift the digits
    // typed after a gap. A postal code shown as "12345-___" is stored as "12345-" followed by
    // three spaces; an untouched "_____-___" has no digit and gives an empty string.
    QString t = e->displayText();
    bool digito = false;
    for (QChar c : t)
        digito = digito || c.isDigit();
    return digito ? t.replace(u'_', u' ') : QString();
}

QString simNao(bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); }

} // namespace

TFrmClientes::TFrmClientes(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Clientes, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Cliente"));
    cadastro.tabela = QStringLiteral("CLIENTE");
    cadastro.colunaChave = QStringLiteral("COD_CLI");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome do cliente");
    cadastro.nomeVazioCaixaErro = false;
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Cliente!");
    cadastro.teclasDeFuncao = true;
    // Kept in a replaceable function so that the choice of a file is separate from Image1Click().
    // An empty path, which the dialog returns on cancel, means that nothing was chosen.
    EscolheImagem = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(),
                                            FiltroDoDialogo(QStringLiteral("JPEG Image File (*.jpeg)|*.jpeg;*.jpg")));
    };

    // This layout must exist before MontaCabecalho() runs, since that method casts Corpo->layout()
    // to a QVBoxLayout and appends the header to it. The tabs are added after it and so sit below,
    // taking the spare height.
    auto* coluna = new QVBoxLayout(Corpo);
    coluna->setContentsMargins(10, 8, 10, 10);
    MontaCabecalho();
    PG = new QTabWidget(Corpo);
    PG->setObjectName(QStringLiteral("PG"));
    auto pagina = [this](const QString& titulo) {
        auto* p = new QWidget(PG);
        PG->addTab(p, titulo);
        return p;
    };
    MontaDados(pagina(QStringLiteral("Dados")));
    MontaEndereco(pagina(QStringLiteral("Endereço")));
    MontaObservacao(pagina(QStringLiteral("Observação")));
    coluna->addWidget(PG, 1);
    resize(860, 560);
}

// --- the window's fields

namespace {

// A tamanho of 0 sets no maximum length; it is used for the masked fields, whose mask fixes the
// length, and for the read-only class name. The validator gets the field as its parent and is
// destroyed with it. The object name matters at run time, because RecebeCampos() finds fields by
// it.
QLineEdit* campo(QWidget* pai, const char* nome, int tamanho, QValidator* (*validador)(QObject*) = nullptr) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (validador)
        e->setValidator(validador(e));
    return e;
}
QValidator* maiusculas(QObject* pai) { return new LetrasMaiusculas(pai); }
QValidator* minusculas(QObject* pai) { return new LetrasMinusculas(pai); }
QValidator* digitos(QObject* pai) {
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pai);
}

EditMoeda* moeda(QWidget* pai, const char* nome) {
    auto* e = new EditMoeda(pai, 2, true);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

// A label over its field in a grid.
void rotulado(QGridLayout* g, const QString& texto, QWidget* w, int linha, int coluna, int colunas = 1) {
    // The label takes row `linha` and the field the row below, so callers step by two: EdtNome at
    // 2 fills rows 2 and 3, and the next pair starts at 4. The label shares the field's parent, so
    // the field must already have one.
    auto* r = new QLabel(texto, w->parentWidget());
    r->setBuddy(w);
    g->addWidget(r, linha, coluna, 1, colunas);
    g->addWidget(w, linha + 1, coluna, 1, colunas);
}

} // namespace

void TFrmClientes::MontaCabecalho() {
    auto* cabecalho = new QWidget(Corpo);
    auto* g = new QGridLayout(cabecalho);
    g->setContentsMargins(0, 0, 0, 6);
    g->setHorizontalSpacing(8);

    Edit1 = campo(cabecalho, "Edit1", 7);
    Edit1->setReadOnly(true);
    // The code can still be clicked, to select and copy it, but the Tab key passes it by.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    ComboFJ = new QComboBox(cabecalho);
    ComboFJ->setObjectName(QStringLiteral("ComboFJ"));
    ComboFJ->addItems({QStringLiteral("FÍSICA"), QStringLiteral("JURIDICA")});
    RDGAtivo = new GrupoDeOpcoes(QStringLiteral("Ativo"), {QStringLiteral("Sim"), QStringLiteral("Não")}, cabecalho);
    RDGAtivo->setObjectName(QStringLiteral("RDGAtivo"));
    EdtNome = campo(cabecalho, "EdtNome", 60, maiusculas);
    EdtApelido = campo(cabecalho, "EdtApelido", 50, maiusculas);
    EdtContato = campo(cabecalho, "EdtContato", 70, maiusculas);
    Edit2 = campo(cabecalho, "Edit2", 7, digitos);
    Edit2->setFixedWidth(Edit1->width());
    EdtNomeCla = campo(cabecalho, "EdtNomeCla", 0);
    EdtNomeCla->setReadOnly(true);
    EdtNomeCla->setFocusPolicy(Qt::NoFocus);
    BtnConsCla = new QPushButton(cabecalho);
    BtnConsCla->setObjectName(QStringLiteral("BtnConsCla"));
    BtnConsCla->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnConsCla->setToolTip(QStringLiteral("Consultar Classificação de Cliente"));
    // Without focus of its own, the button leaves the cursor in the field being edited when it is
    // clicked.
    BtnConsCla->setFocusPolicy(Qt::NoFocus);
    BtnAddCla = new QPushButton(QStringLiteral("Cadastrar"), cabecalho);
    BtnAddCla->setObjectName(QStringLiteral("BtnAddCla"));
    BtnAddCla->setFocusPolicy(Qt::NoFocus);
    EdtDataCadastro = new EditData(cabecalho);
    EdtDataCadastro->setObjectName(QStringLiteral("EdtDataCadastro"));

    rotulado(g, QStringLiteral("Código"), Edit1, 0, 0);
    rotulado(g, QStringLiteral("Pessoa"), ComboFJ, 0, 1);
    g->addWidget(RDGAtivo, 0, 3, 2, 1);
    rotulado(g, QStringLiteral("Nome:"), EdtNome, 2, 0, 4);
    rotulado(g, QStringLiteral("Apelido"), EdtApelido, 4, 0, 2);
    rotulado(g, QStringLiteral("Contato"), EdtContato, 4, 2, 2);
    auto* classe = new QHBoxLayout;
    classe->setSpacing(4);
    classe->addWidget(Edit2);
    classe->addWidget(BtnConsCla);
    classe->addWidget(BtnAddCla);
    // Placed by hand rather than through rotulado(), because the code and its two buttons share
    // one cell area. Rows 6 and 7 keep them level with the class name and the registration date
    // beside them.
    g->addWidget(new QLabel(QStringLiteral("Cod.Classif."), cabecalho), 6, 0);
    g->addLayout(classe, 7, 0, 1, 2);
    rotulado(g, QStringLiteral("Descrição da Classificação"), EdtNomeCla, 6, 2);
    rotulado(g, QStringLiteral("Data Cadastro"), EdtDataCadastro, 6, 3);
    g->setColumnStretch(2, 1);

    Image1 = new LabelClicavel(cabecalho);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(150, 170);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    Image1->setToolTip(QStringLiteral("Clique para carregar a foto do cliente"));
    // Column 4 is the photo's alone; it spans rows 0 to 7, the whole height of the label and field
    // pairs.
    g->addWidget(Image1, 0, 4, 8, 1);
    static_cast<QVBoxLayout*>(Corpo->layout())->addWidget(cabecalho);

    // An exception must not travel out of a slot into Qt's event loop, so these handlers run
    // inside guarded(). This connection also reacts to setText(), which is how a class code filled
    // in by code gets its name looked up.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { guarded([&] { Edit2Change(); }); });
    connect(BtnConsCla, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsClaClick(); }); });
    connect(BtnAddCla, &QPushButton::clicked, this, [this] { guarded([&] { BtnAddClaClick(); }); });
    connect(Image1, &LabelClicavel::clicked, this, [this] { guarded([&] { Image1Click(); }); });
}

void TFrmClientes::MontaDados(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);
    EdtNasc = new EditData(pagina);
    EdtNasc->setObjectName(QStringLiteral("EdtNasc"));
    EdtCNPJ = campo(pagina, "EdtCNPJ", 0);
    EdtCNPJ->setInputMask(QStringLiteral("999.999.999-99;_"));
    EdtDoc = campo(pagina, "EdtDoc", 20, maiusculas);
    CheckControlarLimite = new QCheckBox(QStringLiteral("Controlar Limite"), pagina);
    CheckControlarLimite->setObjectName(QStringLiteral("CheckControlarLimite"));
    CheckImpSaldo = new QCheckBox(QStringLiteral("Imprimir Saldo Pendente no Comprovante de Venda"), pagina);
    CheckImpSaldo->setObjectName(QStringLiteral("CheckImpSaldo"));
    EdtRenda = moeda(pagina, "EdtRenda");
    // The two credit fields are easily swapped. EdtLimiteDisponivel, captioned "Limite Crédito",
    // is the limit the user edits: it shows LIMITE_CLI and supplies :LIMITE. EdtLimiteCredito,
    // captioned "Limite Disponivel", shows the credit left and is read-only, since the UPDATE
    // works that value out from the stored columns.
    EdtLimiteDisponivel = moeda(pagina, "EdtLimiteDisponivel");
    EdtLimiteCredito = moeda(pagina, "EdtLimiteCredito");
    EdtLimiteCredito->setReadOnly(true);
    EdtLimiteCredito->setFocusPolicy(Qt::ClickFocus);
    EdtAtrazoMaximo = campo(pagina, "EdtAtrazoMaximo", 5, digitos);
    rotulado(g, QStringLiteral("Data Nascimento"), EdtNasc, 0, 0);
    rotulado(g, QStringLiteral("CPF"), EdtCNPJ, 0, 1);
    rotulado(g, QStringLiteral("RG"), EdtDoc, 0, 2, 2);
    g->addWidget(CheckControlarLimite, 2, 0);
    g->addWidget(CheckImpSaldo, 2, 1, 1, 3);
    rotulado(g, QStringLiteral("Renda"), EdtRenda, 3, 0);
    rotulado(g, QStringLiteral("Limite Crédito"), EdtLimiteDisponivel, 3, 1);
    rotulado(g, QStringLiteral("Limite Disponivel"), EdtLimiteCredito, 3, 2);
    rotulado(g, QStringLiteral("Atraso Máximo"), EdtAtrazoMaximo, 3, 3);
    g->setRowStretch(5, 1);
}

void TFrmClientes::MontaEndereco(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);
    EdtEndRes = campo(pagina, "EdtEndRes", 50, maiusculas);
    EdtBaiRes = campo(pagina, "EdtBaiRes", 30, maiusculas);
    EdtCidRes = campo(pagina, "EdtCidRes", 30, maiusculas);
    ComboEstRes = new QComboBox(pagina);
    ComboEstRes->setObjectName(QStringLiteral("ComboEstRes"));
    // The combo has to be editable before its lineEdit() exists and before a validator can be set.
    // NoInsert keeps a typed state out of the list when Enter is pressed.
    ComboEstRes->setEditable(true);
    ComboEstRes->setInsertPolicy(QComboBox::NoInsert);
    ComboEstRes->addItems(EstadosBrasileiros());
    ComboEstRes->lineEdit()->setMaxLength(2);
    ComboEstRes->setValidator(new LetrasMaiusculas(ComboEstRes));
    // Adding items to an empty combo selects the first one; this takes the selection back, so that
    // no state is suggested.
    ComboEstRes->setCurrentIndex(-1);
    EdtCepRes = campo(pagina, "EdtCepRes", 0);
    EdtCepRes->setInputMask(QStringLiteral("99999-999;_"));
    EdtPR = campo(pagina, "EdtPR", 80, maiusculas);
    EdtTelRes = campo(pagina, "EdtTelRes", 13, maiusculas);
    EdtCel = campo(pagina, "EdtCel", 13, maiusculas);
    EdtEmail = campo(pagina, "EdtEmail", 100, minusculas);
    rotulado(g, QStringLiteral("Endereço"), EdtEndRes, 0, 0, 4);
    rotulado(g, QStringLiteral("Bairro"), EdtBaiRes, 2, 0);
    rotulado(g, QStringLiteral("Cidade"), EdtCidRes, 2, 1);
    rotulado(g, QStringLiteral("Estado"), ComboEstRes, 2, 2);
    rotulado(g, QStringLiteral("CEP"), EdtCepRes, 2, 3);
    rotulado(g, QStringLiteral("Ponto de Referência"), EdtPR, 4, 0, 4);
    rotulado(g, QStringLiteral("Telefone"), EdtTelRes, 6, 0);
    rotulado(g, QStringLiteral("Celular"), EdtCel, 6, 1);
    rotulado(g, QStringLiteral("Email"), EdtEmail, 6, 2, 2);
    g->setColumnStretch(0, 2);
    g->setColumnStretch(1, 2);
    g->setRowStretch(8, 1);
}

void TFrmClientes::MontaObservacao(QWidget* pagina) {
    auto* c = new QVBoxLayout(pagina);
    MemoObsCliente = new QPlainTextEdit(pagina);
    MemoObsCliente->setObjectName(QStringLiteral("MemoObsCliente"));
    c->addWidget(new QLabel(QStringLiteral("Observações da Cliente"), pagina));
    c->addWidget(MemoObsCliente, 1);
    // At most 200 characters.
    connect(MemoObsCliente, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = MemoObsCliente->toPlainText();
        if (t.size() <= 200)
            return;
        // Rewriting the text would emit textChanged again from inside its own handler, hence the
        // blocker. A paste that brings the note to 250 characters keeps the first 200, and the
        // cursor, which setPlainText() sends to the start, is put back at the end.
        const QSignalBlocker bloqueio(MemoObsCliente);
        MemoObsCliente->setPlainText(t.left(200));
        MemoObsCliente->moveCursor(QTextCursor::End);
    });
}

std::unique_ptr<TFrmConsulta> TFrmClientes::CriaConsulta() { return std::make_unique<TFrmConsClientes>(dm_, this); }

// Accepting, rejecting and closing a visible dialog all come through done(), so this one place
// releases the tables for each way out.
void TFrmClientes::done(int r) {
    FecharTabelas(this);
    QDialog::done(r);
}

// --- showing a client

void TFrmClientes::dsPesquisaDataChange(const Db::Row* linha) {
    // No row leaves the fields untouched. FormShow() counts on this: with no client to show, what
    // BtnNovoClick() prepared remains.
    if (!linha)
        return;
    const Db::Row& r = *linha;
    Edit1->setText(r[u"COD_CLI"].toString());
    EdtApelido->setText(r[u"APELIDO_CLI"].toString());
    // The stored number is the combo's index: 0 is FÍSICA and 1 is JURIDICA. NULL, a negative
    // number or one past the list, such as 2, selects nothing instead of passing for a valid kind.
    const qint64 pessoa = r[u"pessoa"].toInt();
    ComboFJ->setCurrentIndex(r[u"pessoa"].isNull() || pessoa < 0 || pessoa >= ComboFJ->count() ? -1
                                                                                               : static_cast<int>(pessoa));
    EdtNome->setText(r[u"NOME_CLI"].toString());
    EdtContato->setText(r[u"CONTATO_CLI"].toString());
    Edit2->setText(r[u"COD_CLA"].toString()); // looks the class name up
    EdtNasc->setData(r[u"NASCIMENTO_CLI"].toDate());
    EdtDataCadastro->setData(r[u"DATACADASTRO_CLI"].toDate());
    // Only "S" counts as active; NULL or another letter shows as "Não". The two check boxes below
    // follow the same rule and stay unchecked.
    RDGAtivo->setItemIndex(r[u"ATIVO_CLI"].toString() == QLatin1String("S") ? 0 : 1);
    CheckControlarLimite->setChecked(r[u"CONTROLAR_LIMITE"].toString() == QLatin1String("S"));
    CheckImpSaldo->setChecked(r[u"IMP_SALDO_PENDENTE_CLI"].toString() == QLatin1String("S"));
    EdtCNPJ->setText(r[u"CPF_CLI"].toString());
    EdtDoc->setText(r[u"RG_CLI"].toString());
    EdtRenda->setValor(r[u"RENDA"].toMoney());
    EdtLimiteDisponivel->setValor(r[u"LIMITE_CLI"].toMoney());
    // Never lowered yet: the whole limit is available, as the point of sale counts it.
    EdtLimiteCredito->setValor(r[u"LIMITE_DISPONIVEL"].isNull() ? r[u"LIMITE_CLI"].toMoney()
                                                                : r[u"LIMITE_DISPONIVEL"].toMoney());
    // NULL shows as a blank and a blank is saved as NULL again, so "not set" does not turn into 0
    // on the way through the window.
    EdtAtrazoMaximo->setText(r[u"ATRAZO_MAXIMO_CLI"].isNull() ? QString() : r[u"ATRAZO_MAXIMO_CLI"].toString());
    EdtEndRes->setText(r[u"ENDRES_CLI"].toString());
    EdtBaiRes->setText(r[u"BAIRES_CLI"].toString());
    EdtCidRes->setText(r[u"CIDRES_CLI"].toString());
    ComboEstRes->setEditText(r[u"ESTRES_CLI"].toString());
    EdtCepRes->setText(r[u"CEPRES_CLI"].toString());
    EdtPR->clear(); // kept nowhere
    EdtTelRes->setText(r[u"TELRES_CLI"].toString());
    EdtCel->setText(r[u"CELULAR_CLI"].toString());
    EdtEmail->setText(r[u"EMAIL_CLI"].toString());
    MemoObsCliente->setPlainText(r[u"OBS_CLI"].toString());
    // A row read without the FOTO column gets the default picture, as does a client with no photo
    // stored.
    MostraFoto(r.has(u"FOTO") ? r[u"FOTO"].toBlob() : QByteArray());
}

void TFrmClientes::MostraFoto(const QByteArray& foto) {
    // No photo is a normal case: the program folder's clie.jpg is tried, then clie.jpeg, and with
    // neither the label is left blank, without a warning.
    if (foto.isEmpty()) {
        QImage padrao(Paths::programDir() + QStringLiteral("/clie.jpg"));
        if (padrao.isNull())
            padrao = QImage(Paths::programDir() + QStringLiteral("/clie.jpeg"));
        Image1->setPixmap(padrao.isNull() ? QPixmap()
                                          : QPixmap::fromImage(padrao.scaled(Image1->size(), Qt::KeepAspectRatio,
                                                                             Qt::SmoothTransformation)));
        return;
    }
    QBuffer dados;
    dados.setData(foto);
    QImageReader leitor(&dados, "jpeg");
    const QImage imagem = leitor.read();
    // The label is cleared before the warning, so that the previous client's photo does not remain
    // beside this client's data.
    if (imagem.isNull()) {
        Image1->setPixmap(QPixmap());
        showWarning(leitor.errorString());
        return;
    }
    // The photo is scaled to fit the 150 x 170 label without distortion: one of 600 x 400 becomes
    // 150 x 100 and is centred by the label's alignment.
    Image1->setPixmap(
        QPixmap::fromImage(imagem.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Reads one client by code through the same SELECT text as the search, so the row suits
// dsPesquisaDataChange(). If no row has the code, the fields stay as they are.
void TFrmClientes::MostraCliente(qint64 codigo) {
    const Db::ResultSet r = dm_.conexaoA.select(TDmDados::kQConsCliente + QStringLiteral(" WHERE C.COD_CLI = :COD"),
                                                {{QStringLiteral("COD"), codigo}});
    if (!r.empty())
        dsPesquisaDataChange(&r.rows[0]);
}

// Runs at every change of the text, so typing 12 looks up class 1 and then class 12. The name
// starts empty and is written in the end whatever happened in between, so a blank, unknown or
// unconvertible code clears the name of the class shown before. Only conversion errors stop here;
// a database error goes on to the caller.
void TFrmClientes::Edit2Change() {
    const QString texto = Trim(Edit2->text());
    QString nome;
    if (!texto.isEmpty()) {
        try {
            const Db::ResultSet r = dm_.conexaoA.select(
                QStringLiteral("SELECT COD_CLA, NOME_CLA FROM CLASSIF_CLIENTE WHERE COD_CLA = :cod"),
                {{QStringLiteral("cod"), StrToInt(texto)}});
            if (!r.empty())
                nome = r.rows[0][u"NOME_CLA"].toString();
        } catch (const EConvertError&) {
            // no class has such a code
        }
    }
    EdtNomeCla->setText(nome);
}

// --- toolbar

void TFrmClientes::Botoes(const QString& letra) {
    // The base class has to set the buttons first, because the class search copies its state from
    // BtnGravar; in the other order it would follow the previous mode.
    TFrmCadastro::Botoes(letra);
    // The class search writes into the fields: only while they are being edited.
    BtnConsCla->setEnabled(BtnGravar->isEnabled());
}

void TFrmClientes::Visualiza() {
    // The code in Edit1 tells whether a client is on show. Without one the window takes the
    // buttons used after a cancel ("C"), with one those used after a save ("G").
    if (Trim(Edit1->text()).isEmpty()) {
        Botoes(QStringLiteral("C"));
        return;
    }
    Botoes(QStringLiteral("G"));
}

void TFrmClientes::FormShow() {
    // The window is first prepared as for a new client, then the first row of the query, if there
    // is one, is laid over it. Visualiza() has to come last: it replaces the new-client buttons
    // with those that fit what is now shown.
    BtnNovoClick();
    BtnConsultar->setEnabled(true);
    Db::Query& q = dm_.QConsCliente;
    // Closing before opening makes the query run again, so clients saved since it was last opened
    // are included.
    q.close();
    q.open();
    q.first();
    dsPesquisaDataChange(q.eof() ? nullptr : &q.current());
    Visualiza();
}

void TFrmClientes::BtnNovoClick() {
    // Tag chooses the statement of the next save: 0 inserts a client, and 1, set by
    // BtnAlterarClick(), updates the one whose code is in Edit1.
    Tag = 0;
    Botoes(QStringLiteral("N"));
    ComboFJ->setCurrentIndex(0);
    RDGAtivo->setItemIndex(0);
    EdtNasc->clear();
    EdtDataCadastro->setData(today());
    MostraFoto(QByteArray());
    EdtNome->setFocus();
}

void TFrmClientes::BtnAlterarClick() {
    Tag = 1;
    Botoes(QStringLiteral("A"));
    EdtNome->setFocus();
}

void TFrmClientes::BtnCancelarClick() {
    Botoes(QStringLiteral("C"));
    MostraFoto(QByteArray());
}

// The fields follow the rows of the search; when it closes, the client shown stays
// shown, read-only.
void TFrmClientes::BtnConsultarClick() {
    Db::Query& q = dm_.QConsCliente;
    q.close();
    q.open();
    std::unique_ptr<TFrmConsulta> consulta = CriaConsulta();
    consulta->Tag = TFrmConsClientes::Clientes;
    consulta->setChamador(this);
    consulta->exec();
    consulta->hide();
    // The rows followed during the search have already filled the fields, so only the buttons are
    // left to settle, from whether Edit1 holds a code.
    Visualiza();
}

void TFrmClientes::AcompanhaLinha(int, const Db::Row* linha, bool) { dsPesquisaDataChange(linha); }

void TFrmClientes::BtnConsClaClick() {
    Db::Query& tabela = dm_.tb_classifica_cliente;
    tabela.close();
    // A filter left on this shared table by an earlier use would hide classes from the search, so
    // it is dropped before the table is opened.
    tabela.clearFilter();
    tabela.open();
    TFrmConsClassifica consulta(dm_, this);
    consulta.Tag = TFrmConsClassifica::Clientes;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void TFrmClientes::RecebeCampos(int, const CamposDaConsulta& campos) {
    // Each name must equal the object name of a QLineEdit in this window; a value with no such
    // field is skipped. Setting "Edit2" also fires Edit2Change(), which then fills in the class
    // name.
    for (const auto& [nome, valor] : campos)
        if (auto* c = findChild<QLineEdit*>(nome))
            c->setText(valor.toString());
}

void TFrmClientes::BtnAddClaClick() {
    TFrmClassificaCliente janela(dm_, this);
    janela.Tag = 0;
    janela.exec();
    janela.hide();
}

bool TFrmClientes::FormKeyDown(QKeyEvent* event) {
    // F2 to F7 act through their buttons, and only while a button is enabled: a
    // second F3 after a save must not insert the client again.
    QToolButton* botao = nullptr;
    switch (event->key()) {
    case Qt::Key_F2: botao = BtnNovo; break;
    case Qt::Key_F3: botao = BtnGravar; break;
    case Qt::Key_F4: botao = BtnCancelar; break;
    case Qt::Key_F5: botao = BtnAlterar; break;
    case Qt::Key_F6: botao = BtnExcluir; break;
    case Qt::Key_F7: botao = BtnConsultar; break;
    default: return TFrmCadastro::FormKeyDown(event);
    }
    // The key counts as handled even when its button is disabled, so it goes no further than this
    // window. The pointer is set by this point, because the default case has already returned.
    if (botao->isEnabled())
        botao->click();
    return true;
}

// --- save

void TFrmClientes::BtnGravarClick() {
    if (Trim(EdtNome->text()).isEmpty()) {
        showMessage(cadastro.msgNomeVazio);
        EdtNome->setFocus();
        return;
    }
    // A client is found by the searches only through an existing class.
    int classe = 0;
    bool classeExiste = false;
    // The class is checked in the database again rather than by the name on show. A text that is
    // not a number and a code without a class end alike: the message, the focus on the class code,
    // and no save.
    try {
        classe = StrToInt(Trim(Edit2->text()));
        classeExiste = !dm_.conexaoA
                            .select(QStringLiteral("SELECT COD_CLA FROM CLASSIF_CLIENTE WHERE COD_CLA = :cod"),
                                    {{QStringLiteral("cod"), classe}})
                            .empty();
    } catch (const EConvertError&) {
        classeExiste = false;
    }
    if (!classeExiste) {
        showInformation(QStringLiteral("Classificação não encontrada!"), kInformacao);
        Edit2->setFocus();
        return;
    }

    const bool alteracao = Tag == 1;
    const std::optional<qint64> codigo = ExecutaGravacao(alteracao, [&](Db::Query& q) {
        // The statement is set before its parameters, and the names bound below must cover both
        // kColunas and LIMITE. COD occurs only in the UPDATE, which is why it is bound under the
        // same condition.
        q.setSql(alteracao ? sqlUpdate() : sqlInsert());
        q.param(QStringLiteral("NOME"), EdtNome->text());
        q.param(QStringLiteral("COD_CLA"), classe);
        q.param(QStringLiteral("ENDRES"), EdtEndRes->text());
        q.param(QStringLiteral("BAIRES"), EdtBaiRes->text());
        q.param(QStringLiteral("CIDRES"), EdtCidRes->text());
        q.param(QStringLiteral("ESTRES"), ComboEstRes->currentText());
        q.param(QStringLiteral("CEPRES"), textoDaMascara(EdtCepRes));
        q.param(QStringLiteral("TELRES"), EdtTelRes->text());
        q.param(QStringLiteral("CPF"), textoDaMascara(EdtCNPJ));
        q.param(QStringLiteral("RG"), EdtDoc->text());
        q.param(QStringLiteral("APELIDO"), EdtApelido->text());
        // Bound once, though each statement uses :LIMITE in three places. The value is the
        // editable limit, not the available credit shown beside it.
        q.param(QStringLiteral("LIMITE"), EdtLimiteDisponivel->valorConvertido());
        q.param(QStringLiteral("ATIVO"), simNao(RDGAtivo->itemIndex() == 0));
        q.param(QStringLiteral("OBS"), MemoObsCliente->toPlainText());
        const std::optional<QDate> nascimento = EdtNasc->dataConvertida();
        q.param(QStringLiteral("NASCIMENTO"), nascimento ? Db::Value(*nascimento) : Db::Value::null());
        // The two dates treat a blank differently: a missing birth date is stored as NULL, while a
        // missing registration date becomes today.
        q.param(QStringLiteral("DATACADASTRO"), EdtDataCadastro->dataConvertida().value_or(today()));
        const QString atraso = Trim(EdtAtrazoMaximo->text());
        q.param(QStringLiteral("ATRAZO"), atraso.isEmpty() ? Db::Value::null() : Db::Value(StrToInt(atraso)));
        q.param(QStringLiteral("CELULAR"), EdtCel->text());
        q.param(QStringLiteral("IMP_SALDO"), simNao(CheckImpSaldo->isChecked()));
        q.param(QStringLiteral("CONTATO"), EdtContato->text());
        q.param(QStringLiteral("CONTROLAR"), simNao(CheckControlarLimite->isChecked()));
        q.param(QStringLiteral("EMAIL"), EdtEmail->text());
        // The index itself is stored. With nothing chosen it is -1, which dsPesquisaDataChange()
        // shows again as no choice.
        q.param(QStringLiteral("PESSOA"), ComboFJ->currentIndex());
        q.param(QStringLiteral("RENDA"), EdtRenda->valorConvertido());
        if (alteracao)
            q.param(QStringLiteral("COD"), StrToInt(Edit1->text()));
    });
    // With no code returned, the fields and buttons stay as they are, so what was typed is still
    // there to be saved again.
    if (!codigo)
        return;
    Edit1->setText(QString::number(*codigo));
    // The server worked out the available credit, so the row is read back to show it. The client
    // is already saved at this point; guarded() keeps a failed read from skipping the buttons and
    // the saved message that follow.
    guarded([&] { MostraCliente(*codigo); }); // the credit as stored
    Botoes(QStringLiteral("G"));
    MensagemGravado(alteracao);
}

// --- delete

void TFrmClientes::BtnExcluirClick() {
    const QString movimentado = QStringLiteral("Cliente possui movimentação! Exclusão não permitida.");
    // Client 1 is the walk-in customer the point of sale offers.
    if (Trim(Edit1->text()) == QLatin1String("1")) {
        showInformation(movimentado, kInformacao);
        return;
    }
    // Each pair names a table and the column in it that holds a client's code. A client used in
    // either one is kept, and `movimentado` is the text handed over for that case.
    if (Referenciado({{QStringLiteral("vendas"), QStringLiteral("COD_CLIENTE")},
                      {QStringLiteral("outras_saidas"), QStringLiteral("COD_CLI")}},
                     movimentado))
        return;
    // The buttons and the photo change only once the deletion has succeeded; otherwise the client
    // stays on show.
    if (Excluir(cadastro.tabela, cadastro.colunaChave, Edit1->text())) {
        Botoes(QStringLiteral("E"));
        MostraFoto(QByteArray());
    }
}

// --- photo

void TFrmClientes::Image1Click() {
    // The photo goes straight to the database, without waiting for BtnGravarClick(). A client not
    // yet saved has no code to attach it to, so the click does nothing.
    int codigo = 0;
    try {
        codigo = StrToInt(Trim(Edit1->text()));
    } catch (const EConvertError&) {
        return;
    }
    // The UPDATE further down would change no row if the client had been deleted meanwhile, so its
    // existence is checked before the user is asked for a file.
    if (dm_.conexaoA
            .select(QStringLiteral("SELECT COD_CLI FROM CLIENTE WHERE COD_CLI = :COD"), {{QStringLiteral("COD"), codigo}})
            .empty())
        return;
    const QString escolhido = EscolheImagem ? EscolheImagem(this) : QString();
    if (escolhido.isEmpty())
        return;
    QFile arquivo(escolhido);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        showWarning(arquivo.errorString(), kFalhaArquivo);
        return;
    }
    const QByteArray foto = arquivo.readAll();
    // The limit is in bytes, and a file of exactly that size is accepted. Checking it first spares
    // decoding an image that would be turned away anyway.
    if (foto.size() > kTamanhoMaximoFoto) {
        const QString tamanho =
            QStringLiteral("Para garantir a fluidez do sistema\ré permitido apenas arquivo menores que 200kb!\ra sua imagem possui o tamanho ");
        showWarning(tamanho + QString::number(foto.size()) + QStringLiteral("Bytes"), kFalhaArquivo);
        return;
    }
    // The reader gets a bare buffer without a file name, so the format comes from the content: a
    // PNG renamed to .jpg is refused. The read() then refuses data that is recognised as JPEG but
    // cannot be decoded.
    QBuffer dados;
    dados.setData(foto);
    QImageReader leitor(&dados);
    const QByteArray formato = leitor.format();
    if ((formato != "jpeg" && formato != "jpg") || leitor.read().isNull()) {
        showWarning(QStringLiteral("É permitido apenas arquivos JPG para imagem!"), kFalhaArquivo);
        return;
    }
    // Stored first, shown after: if the UPDATE throws, the picture on screen is still the one in
    // the database.
    dm_.conexaoA.execute(QStringLiteral("UPDATE CLIENTE SET FOTO = :FOTO WHERE COD_CLI = :COD"),
                         {{QStringLiteral("FOTO"), foto}, {QStringLiteral("COD"), codigo}});
    MostraFoto(foto);
}

} // namespace Kordane
