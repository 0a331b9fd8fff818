/*
 * Lets the user choose which products a report covers and in what order, and hands the choice over
 * as a FiltroProdutos. The option group switches the page of a stacked widget, and the check boxes
 * clear their page's fields and disable its codes when everything is wanted. The search buttons
 * open lookup windows that know this panel as their caller, and RecebeCampos writes a pick into
 * the fields by object name. filtro copies the fields of every page, hidden ones included, so its
 * reader must go by tipo to know which count.
 */
#include "PainelFiltroProdutos.h"

#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "UConsFrmMarcas.h"
#include "UFrmConsGrupo.h"
#include "UFrmConsSecao.h"
#include "UFrmConsSubGrupo.h"
#include "Ubibliotecas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace Kordane {

namespace {

// The values are the item indexes of RDGSecaoSetorFab, so they must follow the order of the
// captions given to it in the constructor. filtro and RDGSecaoSetorFabClick both switch on them.
enum Tipo { Secao = 0, Marca = 1, Nome = 2 };

} // namespace

PainelFiltroProdutos::PainelFiltroProdutos(TDmDados& dm, int chamador, QWidget* parent)
    : QWidget(parent), dm_(dm), chamador_(chamador)
{
    setObjectName(QStringLiteral("PainelFiltroProdutos"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);

    RDGSecaoSetorFab = new GrupoDeOpcoes(QString(),
                                         {QStringLiteral("Seção/Grupo/SubGrupo"), QStringLiteral("Marca do Produto"),
                                          QStringLiteral("Nome do Produto")},
                                         this);
    RDGSecaoSetorFab->setObjectName(QStringLiteral("RDGSecaoSetorFab"));
    RDGSecaoSetorFab->setItemIndex(Secao);
    coluna->addWidget(RDGSecaoSetorFab);

    // Codes are whole numbers: only digits can be typed, at most nine of them.
    auto* soDigitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this);
    // Nine digits reach 999,999,999, below the 2,147,483,647 of a 32-bit integer, which ten could
    // exceed. Empty text also matches, so a code may be left blank. One validator serves the four
    // code fields.
    auto codigo = [soDigitos](QWidget* pai, const char* nome) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setValidator(soDigitos);
        e->setFixedWidth(70);
        return e;
    };
    // The names cannot be typed; they are filled through RecebeCampos, and NoFocus keeps them out
    // of the Tab order.
    auto nomeSoLeitura = [](QWidget* pai, const char* nome) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(260);
        return e;
    };
    auto consulta = [this](QWidget* pai, const char* nome) {
        auto* b = new QPushButton(pai);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(QStringLiteral("Consultar"));
        // A click on the button leaves the focus in the field where the user was typing.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Pages are selected by widget and not by index, so the order in which they are added has no
    // effect on the choice.
    Paineis = new QStackedWidget(this);
    Paineis->setObjectName(QStringLiteral("Paineis"));

    PanelSecao = new QWidget(Paineis);
    PanelSecao->setObjectName(QStringLiteral("PanelSecao"));
    auto* gs = new QGridLayout(PanelSecao);
    EdtCodSec = codigo(PanelSecao, "EdtCodSec");
    EdtNomeSec = nomeSoLeitura(PanelSecao, "EdtNomeSec");
    BtnConsSec = consulta(PanelSecao, "BtnConsSec");
    EdtCodGrupo = codigo(PanelSecao, "EdtCodGrupo");
    EdtNomeGrupo = nomeSoLeitura(PanelSecao, "EdtNomeGrupo");
    BtnConsGrupo = consulta(PanelSecao, "BtnConsGrupo");
    EdtCodSub = codigo(PanelSecao, "EdtCodSub");
    EdtNomeSub = nomeSoLeitura(PanelSecao, "EdtNomeSub");
    BtnConsSub = consulta(PanelSecao, "BtnConsSub");
    // In these four arrays one index stands for one row of the grid: 0 the section, 1 the group, 2
    // the sub-group. An entry moved in one of them must move in the others.
    const QString rotulos[3] = {QStringLiteral("Seção:"), QStringLiteral("Grupo:"), QStringLiteral("SubGrupo:")};
    QLineEdit* codigos[3] = {EdtCodSec, EdtCodGrupo, EdtCodSub};
    QLineEdit* nomes[3] = {EdtNomeSec, EdtNomeGrupo, EdtNomeSub};
    QPushButton* botoes[3] = {BtnConsSec, BtnConsGrupo, BtnConsSub};
    for (int i = 0; i < 3; ++i) {
        gs->addWidget(new QLabel(rotulos[i], PanelSecao), i, 0);
        gs->addWidget(codigos[i], i, 1);
        gs->addWidget(nomes[i], i, 2);
        gs->addWidget(botoes[i], i, 3);
    }
    CheckSecao = new QCheckBox(QStringLiteral("Todas as Seções"), PanelSecao);
    CheckSecao->setObjectName(QStringLiteral("CheckSecao"));
    gs->addWidget(CheckSecao, 3, 1, 1, 3);
    gs->setColumnStretch(2, 1);
    Paineis->addWidget(PanelSecao);

    PanelMarca = new QWidget(Paineis);
    PanelMarca->setObjectName(QStringLiteral("PanelMarca"));
    auto* gm = new QGridLayout(PanelMarca);
    EdtCod = codigo(PanelMarca, "EdtCod");
    EdtNome = nomeSoLeitura(PanelMarca, "EdtNome");
    BtnCons = consulta(PanelMarca, "BtnCons");
    gm->addWidget(new QLabel(QStringLiteral("Marca:"), PanelMarca), 0, 0);
    gm->addWidget(EdtCod, 0, 1);
    gm->addWidget(EdtNome, 0, 2);
    gm->addWidget(BtnCons, 0, 3);
    Check = new QCheckBox(QStringLiteral("Todas as Marcas"), PanelMarca);
    Check->setObjectName(QStringLiteral("Check"));
    gm->addWidget(Check, 1, 1, 1, 3);
    gm->setColumnStretch(2, 1);
    // The empty row 2 takes the spare height and keeps the fields at the top of the page.
    gm->setRowStretch(2, 1);
    Paineis->addWidget(PanelMarca);

    PanelNome = new QWidget(Paineis);
    PanelNome->setObjectName(QStringLiteral("PanelNome"));
    auto* gn = new QGridLayout(PanelNome);
    LblProduto = new QLabel(QStringLiteral("Nome do produto:"), PanelNome);
    edtProduto = new QLineEdit(PanelNome);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setValidator(new LetrasMaiusculas(edtProduto));
    edtProduto->setMaxLength(80);
    LblProduto->setBuddy(edtProduto);
    gn->addWidget(LblProduto, 0, 0);
    gn->addWidget(edtProduto, 1, 0);
    gn->setRowStretch(2, 1);
    Paineis->addWidget(PanelNome);
    coluna->addWidget(Paineis);

    Rdg = new GrupoDeOpcoes(QStringLiteral("Ordem de Impressão"), {QStringLiteral("Código"), QStringLiteral("Nome")},
                            this);
    Rdg->setObjectName(QStringLiteral("Rdg"));
    // Index 0 orders by code and 1 by name; filtro tests for 1.
    Rdg->setItemIndex(0);
    coluna->addWidget(Rdg);

    // At the start every section and every brand, their fields cleared and disabled.
    CheckSecao->setChecked(true);
    Check->setChecked(true);
    HabilitaSecao(false);
    HabilitaMarca(false);
    Paineis->setCurrentWidget(PanelSecao);

    // Connects on clicked, which a setChecked from code does not emit, so only a press on a box
    // clears its fields. Taking a QAbstractButton lets it serve the boxes and the search buttons
    // alike.
    auto liga = [this](QAbstractButton* b, void (PainelFiltroProdutos::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    // Connected after the initial index is set, so building the panel runs no handler and moves no
    // focus.
    connect(RDGSecaoSetorFab, &GrupoDeOpcoes::itemIndexChanged, this,
            [this] { guarded([&] { RDGSecaoSetorFabClick(); }); });
    liga(CheckSecao, &PainelFiltroProdutos::CheckSecaoClick);
    liga(Check, &PainelFiltroProdutos::CheckClick);
    liga(BtnConsSec, &PainelFiltroProdutos::BtnConsSecClick);
    liga(BtnConsGrupo, &PainelFiltroProdutos::BtnConsGrupoClick);
    liga(BtnConsSub, &PainelFiltroProdutos::BtnConsSubClick);
    liga(BtnCons, &PainelFiltroProdutos::BtnConsClick);
}

// Codes are passed on as the text in the fields, unconverted, and may be empty. The caller gets a
// snapshot: later edits in the panel do not reach it.
FiltroProdutos PainelFiltroProdutos::filtro() const
{
    FiltroProdutos f;
    switch (RDGSecaoSetorFab->itemIndex()) {
    case Marca: f.tipo = FiltroProdutos::Tipo::Marca; break;
    case Nome: f.tipo = FiltroProdutos::Tipo::Nome; break;
    // An index that is neither Marca nor Nome, such as -1 for no selection, counts as the section
    // filter.
    default: f.tipo = FiltroProdutos::Tipo::Secao; break;
    }
    f.todasSecoes = CheckSecao->isChecked();
    f.codSec = EdtCodSec->text();
    f.codGrupo = EdtCodGrupo->text();
    f.codSub = EdtCodSub->text();
    f.todasMarcas = Check->isChecked();
    f.codMarca = EdtCod->text();
    f.nome = edtProduto->text();
    f.ordemPorNome = Rdg->itemIndex() == 1;
    return f;
}

void PainelFiltroProdutos::RDGSecaoSetorFabClick()
{
    switch (RDGSecaoSetorFab->itemIndex()) {
    case Secao: Paineis->setCurrentWidget(PanelSecao); break;
    case Marca: Paineis->setCurrentWidget(PanelMarca); break;
    case Nome:
        Paineis->setCurrentWidget(PanelNome);
        // Each visit to this page starts with an empty name, while the other two pages keep what
        // they held.
        edtProduto->clear();
        edtProduto->setFocus();
        break;
    default: break;
    }
}

// The three levels are switched together: with every section wanted, a group or a sub-group cannot
// be chosen either.
void PainelFiltroProdutos::HabilitaSecao(bool habilita)
{
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodSec, EdtNomeSec, BtnConsSec, EdtCodGrupo, EdtNomeGrupo,
                                                       BtnConsGrupo, EdtCodSub, EdtNomeSub, BtnConsSub})
        w->setEnabled(habilita);
}

void PainelFiltroProdutos::HabilitaMarca(bool habilita)
{
    EdtCod->setEnabled(habilita);
    BtnCons->setEnabled(habilita);
}

// The six fields are cleared in both directions, so ticking the box leaves no old code for filtro
// to copy and unticking it starts from blank fields.
void PainelFiltroProdutos::CheckSecaoClick()
{
    for (QLineEdit* e : {EdtCodSec, EdtNomeSec, EdtCodGrupo, EdtNomeGrupo, EdtCodSub, EdtNomeSub})
        e->clear();
    HabilitaSecao(!CheckSecao->isChecked());
    // Only after HabilitaSecao has enabled the field can it take the focus.
    if (!CheckSecao->isChecked())
        EdtCodSec->setFocus();
}

void PainelFiltroProdutos::CheckClick()
{
    EdtCod->clear();
    EdtNome->clear();
    HabilitaMarca(!Check->isChecked());
    if (!Check->isChecked())
        EdtCod->setFocus();
}

// The tag and the caller are set before exec because the lookup runs entirely inside that call.
// The lookup is a local of the button's handler and is destroyed when the handler returns, so
// nothing may keep a pointer to it.
void PainelFiltroProdutos::AbreConsulta(TFrmConsulta& consulta)
{
    consulta.Tag = chamador_;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

void PainelFiltroProdutos::BtnConsSecClick()
{
    TFrmConsSecao consulta(dm_, this);
    AbreConsulta(consulta);
}

void PainelFiltroProdutos::BtnConsGrupoClick()
{
    // Trim makes a code of blanks count as empty. Without a section the button does nothing and
    // shows no message.
    if (Trim(EdtCodSec->text()).isEmpty())
        return; // the groups are those of a section
    TFrmConsGrupo consulta(dm_, this);
    AbreConsulta(consulta);
}

void PainelFiltroProdutos::BtnConsSubClick()
{
    TFrmConsSubGrupo consulta(dm_, this);
    AbreConsulta(consulta);
}

void PainelFiltroProdutos::BtnConsClick()
{
    TFrmConsMarcas consulta(dm_, this);
    AbreConsulta(consulta);
}

// The first argument is not used: the names in campos alone decide where each value goes, so one
// pick can fill a code and its name together. A pair of EdtCodSec and 12 puts 12 in the section's
// code, and a name that matches no line edit is skipped. Renaming a field's object name therefore
// breaks this link without a compile error.
void PainelFiltroProdutos::RecebeCampos(int, const CamposDaConsulta& campos)
{
    for (const auto& [nome, valor] : campos)
        if (auto* campo = findChild<QLineEdit*>(nome))
            campo->setText(valor.toString());
}

// An unknown name gives the same empty string as an empty field, so the caller cannot tell the two
// apart.
QString PainelFiltroProdutos::TextoDoCampo(const QString& campo) const
{
    const auto* e = findChild<QLineEdit*>(campo);
    return e ? e->text() : QString();
}

} // namespace Kordane
