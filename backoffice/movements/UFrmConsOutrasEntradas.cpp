/*
 * Builds the search window for goods-in documents and turns its form into one parameterised
 * SELECT. The index chosen in the combo decides both which fields ComboConsChange shows and which
 * condition BtnOkClick appends to sqlBase(). The result opens in QConsOE, and MostraLista makes
 * the grid show it. A double-click takes the dataset's current row, hands its code to the window
 * that opened the search and closes the dialog. The supplier search reports its rows back through
 * AcompanhaLinha, whose write to the code field also brings up the supplier's name.
 */
#include "UFrmConsOutrasEntradas.h"

#include "Clock.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "UFornecedor.h"
#include "UFrmConsFornecedor.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kAviso = QStringLiteral("Aviso");
// Appended straight after a condition, so the leading space is needed. Documents of the same day
// follow each other by code.
const QString kPorData = QStringLiteral(" ORDER BY OE.DATA_OUTRA, OE.COD_OUTRA");

// The values are the combo's indexes, and also the row numbers of the table in ComboConsChange. A
// new mode needs its place in all three and a case in BtnOkClick; -1 is what QComboBox gives when
// nothing is chosen.
enum Modo { Nenhum = -1, Codigo = 0, Fornecedor = 1, Data = 2, Nota = 3 };

} // namespace

// The inner join brings the supplier's name for the grid, and leaves out a document whose supplier
// has no row in FORNECEDOR. The text ends without a condition, so callers add WHERE or ORDER BY
// with a leading space.
QString TFrmConsOutrasEntradas::sqlBase() {
    return QStringLiteral(
        "SELECT OE.*, F.RAZAO_FOR FROM ENTRADAS OE INNER JOIN FORNECEDOR F ON (OE.COD_FOR = F.COD_FOR)");
}

TFrmConsOutrasEntradas::TFrmConsOutrasEntradas(TDmDados& dm, ChamadorDaConsulta* entradas, QWidget* parent)
    : QDialog(parent), dm_(dm), entradas_(entradas) {
    setObjectName(QStringLiteral("FrmConsOutrasEntradas"));
    setWindowTitle(QStringLiteral("Estoque Lumbra - Consulta Entradas"));
    QConsOE = new DatasetDaJanela(this, dm_.conexaoA, sqlBase());

    auto* coluna = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* GB1 = new QGroupBox(QStringLiteral("Consultar por"), this);
    auto* g1 = new QHBoxLayout(GB1);
    ComboCons = new QComboBox(GB1);
    ComboCons->setObjectName(QStringLiteral("ComboCons"));
    ComboCons->addItems({QStringLiteral("CÓDIGO"), QStringLiteral("FORNECEDOR"), QStringLiteral("DATA"),
                         QStringLiteral("N° DA NOTA")});
    // No mode is chosen at first; a search made now takes the default branch of BtnOkClick. The
    // signal is connected further down, so filling the combo does not run ComboConsChange.
    ComboCons->setCurrentIndex(-1);
    g1->addWidget(ComboCons);
    topo->addWidget(GB1);

    GB2 = new QGroupBox(QStringLiteral("Período"), this);
    GB2->setObjectName(QStringLiteral("GB2"));
    auto* g2 = new QHBoxLayout(GB2);
    auto periodo = [this](const char* nome) {
        auto* d = new QDateEdit(today(), GB2);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    EdtDataIni = periodo("EdtDataIni");
    EdtDataFin = periodo("EdtDataFin");
    g2->addWidget(EdtDataIni);
    g2->addWidget(new QLabel(QStringLiteral("A"), GB2));
    g2->addWidget(EdtDataFin);
    topo->addWidget(GB2);

    GB3 = new QGroupBox(QStringLiteral("Fornecedor"), this);
    GB3->setObjectName(QStringLiteral("GB3"));
    auto* g3 = new QHBoxLayout(GB3);
    EdtCod = new QLineEdit(GB3);
    EdtCod->setObjectName(QStringLiteral("EdtCod"));
    EdtCodFor = new QLineEdit(GB3);
    EdtCodFor->setObjectName(QStringLiteral("EdtCodFor"));
    EdtCodFor->setMaximumWidth(70);
    BtnConsFor = new QPushButton(QStringLiteral("..."), GB3);
    BtnConsFor->setObjectName(QStringLiteral("BtnConsFor"));
    BtnConsFor->setToolTip(QStringLiteral("Consultar Fornecedor"));
    BtnConsFor->setFixedWidth(28);
    BtnConsFor->setProperty("pequeno", true);
    EdtNomeFor = new QLineEdit(GB3);
    EdtNomeFor->setObjectName(QStringLiteral("EdtNomeFor"));
    EdtNomeFor->setReadOnly(true);
    EdtNomeFor->setFocusPolicy(Qt::NoFocus);
    EdtNomeFor->setValidator(new LetrasMaiusculas(EdtNomeFor));
    EdtNomeFor->setMinimumWidth(260);
    g3->addWidget(EdtCod, 1);
    g3->addWidget(EdtCodFor);
    g3->addWidget(BtnConsFor);
    g3->addWidget(EdtNomeFor, 1);
    topo->addWidget(GB3, 1);
    EdtCod->hide();

    // Beside the groups, so that each mode can search, also the one that disables
    // the supplier's group.
    BtnOk = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    topo->addWidget(BtnOk, 0, Qt::AlignBottom);
    coluna->addLayout(topo);

    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    grade_ = std::make_unique<GradeDataset>(
        this, QStringLiteral("DBGrid1"), *QConsOE,
        std::vector<Db::GridColumn>{
            {QStringLiteral("COD_OUTRA"), QStringLiteral("COD."), Db::DisplayFormat::Plain, direita},
            {QStringLiteral("NUMERO_NOTA_FISCAL"), QStringLiteral("NOTA FISCAL"), Db::DisplayFormat::Plain, direita},
            {QStringLiteral("DATA_OUTRA"), QStringLiteral("DATA"), Db::DisplayFormat::Date},
            {QStringLiteral("RAZAO_FOR"), QStringLiteral("FORNECEDOR")}});
    DBGrid1 = grade_->grade();
    modelo = grade_->modelo();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    coluna->addWidget(DBGrid1, 1);
    // Mouse events of a table view arrive at its viewport, so a filter on DBGrid1 itself would not
    // see the double-click.
    DBGrid1->viewport()->installEventFilter(this);
    EdtCod->installEventFilter(this);

    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them.
    for (QPushButton* b : {BtnConsFor, BtnOk}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ComboCons, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { ComboConsChange(); }); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { guarded([&] { BtnOkClick(); }); });
    connect(BtnConsFor, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsForClick(); }); });
    connect(EdtCodFor, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodForChange(); }); });
    resize(820, 480);
}

// Adapts the form to the chosen mode. EdtCod serves two modes, taking a document's code or a
// note's number under a changed group title, while the three supplier widgets take its place in
// the others.
void TFrmConsOutrasEntradas::ComboConsChange() {
    struct Regra {
        bool gb3, gb2;
        QString legenda;
        bool codigo; // EdtCod shown, the supplier's fields hidden
    };
    const int modo = ComboCons->currentIndex();
    if (modo < 0)
        return;
    // One row per combo index, in the same order: index 1 (FORNECEDOR) reads the second row, so
    // both groups are enabled and the supplier's fields are shown.
    static const Regra regras[] = {
        {true, false, QStringLiteral("Código"), true},
        {true, true, QStringLiteral("Fornecedor"), false},
        {false, true, QStringLiteral("Fornecedor"), false},
        {true, false, QStringLiteral("N° DA NOTA"), true},
    };
    const Regra& r = regras[modo];
    GB3->setEnabled(r.gb3);
    GB2->setEnabled(r.gb2);
    GB3->setTitle(r.legenda);
    EdtCod->setVisible(r.codigo);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodFor, EdtNomeFor, BtnConsFor})
        w->setVisible(!r.codigo);
    if (r.codigo) {
        EdtCod->clear();
        EdtCod->setFocus();
        return;
    }
    // Both ends restart at today, so a search by period covers one day until the user widens it.
    // The supplier's name is cleared here because EdtCodForChange leaves it alone when the code
    // becomes empty.
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
    EdtCodFor->clear();
    EdtNomeFor->clear();
    if (modo == Fornecedor)
        EdtCodFor->setFocus();
    else
        EdtDataIni->setFocus();
}

void TFrmConsOutrasEntradas::MostraLista() { grade_->reload(); }

void TFrmConsOutrasEntradas::BtnOkClick() {
    if (EdtDataIni->date() > EdtDataFin->date()) {
        showWarning(QStringLiteral("A data final não pode ser menor que a data inicial!"), kAviso);
        EdtDataIni->setFocus();
        return;
    }
    // The old result is closed and the grid emptied before the input is read, so a refused or
    // unreadable value leaves an empty list and not the rows of the search before.
    QConsOE->close();
    MostraLista();
    QString sql = sqlBase();
    Db::Params params;
    switch (ComboCons->currentIndex()) {
    case Codigo: {
        const QString codigo = Trim(EdtCod->text());
        if (codigo.isEmpty()) {
            showWarning(QStringLiteral("Digite o Código!"), kAviso);
            EdtCod->setFocus();
            return;
        }
        try {
            params.set(QStringLiteral("COD"), StrToInt(codigo));
        } catch (const EConvertError&) {
            return; // no document has such a code
        }
        sql += QStringLiteral(" WHERE OE.COD_OUTRA = :COD");
        break;
    }
    case Fornecedor:
        try {
            params.set(QStringLiteral("CODFOR"), StrToInt(Trim(EdtCodFor->text())));
        } catch (const EConvertError&) {
            showWarning(QStringLiteral("O Código do Fornecedor deve ser um número inteiro!"), kAviso);
            EdtCodFor->setFocus();
            return;
        }
        // BETWEEN includes both ends: with 01/03 and 05/03 the documents dated on either of these
        // days are listed too.
        sql += QStringLiteral(" WHERE OE.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN AND OE.COD_FOR = :CODFOR") + kPorData;
        params.set(QStringLiteral("DATAINI"), EdtDataIni->date());
        params.set(QStringLiteral("DATAFIN"), EdtDataFin->date());
        break;
    case Data:
        sql += QStringLiteral(" WHERE OE.DATA_OUTRA BETWEEN :DATAINI AND :DATAFIN") + kPorData;
        params.set(QStringLiteral("DATAINI"), EdtDataIni->date());
        params.set(QStringLiteral("DATAFIN"), EdtDataFin->date());
        break;
    case Nota:
        GB3->setEnabled(true);
        EdtCod->setFocus();
        try {
            params.set(QStringLiteral("NOTA"), StrToInt(Trim(EdtCod->text())));
        } catch (const EConvertError&) {
            showWarning(QStringLiteral("O Nº da Nota deve ser um número inteiro!"), kAviso);
            return;
        }
        sql += QStringLiteral(" WHERE NUMERO_NOTA_FISCAL = :NOTA");
        break;
    // With no mode chosen there is no condition: the documents are listed from the highest code
    // down.
    default: sql += QStringLiteral(" ORDER BY OE.COD_OUTRA DESC"); break;
    }
    QConsOE->setSql(sql);
    // The whole set is replaced, so a parameter of an earlier mode, such as CODFOR, cannot stay
    // behind in a statement that does not use it.
    QConsOE->params() = params;
    QConsOE->open();
    MostraLista();
}

// Runs on typed text and on setText alike, so a supplier taken from the search gets its name in
// the same way as a typed code.
void TFrmConsOutrasEntradas::EdtCodForChange() {
    if (!Trim(EdtCodFor->text()).isEmpty())
        EdtNomeFor->setText(TFrmFornecedor::RazaoSocial(dm_.conexaoA, EdtCodFor->text()));
}

void TFrmConsOutrasEntradas::BtnConsForClick() {
    TFrmConsFornecedor consulta(dm_, dm_.Q_Consulta_Fornecedor, this);
    consulta.Tag = TFrmConsFornecedor::ConsultaEntradas;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// The last argument is ignored: the code follows each row the supplier search reports, not just a
// final choice. A null row leaves the field as it was.
void TFrmConsOutrasEntradas::AcompanhaLinha(int chamador, const Db::Row* linha, bool) {
    if (chamador == TFrmConsFornecedor::ConsultaEntradas && linha)
        EdtCodFor->setText((*linha)[u"COD_FOR"].toString());
}

void TFrmConsOutrasEntradas::DBGrid1DblClick() {
    if (!QConsOE->isActive() || QConsOE->eof())
        return; // no document to pick
    // The click's position is not used; the document is the dataset's current row. It is loaded
    // before accept(), so if loading throws, accept() is not reached.
    const QString codigo = QConsOE->field(u"COD_OUTRA").toString();
    if (Tag == 0 && entradas_)
        entradas_->CarregaParaAlterar(codigo);
    accept();
}

// QDialog would reject on Escape and press a default button on Enter. Accepting the event here
// stops both, and other keys keep their usual handling.
void TFrmConsOutrasEntradas::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: // the window closes by its close box or by a pick
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TFrmConsOutrasEntradas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([&] { DBGrid1DblClick(); });
        return true;
    }
    // Enter in EdtCod starts the search, in the code mode as in the note mode. Returning true
    // keeps the key from the field and from the dialog.
    if (watched == EdtCod && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            guarded([&] { BtnOkClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Kordane
