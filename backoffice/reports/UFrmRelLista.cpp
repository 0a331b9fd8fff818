/*
 * Builds a list report's window from a description and runs it, so that a concrete window has
 * little more to give than its DescricaoLista. The description decides which controls exist;
 * pedido() reads them into a plain request, and MontaLista joins both into a statement with its
 * parameters. Preview and print go through Prepara, which binds the company and the statement to a
 * fresh Report. Without a filter, the filter group and the name field are never created.
 */
#include "UFrmRelLista.h"

#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kordane {

// Joins base, optional WHERE and order, without touching the window. For the suppliers, by name,
// with "sil" typed and order 1, it gives the base followed by " WHERE RAZAO_FOR LIKE :NOME ORDER
// BY RAZAO_FOR", and NOME is "%sil%".
ListaMontada MontaLista(const DescricaoLista& descricao, const PedidoLista& pedido) {
    ListaMontada l;
    l.sql = descricao.sqlBase;
    // A blank name means the whole list. Trim serves this test alone: spaces typed around a name
    // stay in the parameter.
    if (descricao.filtro != DescricaoLista::Filtro::Nenhum && pedido.porNome && !Trim(pedido.nome).isEmpty()) {
        l.sql += QStringLiteral(" WHERE ") + descricao.colunaNome + QStringLiteral(" LIKE :NOME");
        l.params.set(QStringLiteral("NOME"), QStringLiteral("%") + pedido.nome + QStringLiteral("%"));
    }
    // Only 1 means by name; any other value, such as no selection, falls back to the order by
    // code.
    l.sql += pedido.ordem == 1 ? descricao.ordemNome : descricao.ordemCodigo;
    return l;
}

TFrmRelLista::TFrmRelLista(const DescricaoLista& descricao, TDmDados& dm, QWidget* parent)
    : JanelaDeRelatorio(dm, parent), d_(descricao) {
    setObjectName(d_.nome);
    setWindowTitle(d_.titulo);
    auto* coluna = new QVBoxLayout(this);
    auto* opcoes = new QHBoxLayout;
    Rdg = new GrupoDeOpcoes(QStringLiteral("Ordem de Impressão"), {QStringLiteral("Código"), QStringLiteral("Nome")},
                            this);
    Rdg->setObjectName(QStringLiteral("Rdg"));
    Rdg->setItemIndex(0);
    opcoes->addWidget(Rdg);

    // Two looks of the same filter: Pesquisar puts the field directly in the window, the other
    // kind puts it in Panel3. The object names differ with them.
    const bool pesquisar = d_.filtro == DescricaoLista::Filtro::Pesquisar;
    if (d_.filtro != DescricaoLista::Filtro::Nenhum) {
        Filtro = new GrupoDeOpcoes(QStringLiteral("Filtrar"),
                                   {QStringLiteral("Todos"), pesquisar ? QStringLiteral("Pesquisar")
                                                                       : QStringLiteral("Por Nome")},
                                   this);
        Filtro->setObjectName(pesquisar ? QStringLiteral("RadioGroup1") : QStringLiteral("Filtro"));
        Filtro->setItemIndex(0);
        opcoes->addWidget(Filtro);
    }
    opcoes->addStretch(1);
    coluna->addLayout(opcoes);

    if (d_.filtro != DescricaoLista::Filtro::Nenhum) {
        // The label and the field are children of Panel3 when there is one, so that enabling or
        // disabling the panel acts on both.
        QWidget* dono = this;
        if (!pesquisar) {
            Panel3 = new QFrame(this);
            Panel3->setObjectName(QStringLiteral("Panel3"));
            Panel3->setFrameShape(QFrame::StyledPanel);
            dono = Panel3;
        }
        auto* linha = new QHBoxLayout;
        LblNome = new QLabel(pesquisar ? QStringLiteral("NOME") : QStringLiteral("Nome:"), dono);
        LblNome->setObjectName(pesquisar ? QStringLiteral("Label1") : QStringLiteral("LblNome"));
        edtNome = new QLineEdit(dono);
        edtNome->setObjectName(pesquisar ? QStringLiteral("Edit1") : QStringLiteral("edtNome"));
        linha->addWidget(LblNome);
        linha->addWidget(edtNome, 1);
        if (Panel3) {
            Panel3->setLayout(linha);
            coluna->addWidget(Panel3);
        } else {
            coluna->addLayout(linha);
        }
        // Sets the first state by hand, as the index was chosen before the signal was connected.
        // It must come after the label, field and panel exist, because FiltroClick uses them
        // unchecked.
        FiltroClick();
        connect(Filtro, &GrupoDeOpcoes::itemIndexChanged, this, [this] { guarded([&] { FiltroClick(); }); });
    }
    coluna->addStretch(1);

    auto* botoes = new QHBoxLayout;
    BtnVis = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVis->setObjectName(QStringLiteral("BtnVis"));
    BtnImp = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImp->setObjectName(QStringLiteral("BtnImp"));
    BtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch(1);
    for (QPushButton* b : {BtnVis, BtnImp, BtnSair})
        botoes->addWidget(b);
    coluna->addLayout(botoes);
    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(BtnImp, &QPushButton::clicked, this, [this] { guarded([&] { BtnImpClick(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { guarded([&] { BtnSairClick(); }); });
    resize(460, d_.filtro == DescricaoLista::Filtro::Nenhum ? 130 : 190);
}

PedidoLista TFrmRelLista::pedido() const {
    PedidoLista p;
    p.ordem = Rdg->itemIndex();
    // Filtro is null in a list without a filter, and the test then yields false before reading it.
    p.porNome = Filtro && Filtro->itemIndex() == 1;
    p.nome = edtNome ? edtNome->text() : QString();
    return p;
}

void TFrmRelLista::FiltroClick() {
    const bool porNome = Filtro->itemIndex() == 1;
    if (d_.filtro == DescricaoLista::Filtro::Pesquisar) {
        // The typed text stays.
        LblNome->setEnabled(porNome);
        edtNome->setEnabled(porNome);
    } else {
        Panel3->setEnabled(porNome);
        // The text is dropped at either change of the option, so going back to "Por Nome" starts
        // with an empty field.
        edtNome->clear();
    }
    // Comes after the enabling above, since a disabled field can't take the focus.
    if (porNome)
        edtNome->setFocus();
}

QString TFrmRelLista::caminho(const QString& modelo, PastaDoModelo pasta) {
    return pasta == PastaDoModelo::Instalacao ? templateInInstallFolder(modelo) : templateInProgramFolder(modelo);
}

void TFrmRelLista::Prepara(Report& report) {
    // The controls are read anew at each click, and both buttons pass here, so the same choices
    // give the same statement on screen and on paper.
    const ListaMontada lista = MontaLista(d_, pedido());
    // An empty name in the description means that the report takes no company data.
    if (!d_.dadosEmpresa.isEmpty())
        bindEmpresa(report, d_.dadosEmpresa);
    report.bindStatement(d_.dadosLista, dm_.conexaoA, lista.sql, lista.params);
}

void TFrmRelLista::BtnVisClick() {
    Report report;
    Prepara(report);
    report.preview(this, caminho(d_.modelo, d_.pastaVisualizar), d_.exportacoes);
}

void TFrmRelLista::BtnImpClick() {
    Report report;
    Prepara(report);
    // Printing has its own folder setting, so its template may come from another place than the
    // preview's.
    report.print(this, caminho(d_.modelo, d_.pastaImprimir));
}

void TFrmRelLista::BtnSairClick() { close(); }

} // namespace Kordane
