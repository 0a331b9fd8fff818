// The fields of the products' window, built and wired in the order of the tab chain.
#include "UFrmProdutos.h"

#include "EditData.h"
#include "EditMoeda.h"
#include "Guarded.h"
#include "LabelClicavel.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "UConsFrmMarcas.h"
#include "UFrmConsGrupo.h"
#include "UFrmConsSecao.h"
#include "UFrmConsSubGrupo.h"
#include "UFrmConsUnidMedidas.h"
#include "UFrmMarcas.h"
#include "UFrmSecaoGrupo.h"
#include "UFrmUnidadesMedidas.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kordane {

namespace {

// Caption shared by the two warnings LigaBotoes shows when a search is asked for before the code
// it depends on.
const QString kAviso = QStringLiteral("Aviso");

// A name field beside a code: shown, never typed into.
QLineEdit* nomeSomenteLeitura(QWidget* pai, const char* nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus); // skipped by Tab and Enter
    return e;
}

} // namespace

// The span counts columns only; a label takes one row. Corpo is the parent, so it owns the label
// and the returned pointer may be ignored, as the callers here do.
QLabel* TFrmProdutos::Rotulo(QGridLayout* g, const QString& texto, int l, int c, int span) {
    auto* r = new QLabel(texto, Corpo);
    g->addWidget(r, l, c, 1, span);
    return r;
}

// A tamanho of 0 or less sets no limit and leaves Qt's default maximum length. Qt's default tab
// order follows construction, so the order in which the Monta methods call this decides where Tab
// goes next; moving a call moves the field in the chain.
QLineEdit* TFrmProdutos::Campo(const char* nome, int tamanho) {
    auto* e = new QLineEdit(Corpo);
    e->setObjectName(QString::fromLatin1(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// Returns the derived type so that a caller can still reach EditMoeda's own setters; the window's
// members are plain QLineEdit pointers and would hide them.
EditMoeda* TFrmProdutos::CampoMoeda(const char* nome) {
    auto* e = new EditMoeda(Corpo);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

QPushButton* TFrmProdutos::BotaoDoCampo(const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, Corpo);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog a push button is auto-default, and Enter in a field could click it. Enter has
    // its own work here, such as the barcode proposal, so these buttons give that up. Without a
    // focus policy they also stay out of the Tab chain, and a click on one does not itself pull
    // the focus out of the field being filled.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Code, barcode, minimum stock, types, flags and the two descriptions.
int TFrmProdutos::MontaIdentificacao(QGridLayout* g, int linha) {
    // Uses five grid rows: labels, fields, check boxes, labels, descriptions. Started at row 0 it
    // returns 5, the row on which MontaClassificacao places its buttons by number, so a row added
    // here must be followed there.
    Rotulo(g, QStringLiteral("Código"), linha, 0);
    Rotulo(g, QStringLiteral("Cód.Barras"), linha, 1);
    Rotulo(g, QStringLiteral("Gerar automatico [Enter]"), linha, 2);
    Rotulo(g, QStringLiteral("Estoque Mín."), linha, 3);
    Rotulo(g, QStringLiteral("Tipo Produto"), linha, 4);
    Rotulo(g, QStringLiteral("Tipo Produção"), linha, 5);
    ++linha;
    Edit1 = Campo("Edit1", 7);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    EdtCodBarra = Campo("EdtCodBarra", 14);
    // setValidator does not take ownership, so the validator is made a child of its field and goes
    // away with it. The description fields do the same.
    EdtCodBarra->setValidator(new LetrasMaiusculas(EdtCodBarra));
    // Kept in a local of the derived type because setNomeCampo and setColuna are called on
    // EditMoeda; EdtEstMin then holds the same object as a QLineEdit.
    EditMoeda* estoqueMinimo = CampoMoeda("EdtEstMin");
    estoqueMinimo->setNomeCampo(QStringLiteral("Estoque Mín."));
    estoqueMinimo->setColuna(15, 3);
    EdtEstMin = estoqueMinimo;
    ComboTipo = new QComboBox(Corpo);
    ComboTipo->setObjectName(QStringLiteral("ComboTipo"));
    // Adding the first item to an empty combo box selects it, so both combos start on their first
    // entry instead of on none.
    ComboTipo->addItem(QStringLiteral("PRODUTO ACABADO"));
    ComboTipoProducao = new QComboBox(Corpo);
    ComboTipoProducao->setObjectName(QStringLiteral("ComboTipoProducao"));
    ComboTipoProducao->addItems({QStringLiteral("PRÓPRIA"), QStringLiteral("TERCEIROS")});
    g->addWidget(Edit1, linha, 0);
    g->addWidget(EdtCodBarra, linha, 1, 1, 2);
    g->addWidget(EdtEstMin, linha, 3);
    g->addWidget(ComboTipo, linha, 4);
    g->addWidget(ComboTipoProducao, linha, 5);
    ++linha;
    CheckAtivo = new QCheckBox(QStringLiteral("Ativo"), Corpo);
    CheckAtivo->setObjectName(QStringLiteral("CheckAtivo"));
    CheckComplemento = new QCheckBox(QStringLiteral("Complemento na Descrição"), Corpo);
    CheckComplemento->setObjectName(QStringLiteral("CheckComplemento"));
    CheckControlaEstoque = new QCheckBox(QStringLiteral("Controla Estoque"), Corpo);
    CheckControlaEstoque->setObjectName(QStringLiteral("CheckControlaEstoque"));
    g->addWidget(CheckAtivo, linha, 0);
    g->addWidget(CheckComplemento, linha, 1, 1, 2);
    g->addWidget(CheckControlaEstoque, linha, 3);
    ++linha;
    Rotulo(g, QStringLiteral("Descrição"), linha, 0, 3);
    Rotulo(g, QStringLiteral("Descrição do Cupom"), linha, 3, 3);
    ++linha;
    EdtNome = Campo("EdtNome", 80);
    EdtNome->setValidator(new LetrasMaiusculas(EdtNome));
    EdtDescCupom = Campo("EdtDescCupom", 80);
    EdtDescCupom->setValidator(new LetrasMaiusculas(EdtDescCupom));
    g->addWidget(EdtNome, linha, 0, 1, 3);
    g->addWidget(EdtDescCupom, linha, 3, 1, 3);
    ++linha;

    return linha;
}

// Brand, section, group, subgroup and the two units: each code beside its name,
// with its look-up and registration buttons.
int TFrmProdutos::MontaClassificacao(QGridLayout* g, int linha) {
    struct Codigo {
        const char* rotuloCodigo;
        const char* rotuloNome;
        QLineEdit** codigo;
        const char* nomeCodigo;
        QLineEdit** nome;
        const char* nomeNome;
    };
    // The five arrays from here on run in parallel: index i means the same code in each. A new
    // code needs an entry at the same place in all five, a higher loop limit and a larger row
    // count after the loop.
    const QString rotulos[][2] = {
        {QStringLiteral("Cod.Marc."), QStringLiteral("Descrição da Marca")},
        {QStringLiteral("Cod.Seção"), QStringLiteral("Descrição da Seção")},
        {QStringLiteral("Grupo"), QStringLiteral("Descrição do Grupo")},
        {QStringLiteral("SubGrupo"), QStringLiteral("Descrição do Sub-Grupo")},
        {QStringLiteral("Und.Entrada"), QStringLiteral("Descrição")},
        {QStringLiteral("Und.Saída"), QStringLiteral("Descrição")},
    };
    // Addresses of the members, not their values: the fields do not exist yet, and the loop stores
    // each new widget through these pointers.
    QLineEdit** codigos[] = {&EdtCodMarca, &edtCodSec, &edtCodGrupo, &edtSubCodGrupo, &edtCodUniEnt, &edtCodUniSai};
    QLineEdit** nomes[] = {&EdtNomeMarca, &EdtNomeSec, &EdtNomeGrupo, &EdtNomeSubGrupo, &EdtNomeUndEntrada,
                           &EdtNomeUndSaida};
    const char* nomesCodigo[] = {"EdtCodMarca", "edtCodSec", "edtCodGrupo", "edtSubCodGrupo", "edtCodUniEnt",
                                 "edtCodUniSai"};
    const char* nomesNome[] = {"EdtNomeMarca", "EdtNomeSec", "EdtNomeGrupo", "EdtNomeSubGrupo", "EdtNomeUndEntrada",
                               "EdtNomeUndSaida"};
    for (int i = 0; i < 6; ++i) {
        // Two codes share a row pair, labels above and fields below; even indexes start at column
        // 0, odd ones at column 3. With linha 5, i = 3 (subgroup) gives l = 7 and c = 3: labels on
        // row 7, code and name on row 8 in columns 3 and 4, which leaves column 5 for the button.
        const int l = linha + (i / 2) * 2;
        const int c = (i % 2) * 3;
        Rotulo(g, rotulos[i][0], l, c);
        Rotulo(g, rotulos[i][1], l, c + 1);
        *codigos[i] = Campo(nomesCodigo[i], 7);
        *nomes[i] = nomeSomenteLeitura(Corpo, nomesNome[i]);
        g->addWidget(*codigos[i], l + 1, c);
        g->addWidget(*nomes[i], l + 1, c + 1);
    }
    // Three pairs of codes at two rows each; from 5 this returns 11, the first free row.
    linha += 6;
    BtnConsLab = BotaoDoCampo("BtnConsLab", QStringLiteral("Consultar"));
    BtnAddLab = BotaoDoCampo("BtnAddLab", QStringLiteral("Cadastrar"));
    BtnConsSec = BotaoDoCampo("BtnConsSec", QStringLiteral("Consultar"));
    BtnAddSec = BotaoDoCampo("BtnAddSec", QStringLiteral("Cadastrar Seção"));
    BtnConsGrupo = BotaoDoCampo("BtnConsGrupo", QStringLiteral("Consultar"));
    BtnConsSubGrupo = BotaoDoCampo("BtnConsSubGrupo", QStringLiteral("Consultar"));
    BtnConsUndEntrada = BotaoDoCampo("BtnConsUndEntrada", QStringLiteral("Consultar"));
    SpeedButton1 = BotaoDoCampo("SpeedButton1", QStringLiteral("Cadastrar"));
    BtnConsUndSaida = BotaoDoCampo("BtnConsUndSaida", QStringLiteral("Consultar"));
    // Puts one or two buttons in a single grid cell; b may be null for a code that has no
    // registration button. The grid takes over the inner layout, while the buttons keep Corpo as
    // parent.
    auto lado = [g](QWidget* a, QWidget* b, int l, int c) {
        auto* caixa = new QHBoxLayout;
        caixa->addWidget(a);
        if (b)
            caixa->addWidget(b);
        g->addLayout(caixa, l, c);
    };
    // These rows count from a literal 5, not from linha, which has already moved on. They meet the
    // code fields on rows 6, 8 and 10 only when the method was entered with linha 5.
    lado(BtnConsLab, BtnAddLab, 5 + 1, 2);
    lado(BtnConsSec, BtnAddSec, 5 + 1, 5);
    lado(BtnConsGrupo, nullptr, 5 + 3, 2);
    lado(BtnConsSubGrupo, nullptr, 5 + 3, 5);
    lado(BtnConsUndEntrada, SpeedButton1, 5 + 5, 2);
    lado(BtnConsUndSaida, nullptr, 5 + 5, 5);

    return linha;
}

// The prices, the stock, the expiry date and the photo.
void TFrmProdutos::MontaPrecos(QGridLayout* g, int linha) {
    // Fills four rows from linha: labels and fields twice. Lucro and Varejo are built after the
    // expiry date, so by default Tab reaches them last.
    Rotulo(g, QStringLiteral("Preço Compra"), linha, 0);
    Rotulo(g, QStringLiteral("Margem Lucro (%)"), linha, 1);
    Rotulo(g, QStringLiteral("Preço Promoção"), linha, 2);
    Rotulo(g, QStringLiteral("Quant no Estq."), linha, 3);
    Rotulo(g, QStringLiteral("Data Validade"), linha, 4);
    ++linha;
    EdtPrecoPrazo = CampoMoeda("EdtPrecoPrazo");
    EdtMargem = CampoMoeda("EdtMargem");
    EdtPromocao = CampoMoeda("EdtPromocao");
    QtdEstoque = CampoMoeda("QtdEstoque");
    EdtDataValidade = new EditData(Corpo);
    EdtDataValidade->setObjectName(QStringLiteral("EdtDataValidade"));
    g->addWidget(EdtPrecoPrazo, linha, 0);
    g->addWidget(EdtMargem, linha, 1);
    g->addWidget(EdtPromocao, linha, 2);
    g->addWidget(QtdEstoque, linha, 3);
    g->addWidget(EdtDataValidade->comCalendario(QStringLiteral("BtnCalendarioValidade")), linha, 4);
    ++linha;
    Rotulo(g, QStringLiteral("Margem Lucro"), linha, 0);
    Rotulo(g, QStringLiteral("Preço Varejo"), linha, 1);
    ++linha;
    edtLucro = CampoMoeda("edtLucro");
    edtValor = CampoMoeda("edtValor");
    g->addWidget(edtLucro, linha, 0);
    g->addWidget(edtValor, linha, 1);
    BitBtn1 = BotaoDoCampo("BitBtn1", QStringLiteral("Composição Preço"));
    g->addWidget(BitBtn1, linha, 2);

    Image2 = new LabelClicavel(Corpo);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setToolTip(QStringLiteral("CLIQUE NA IMAGEM PARA SELECIONAR A IMAGEM DO PRODUTO"));
    // Beside the prices, so that the window fits a screen 1024 pixels wide.
    Image2->setFixedSize(150, 120);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setFrameShape(QFrame::Box);
    // linha has advanced by three since entry, so linha - 3 is the first label row again. Entered
    // with 11, it is now 14 and the photo spans rows 11 to 14 in column 5; another row above needs
    // both numbers changed.
    g->addWidget(Image2, linha - 3, 5, 4, 1, Qt::AlignRight | Qt::AlignBottom);
}

// What the fields run when they change, are edited or get a key.
void TFrmProdutos::LigaCampos() {
    // aoMudar listens to textChanged, which setText raises too, so a code written by the program
    // also runs its handler. aoEditar listens to textEdited, raised only by the user's editing.
    // The handler h is captured by value in the connection because it outlives this call.
    auto aoMudar = [this](QLineEdit* e, void (TFrmProdutos::*h)()) {
        connect(e, &QLineEdit::textChanged, this, [this, h] { guarded([&] { (this->*h)(); }); });
    };
    auto aoEditar = [this](QLineEdit* e, void (TFrmProdutos::*h)()) {
        connect(e, &QLineEdit::textEdited, this, [this, h] { guarded([&] { (this->*h)(); }); });
    };
    // A group or subgroup the save wrote as 1 is no longer that once anything else
    // writes the field.
    for (QLineEdit* grupo : {edtCodGrupo, edtSubCodGrupo})
        connect(grupo, &QLineEdit::textChanged, this, [this, grupo] {
            // The text "1" keeps the mark, so the save can write its default without losing it.
            // Changing the field to "12" or emptying it drops the mark. Qt runs slots in
            // connection order, so this comes before the change handlers connected below, and they
            // find the set already up to date.
            if (grupo->text() != QLatin1String("1"))
                grupoPadrao_.remove(grupo);
        });
    // A 1 the user enters is a choice and not the default, yet the test above would let it pass.
    // textEdited drops the mark whatever the text is; removing an absent entry does nothing.
    connect(edtCodGrupo, &QLineEdit::textEdited, this, [this] { grupoPadrao_.remove(edtCodGrupo); });
    connect(edtSubCodGrupo, &QLineEdit::textEdited, this, [this] { grupoPadrao_.remove(edtSubCodGrupo); });
    aoMudar(EdtCodMarca, &TFrmProdutos::EdtCodMarcaChange);
    aoMudar(edtCodSec, &TFrmProdutos::edtCodSecChange);
    aoMudar(edtCodGrupo, &TFrmProdutos::edtCodGrupoChange);
    aoMudar(edtSubCodGrupo, &TFrmProdutos::edtSubCodGrupoChange);
    aoMudar(edtCodUniEnt, &TFrmProdutos::edtCodUniEntChange);
    aoMudar(edtCodUniSai, &TFrmProdutos::edtCodUniSaiChange);
    aoMudar(EdtNome, &TFrmProdutos::EdtNomeChange);
    aoMudar(Edit1, &TFrmProdutos::Edit1Change);
    // The price rules answer the user's typing; what a rule writes runs no rule.
    aoEditar(EdtPrecoPrazo, &TFrmProdutos::EdtPrecoPrazoChange);
    aoEditar(EdtMargem, &TFrmProdutos::EdtMargemChange);
    // Shares the handler of EdtMargem, so EdtMargemChange runs for typing in either field and must
    // hold for both.
    aoEditar(edtLucro, &TFrmProdutos::EdtMargemChange);
    aoEditar(EdtPromocao, &TFrmProdutos::EdtChange);
    connect(Image2, &LabelClicavel::clicked, this, [this] { guarded([&] { Image2Click(); }); });
    AoTeclar(EdtCodBarra, [this](QKeyEvent* e) { return EdtCodBarraKeyDown(e); });
}

// The look-up and registration buttons beside the codes, and the price composition.
void TFrmProdutos::LigaBotoes() {
    // The action is copied into the connection, since the std::function passed in is gone once
    // liga returns.
    auto liga = [this](QPushButton* b, std::function<void()> acao) {
        connect(b, &QPushButton::clicked, this, [acao] { guarded(acao); });
    };
    liga(BtnConsLab, [this] { AbreConsulta(std::make_unique<TFrmConsMarcas>(dm_, this), 1); });
    liga(BtnConsSec, [this] { AbreConsulta(std::make_unique<TFrmConsSecao>(dm_, this), 1); });
    liga(BtnConsGrupo, [this] {
        // Blanks count as empty. Only the presence of a section code is tested here, not whether
        // it names a section.
        if (Trim(edtCodSec->text()).isEmpty()) {
            showWarning(QStringLiteral("Preencha antes o campo Cod. Seção e depois selecione este campo!"), kAviso);
            return;
        }
        AbreConsulta(std::make_unique<TFrmConsGrupo>(dm_, this), 1);
    });
    liga(BtnConsSubGrupo, [this] {
        if (Trim(edtCodGrupo->text()).isEmpty()) {
            showWarning(QStringLiteral("Preencha antes o campo \"Grupo\" e depois selecione este campo!"), kAviso);
            return;
        }
        AbreConsulta(std::make_unique<TFrmConsSubGrupo>(dm_, this), 1);
    });
    liga(BtnConsUndEntrada, [this] { AbreConsulta(std::make_unique<TFrmConsUnidMedidas>(dm_, this), 1); });
    // The same unit search serves both units; only the caller number differs, 1 for the entry unit
    // and 2 for the exit unit. Swapping them would mix up the two requests.
    liga(BtnConsUndSaida, [this] { AbreConsulta(std::make_unique<TFrmConsUnidMedidas>(dm_, this), 2); });
    liga(BitBtn1, [this] { BitBtn1Click(); });
    liga(BtnAddLab, [this] {
        // exec blocks until the window closes, and the window is then destroyed with the scope.
        // Nothing is read back from it, so the code field stays as it was; the other two
        // registration buttons work alike.
        TfrmMarcas janela(dm_, this);
        janela.exec();
        janela.hide();
    });
    liga(BtnAddSec, [this] {
        TFrmSecaoGrupo janela(dm_, this);
        janela.exec();
        janela.hide();
    });
    liga(SpeedButton1, [this] {
        TFrmUnidadesMedidas janela(dm_, this);
        janela.exec();
        janela.hide();
    });
}

} // namespace Kordane
