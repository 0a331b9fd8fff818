/*
 * Builds and runs the window that edits the single company row and picks the shop's logo. FormShow
 * opens tb_empresa and either starts a new record or copies the row into locked fields; Tag then
 * says what a save does, 0 for an insert and 1 for an update. BtnGravarClick checks the name, lets
 * Grava write through the shared query Q_executa, and reads the table again so that the fields
 * show what was stored. The logo takes another path: it lives in files, which BtnFotoClick writes
 * as soon as a picture is chosen, without waiting for a save.
 */
#include "UEmpresa.h"

#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");

// COD_EMP is not among the columns: the server gives the code and Grava reads it from the insert's
// result. :SINTEGRA exists in this statement and not in the update, so the two need different
// parameters bound.
const QString kInsert = QStringLiteral(
    "INSERT INTO EMPRESA(RAZAO_EMP,END_EMP,BAI_EMP,CID_EMP,CEP_EMP,EST_EMP,INSC_EMP,TEL_EMP,FAX_EMP,NUMERO_EMP,"
    "RESP_EMP,CAMINHO_FOTO_EMP,FANTASIA_EMP,CNPJ_EMP,CAMINHO_VALIDADOR_SINTEGRA,INSCRICAO_MUNICIPAL, MENSAGEM) "
    "VALUES(:RAZAO,:END,:BAI,:CID,:CEP,:UF,:INSC,:TEL,:FAX,:NUMERO,:RESP,:FOTO,:FANTA,:CNPJ,:SINTEGRA,:MUNICIPAL,:MSG) ");
// The other rows go once the new one is in, in the same transaction, so the table
// keeps one row and a refused insert leaves the old one.
const QString kApagaOutras = QStringLiteral("delete from empresa where COD_EMP >= 0 and COD_EMP <> :COD");
// CAMINHO_VALIDADOR_SINTEGRA is left out, so a change keeps whatever the row holds there.
const QString kUpdate = QStringLiteral(
    "UPDATE EMPRESA SET RAZAO_EMP = :RAZAO, END_EMP = :END, BAI_EMP = :BAI, CID_EMP = :CID, CEP_EMP = :CEP, "
    "EST_EMP = :UF, INSC_EMP = :INSC, TEL_EMP = :TEL, FAX_EMP = :FAX, NUMERO_EMP = :NUMERO, RESP_EMP = :RESP, "
    "CAMINHO_FOTO_EMP = :FOTO, FANTASIA_EMP = :FANTA, CNPJ_EMP = :CNPJ, MENSAGEM = :MSG, "
    "INSCRICAO_MUNICIPAL = :MUNICIPAL WHERE COD_EMP = :COD");

// A logo larger than this is no shop logo.
constexpr qint64 kLogoMaximo = qint64(20) * 1024 * 1024;

// The field's text, or NULL when it is empty.
Db::Value textoOuNulo(const QLineEdit* e) { return e->text().isEmpty() ? Db::Value() : Db::Value(e->text()); }

// Writes the bytes as the file through a temporary file beside it, so a reader
// never sees half a picture. Failures are silent, as the logo's copies always were.
void gravaCopia(const QByteArray& bytes, const QString& destino) {
    // QSaveFile does not create folders, so the path is made first. Until commit() the bytes are
    // in the temporary file: a return before it, or a write cut short by a full disk, leaves the
    // old picture in place.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly))
        return;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return;
    }
    f.commit();
}

// Scales to the label's minimum size, which is fixed in the constructor, and not to its current
// size, which depends on the layout. The proportions are kept: a 600x300 picture becomes 150x75 in
// Image1 (150x150) and 300x150 in ImgLogo (300x220). A null image empties the label.
void mostraImagem(QLabel* alvo, const QImage& imagem) {
    if (imagem.isNull()) {
        alvo->clear();
        return;
    }
    alvo->setPixmap(QPixmap::fromImage(
        imagem.scaled(alvo->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

TFrmEmpresa::TFrmEmpresa(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmEmpresa"));
    setWindowTitle(QStringLiteral("Cadastro de Empresa"));
    cadastro.tabela = QStringLiteral("EMPRESA");
    cadastro.colunaChave = QStringLiteral("COD_EMP");
    // Held in a replaceable function so that BtnFotoClick can run without a file dialog on the
    // screen.
    EscolheImagem = [](QWidget* pai) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(),
                                            QStringLiteral("Imagens JPEG (*.jpg *.jpeg);;Todos os arquivos (*)"));
    };
    // No search and no close button on this toolbar.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == BtnConsultar)
            a->setVisible(false);

    auto* coluna = new QVBoxLayout(Corpo);
    coluna->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(Corpo);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    coluna->addWidget(PageControl1);

    auto* dados = new QWidget(PageControl1);
    dados->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(dados, QStringLiteral("Dados"));
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(10);
    // Places a label at the given row and its field on the row below, so one line of fields takes
    // two grid rows and the calls below use even row numbers. A length of 0 leaves the limit to
    // the input mask set afterwards; the masked fields also go without the capitals validator.
    auto campo = [this, dados, g](const char* nome, const QString& rotulo, int tamanho, int linha, int col,
                                  int span = 1, bool maiusculas = true) {
        auto* r = new QLabel(rotulo, dados);
        auto* e = new QLineEdit(dados);
        e->setObjectName(QString::fromLatin1(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        if (maiusculas)
            e->setValidator(new LetrasMaiusculas(e));
        r->setBuddy(e);
        g->addWidget(r, linha, col, 1, span);
        g->addWidget(e, linha + 1, col, 1, span);
        return e;
    };
    // Read-only, and reached by a click but not by Tab: the code can be selected and copied, while
    // typing starts at the name.
    Edit1 = campo("Edit1", QStringLiteral("Código"), 7, 0, 0);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::ClickFocus);
    EdtNome = campo("EdtNome", QStringLiteral("Razão Social(*)"), 60, 0, 1, 3);
    EdtFant = campo("EdtFant", QStringLiteral("Fantasia"), 50, 2, 0, 4);
    EdtEnd = campo("EdtEnd", QStringLiteral("Endereço"), 50, 4, 0, 3);
    EdtNumero = campo("EdtNumero", QStringLiteral("Número"), 10, 4, 3);
    EdtBai = campo("EdtBai", QStringLiteral("Bairro"), 30, 6, 0, 2);
    EdtCid = campo("EdtCid", QStringLiteral("Cidade"), 30, 6, 2);
    {
        auto* r = new QLabel(QStringLiteral("Estado"), dados);
        ComboEst = new QComboBox(dados);
        ComboEst->setObjectName(QStringLiteral("ComboEst"));
        ComboEst->addItems(EstadosBrasileiros());
        r->setBuddy(ComboEst);
        g->addWidget(r, 6, 3);
        g->addWidget(ComboEst, 7, 3);
    }
    EdtCep = campo("EdtCep", QStringLiteral("CEP"), 0, 8, 0, 1, false);
    // The underscore marks a position not yet typed. CepGravado looks for this very character, so
    // the two must change together.
    EdtCep->setInputMask(QStringLiteral("99999-999;_"));
    EdtCNPJ = campo("EdtCNPJ", QStringLiteral("CNPJ"), 0, 8, 1, 1, false);
    // The mask supplies the punctuation, so the bare digits that CnpjGravado stores can be set as
    // they are: 12345678000199 is shown as 12.345.678/0001-99.
    EdtCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    EdtInsc = campo("EdtInsc", QStringLiteral("Insc.Estadual"), 20, 8, 2);
    EdtInscMunicipal = campo("EdtInscMunicipal", QStringLiteral("Insc.Municipal"), 20, 8, 3);
    // The columns hold 13 characters.
    EdtTel = campo("EdtTel", QStringLiteral("Telefone"), 13, 10, 0);
    EdtFax = campo("EdtFax", QStringLiteral("Fax"), 13, 10, 1);
    EdtResp = campo("EdtResp", QStringLiteral("Responsável"), 50, 10, 2, 2);
    edtMsg = campo("edtMsg", QStringLiteral("Mensagem"), 50, 12, 0, 4);
    for (QLineEdit* e : {EdtCep, EdtCNPJ, EdtTel, EdtFax, Edit1})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
    EdtNome->setMinimumWidth(EdtNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    Image1 = new QLabel(dados);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMinimumSize(150, 150);
    Image1->setAlignment(Qt::AlignCenter);
    g->addWidget(Image1, 0, 4, 8, 1, Qt::AlignTop);
    // The four field columns share the spare width; column 4, with the picture, gets no stretch.
    for (int c = 0; c < 4; ++c)
        g->setColumnStretch(c, 1);
    // The last field stands on row 13, so the empty row 14 takes the spare height and keeps the
    // fields together at the top.
    g->setRowStretch(14, 1);

    auto* imagem = new QWidget(PageControl1);
    imagem->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(imagem, QStringLiteral("Imagem"));
    auto* gi = new QVBoxLayout(imagem);
    GroupBox1 = new QGroupBox(QStringLiteral("Foto"), imagem);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    gi->addWidget(GroupBox1);
    auto* gf = new QGridLayout(GroupBox1);
    ImgLogo = new QLabel(GroupBox1);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setMinimumSize(300, 220);
    ImgLogo->setAlignment(Qt::AlignCenter);
    ImgLogo->setFrameShape(QFrame::StyledPanel);
    BtnFoto = new QPushButton(QStringLiteral("&Foto"), GroupBox1);
    BtnFoto->setObjectName(QStringLiteral("BtnFoto"));
    BtnLimpa = new QPushButton(QStringLiteral("&Limpa"), GroupBox1);
    BtnLimpa->setObjectName(QStringLiteral("BtnLimpa"));
    gf->addWidget(ImgLogo, 0, 0, 1, 2);
    gf->addWidget(BtnFoto, 1, 0);
    gf->addWidget(BtnLimpa, 1, 1);
    connect(BtnFoto, &QPushButton::clicked, this, [this] { guarded([&] { BtnFotoClick(); }); });
    connect(BtnLimpa, &QPushButton::clicked, this, [this] { guarded([&] { BtnLimpaClick(); }); });
    // textChanged also fires when the program sets the text, so loading a row or starting a new
    // one gets to Edit1Change too; the test of Tag there decides whether anything happens.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([&] { Edit1Change(); }); });
}

// Sets the fields for a letter and then leaves the toolbar to BotoesDaBarra. "N" unlocks and
// empties them, "A" unlocks them with their text, "C" and "E" lock them. "G" has no branch here,
// so BtnGravarClick locks the fields itself after a save.
void TFrmEmpresa::Botoes(const QString& letra) {
    if (letra == QLatin1String("N")) {
        EDedit(this, true);
        Limpaedit(this);
    } else if (letra == QLatin1String("A")) {
        EDedit(this, true);
    } else if (letra == QLatin1String("C") || letra == QLatin1String("E")) {
        EDedit(this, false); // the row stays on view
    }
    BotoesDaBarra(letra);
}

void TFrmEmpresa::FormShow() {
    Db::Query& tb = dm_.tb_empresa;
    tb.close();
    // Edit1Change may have left a filter on this shared dataset; with it still set, a row with
    // another code would look like an empty table and start a new record.
    tb.clearFilter();
    tb.open();
    if (tb.isEmpty()) {
        BtnNovoClick();
        Edit1->setText(QStringLiteral("1"));
        return;
    }
    tb.first();
    dsEmpresaDataChange();
    // With the row already there, only changing and deleting are offered; a new record begins by
    // itself when the table is empty.
    BtnNovo->setEnabled(false);
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    BtnAlterar->setEnabled(true);
    BtnExcluir->setEnabled(true);
    EDedit(this, false);
}

// Does nothing when the dataset is closed or has no current row, so the fields keep their text.
// Column names are paired with fields in one table: a new text column needs a pair here, a place
// in both statements and a parameter in Grava.
void TFrmEmpresa::dsEmpresaDataChange() {
    const Db::Query& tb = dm_.tb_empresa;
    if (!tb.isActive() || tb.eof())
        return;
    try {
        const QPair<QLineEdit*, const char*> campos[] = {
            {Edit1, "COD_EMP"},     {EdtNome, "RAZAO_EMP"},     {EdtFant, "FANTASIA_EMP"},
            {EdtEnd, "END_EMP"},    {EdtBai, "BAI_EMP"},        {EdtCid, "CID_EMP"},
            {EdtNumero, "NUMERO_EMP"}, {EdtCep, "CEP_EMP"},     {EdtCNPJ, "CNPJ_EMP"},
            {EdtInsc, "INSC_EMP"},  {EdtInscMunicipal, "INSCRICAO_MUNICIPAL"},
            {EdtTel, "TEL_EMP"},    {EdtFax, "FAX_EMP"},        {EdtResp, "RESP_EMP"},
            {edtMsg, "MENSAGEM"}};
        for (const auto& [edit, coluna] : campos)
            edit->setText(tb.field(QString::fromLatin1(coluna)).toString());
        MostraEstado(tb.field(u"EST_EMP").toString());
    } catch (const Db::Error&) {
        // A row that cannot be shown leaves the fields as far as they got.
    }
    // Outside the try because the logo comes from its file and not from the row: it is shown even
    // when a column could not be read.
    MostraLogo(Paths::logoFile());
}

void TFrmEmpresa::MostraLogo(const QString& arquivo) {
    QImageReader leitor(arquivo);
    const QImage imagem = leitor.read(); // a missing or unreadable file shows nothing
    // Returns without touching the labels, so a picture already on them stays.
    if (imagem.isNull())
        return;
    mostraImagem(ImgLogo, imagem);
    mostraImagem(Image1, imagem);
}

void TFrmEmpresa::Edit1Change() {
    // Only a change narrows the dataset to the code on view. While a new record is being typed,
    // the code in the field belongs to no stored row.
    if (Tag != 1)
        return;
    Db::Query& tb = dm_.tb_empresa;
    if (!tb.isActive())
        return;
    const QString codigo = Edit1->text();
    // The dataset keeps the filter after this method returns, so the code is captured by value.
    tb.setFilter([codigo](const Db::Row& r) { return r[u"COD_EMP"].toString() == codigo; });
    if (!tb.eof())
        MostraEstado(tb.field(u"EST_EMP").toString());
}

// Selects the state in the list, or remembers the text when the list lacks it. For a stored "ZZ"
// that is not listed, the index becomes -1, the box looks empty and estForaDaLista_ holds "ZZ",
// which Grava writes back on a change. A listed state clears the remembered one.
void TFrmEmpresa::MostraEstado(const QString& estado) {
    ComboEst->setCurrentIndex(ComboEst->findText(estado, Qt::MatchExactly));
    estForaDaLista_ = ComboEst->currentIndex() < 0 ? estado : QString();
}

void TFrmEmpresa::BtnNovoClick() {
    // Tag goes first: the steps below change Edit1's text, and with Tag still 1 Edit1Change would
    // filter the dataset on it.
    Tag = 0;
    Botoes(QStringLiteral("N"));
    ComboEst->setCurrentIndex(ComboEst->findText(QStringLiteral("AC")));
    estForaDaLista_.clear();
    arquivoFoto_.clear();
    // For display only, since the insert does not send it. The code the server gave appears once
    // BtnGravarClick has read the row again.
    Edit1->setText(QStringLiteral("1"));
    EdtNome->setFocus();
}

void TFrmEmpresa::BtnAlterarClick() {
    Tag = 1;
    Botoes(QStringLiteral("A"));
    ImgLogo->setEnabled(true);
    // The first page must be in front before the name can take the focus, because a hidden field
    // cannot receive it.
    PageControl1->setCurrentIndex(0);
    EdtNome->setFocus();
}

void TFrmEmpresa::BtnCancelarClick() {
    arquivoFoto_.clear();
    Botoes(QStringLiteral("C"));
    // After Botoes, so that the toolbar state set for "C" does not have the last word on this
    // button.
    BtnAlterar->setEnabled(true);
}

void TFrmEmpresa::BtnExcluirClick() {
    // The shop needs its one company row: this only leaves the edit.
    arquivoFoto_.clear();
    Botoes(QStringLiteral("E"));
}

QString TFrmEmpresa::CepGravado() const {
    // displayText() keeps the untyped positions, which text() drops; the stored text therefore has
    // nine characters whatever was typed. With only 12345 typed, "12345-___" becomes "12345-   ".
    QString texto = EdtCep->displayText();
    texto.replace(QLatin1Char('_'), QLatin1Char(' '));
    return texto;
}

QString TFrmEmpresa::CnpjGravado() const {
    // Filters out the dots, slash and hyphen that the mask adds to text(). With nothing typed the
    // result is an empty text, not NULL.
    QString digitos;
    for (QChar c : EdtCNPJ->text())
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// A failed save returns before Botoes, so the window stays in edit with the typed text and the
// user can try again. EConvertError is caught as well because Grava turns Edit1 into a number on a
// change.
void TFrmEmpresa::BtnGravarClick() {
    if (Trim(EdtNome->text()).isEmpty()) {
        showMessage(QStringLiteral("Digite o Nome a Razão Social da Empresa"));
        EdtNome->setFocus();
        return;
    }
    const bool alteracao = Tag == 1;
    try {
        Grava();
    } catch (const Db::Error& e) {
        showMessage(QStringLiteral("Erro ao Gravar a Empresa") + QStringLiteral("\n\n") + e.text());
        return;
    } catch (const EConvertError& e) {
        showMessage(QStringLiteral("Erro ao Gravar a Empresa") + QStringLiteral("\n\n") + e.text());
        return;
    }
    Botoes(QStringLiteral("G"));
    showInformation(alteracao ? QStringLiteral("Alteração no cadastro realizado com sucesso!")
                              : QStringLiteral("Cadastro realizado com sucesso!"),
                    kInformacao);
    // The row is already saved here. The filter must go before reopening: an insert gives the row
    // a new code, and a filter on the old one would hide it.
    guarded([&] {
        Db::Query& tb = dm_.tb_empresa;
        tb.close();
        tb.clearFilter();
        tb.open();
        tb.first();
        dsEmpresaDataChange();
    });
    EDedit(this, false);
}

void TFrmEmpresa::Grava() {
    Db::Query& q = dm_.Q_executa;
    // Q_executa is shared with other code, so it is closed before its statement is replaced and
    // again after each execution.
    q.close();
    const bool alteracao = Tag == 1;
    q.setSql(alteracao ? kUpdate : kInsert);
    q.param(QStringLiteral("RAZAO"), EdtNome->text());
    // Fields that pass through textoOuNulo store NULL when empty; the others, such as the
    // telephone and the message, store an empty text.
    q.param(QStringLiteral("END"), textoOuNulo(EdtEnd));
    q.param(QStringLiteral("BAI"), textoOuNulo(EdtBai));
    q.param(QStringLiteral("CID"), textoOuNulo(EdtCid));
    q.param(QStringLiteral("CEP"), CepGravado());
    // A state the list lacks stays as stored until another is chosen.
    q.param(QStringLiteral("UF"), ComboEst->currentIndex() < 0 && alteracao ? estForaDaLista_ : ComboEst->currentText());
    q.param(QStringLiteral("INSC"), EdtInsc->text());
    q.param(QStringLiteral("TEL"), EdtTel->text());
    q.param(QStringLiteral("FAX"), EdtFax->text());
    q.param(QStringLiteral("NUMERO"), textoOuNulo(EdtNumero));
    q.param(QStringLiteral("RESP"), textoOuNulo(EdtResp));
    q.param(QStringLiteral("FOTO"), QString(QLatin1String("")));
    q.param(QStringLiteral("FANTA"), textoOuNulo(EdtFant));
    q.param(QStringLiteral("CNPJ"), CnpjGravado());
    q.param(QStringLiteral("MUNICIPAL"), EdtInscMunicipal->text());
    q.param(QStringLiteral("MSG"), edtMsg->text());
    if (alteracao) {
        q.param(QStringLiteral("COD"), StrToInt(Edit1->text()));
        const Db::ExecResult r = q.execSql();
        q.close();
        // Raised as a Db::Error so that BtnGravarClick reports it like any refused save and keeps
        // the window in edit. The query was closed just above, so the throw does not leave it
        // open.
        if (r.affectedRows == 0)
            throw Db::Error(QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação."));
        return;
    }
    q.param(QStringLiteral("SINTEGRA"), Db::Value());
    // Both statements must succeed before commit(). If the old row is 3 and the new one gets 4,
    // the delete removes 3 and spares 4; an error in either leaves this method before the commit.
    Db::Transaction transacao(dm_.conexaoA);
    const Db::ExecResult r = q.execSql();
    q.close();
    q.setSql(kApagaOutras);
    // The id comes from the insert's own result, taken before the query is reused for the delete.
    q.param(QStringLiteral("COD"), static_cast<qint64>(r.insertId));
    q.execSql();
    q.close();
    transacao.commit();
}

void TFrmEmpresa::BtnFotoClick() {
    const QString arquivo = EscolheImagem ? EscolheImagem(this) : QString();
    if (arquivo.isEmpty())
        return;
    QFile origem(arquivo);
    if (!origem.exists())
        return;
    QByteArray bytes;
    // A file above the limit (20 x 1024 x 1024 = 20971520 bytes) or one that cannot be opened
    // leaves the bytes empty. Decoding then fails, and it gets the same message as a file that is
    // not a JPEG.
    if (origem.size() <= kLogoMaximo && origem.open(QIODevice::ReadOnly))
        bytes = origem.readAll();
    // Only a JPEG picture becomes the logo; anything else leaves the logo files as they are.
    QBuffer buffer(&bytes);
    QImageReader leitor(&buffer, "jpeg");
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        showError(QStringLiteral("O arquivo escolhido não é uma imagem JPEG e não pode ser o logotipo.\n\n") + arquivo);
        return;
    }
    arquivoFoto_ = arquivo;
    // Written only after the picture has been decoded, and with the file's own bytes, so nothing
    // is lost to a second compression.
    gravaCopia(bytes, Paths::logoFile());
    gravaCopia(bytes, Paths::logoCopyFile());
    mostraImagem(ImgLogo, imagem);
    mostraImagem(Image1, imagem);
}

void TFrmEmpresa::BtnLimpaClick() { ImgLogo->clear(); }

} // namespace Kordane
