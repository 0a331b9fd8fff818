/*
 * Clears, enables and closes what a window holds, deletes single records after a question, and
 * reads or punctuates codes typed as text. Limpaedit and EDedit take their widgets from the same
 * walk, widgetsDaJanela, and then choose by type, so a rule about what belongs to a window is
 * changed in one place. Excluir works through the data module's shared query and reports failure
 * by its result, while StrToInt throws EConvertError, which callers are expected to catch.
 */
#include "Ubibliotecas.h"

#include "EditMoeda.h"
#include "GrupoDeOpcoes.h"
#include "MessageBoxes.h"
#include "Udm.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace Kordane {

namespace {

// The widgets of the window itself: not those of a window it holds (a dialog made
// as its child), nor the parts that combo, spin and date boxes and grids are made
// of (their inner line edits above all).
QList<QWidget*> widgetsDaJanela(QWidget* janela) {
    QList<QWidget*> todos;
    if (!janela)
        return todos;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        // findChildren goes down the whole tree and so reaches the contents of child dialogs;
        // these have another top-level window and are dropped.
        if (w->window() != janela->window())
            continue;
        bool parte = false;
        // The climb starts at the parent, so a combo box itself is kept while the line edit inside
        // it is marked as a part. It stops at the window, whose own type does not matter.
        for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
                qobject_cast<QAbstractItemView*>(p)) {
                parte = true;
                break;
            }
        }
        if (!parte)
            todos << w;
    }
    return todos;
}

} // namespace

// The 26 states and the Federal District, sorted by code. The list is built at the first call, and
// the reference stays valid for the rest of the program.
const QStringList& EstadosBrasileiros() {
    static const QStringList estados = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    return estados;
}

void FecharTabelas(QWidget* janela) {
    if (!janela)
        return;
    // The search is recursive, so datasets owned by objects further down the tree are closed too.
    for (DatasetDaJanela* d : janela->findChildren<DatasetDaJanela*>())
        d->close();
}

void Limpaedit(QWidget* janela) {
    for (QWidget* w : widgetsDaJanela(janela)) {
        // EditMoeda is itself a QLineEdit, so it must be tested first; otherwise it would be left
        // blank instead of showing zero.
        if (auto* moeda = qobject_cast<EditMoeda*>(w)) {
            moeda->setText(QStringLiteral("0,00"));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->clear();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            memo->clear();
        } else if (auto* rico = qobject_cast<QTextEdit*>(w)) {
            rico->clear();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                combo->clearEditText();
            else
                combo->setCurrentIndex(-1);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(false);
        } else if (auto* lista = qobject_cast<QListWidget*>(w)) {
            lista->clear();
        }
    }
}

// Disabling a widget disables its children too, so the inner parts that the walk leaves out follow
// their combo or date box.
void EDedit(QWidget* janela, bool habilita) {
    for (QWidget* w : widgetsDaJanela(janela)) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QDateTimeEdit*>(w) ||
            qobject_cast<GrupoDeOpcoes*>(w))
            w->setEnabled(habilita);
    }
}

bool Excluir(const QString& tabela, const QString& campo, const QString& codigo) {
    QString sql;
    try {
        // The statement is built before the question, so a table or column name that is refused
        // ends the call without asking the user anything.
        sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :COD").arg(Db::identifier(tabela), Db::identifier(campo));
    } catch (const Db::Error&) {
        return false;
    }
    if (!askYesNo(QStringLiteral("Confirma a Exclusão?"), QStringLiteral("Exclusão")))
        return false;
    // An empty key matches nothing; the server would take it for the key 0.
    if (Trim(codigo).isEmpty())
        return true;
    if (!DmDados)
        return false;
    Db::Query& q = DmDados->Q_executa;
    bool excluido = false;
    try {
        // Q_executa is shared, so whatever an earlier user left open is closed first, and it is
        // closed again below whether the delete worked or failed.
        q.close();
        q.setSql(sql);
        q.param(QStringLiteral("COD"), codigo);
        q.execSql();
        // Means that the statement ran, not that a row was found: a code that no row has also
        // gives true.
        excluido = true;
    } catch (const Db::Error&) {
        excluido = false;
    }
    q.close();
    return excluido;
}

QString EliminaCaracter(const QString& texto) {
    static const QString pontuacao = QStringLiteral(".-/)(,");
    QString resto;
    resto.reserve(texto.size());
    for (QChar c : texto)
        if (!pontuacao.contains(c))
            resto += c;
    return resto;
}

namespace {

// Expects exactly 11 characters: 12345678901 becomes 123.456.789-01.
QString formaCpf(const QString& s) {
    return s.mid(0, 3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2);
}

} // namespace

// Chooses by length alone, once the punctuation is out; neither digits nor check digits are
// verified. With 14 characters, 12345678901234 becomes 12.345.678/9012-34.
QString FormataCNPJ(const QString& texto) {
    const QString s = EliminaCaracter(texto);
    if (s.size() == 11)
        return formaCpf(s);
    if (s.size() == 14)
        return s.mid(0, 2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.mid(12, 2);
    return QString();
}

QString FormataCPF(const QString& texto) {
    const QString s = EliminaCaracter(texto);
    return s.size() == 11 ? formaCpf(s) : QString();
}

// "XML|*.xml" becomes "XML (*.xml *.XML)". A pattern without lower-case letters, such as *.*, is
// listed twice.
QString FiltroDoDialogo(const QString& filtro) {
    const QStringList partes = filtro.split(u'|');
    QStringList padroes = partes.value(1).split(u';');
    for (const QString& p : partes.value(1).split(u';'))
        padroes << p.toUpper();
    return partes.value(0) + QStringLiteral(" (") + padroes.join(u' ') + u')';
}

QString Trim(const QString& texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio].unicode() <= 0x20)
        ++inicio;
    // The end never passes the start, so a text of blanks alone gives an empty one.
    while (fim > inicio && texto[fim - 1].unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

namespace {
QString textoDaConversao(const QString& texto, EConvertError::Tipo tipo) {
    switch (tipo) {
    case EConvertError::Tipo::Numero: return QStringLiteral("'%1' não é um número válido").arg(texto);
    case EConvertError::Tipo::Data: return QStringLiteral("'%1' não é uma data válida").arg(texto);
    // Covers Inteiro, the type used when the thrower names none.
    default: return QStringLiteral("'%1' não é um número inteiro válido").arg(texto);
    }
}
} // namespace

// The message is kept twice: as UTF-8 for what() and as a QString for text(), which spares callers
// a conversion.
EConvertError::EConvertError(const QString& texto, Tipo tipo)
    : std::runtime_error(textoDaConversao(texto, tipo).toStdString()), text_(textoDaConversao(texto, tipo)) {}

// The pattern refuses what toInt alone would accept, such as a leading blank, so callers trim
// first. A text like 2147483648 passes the pattern but overflows in toInt, which leaves ok false
// and ends in the same exception.
int StrToInt(const QString& texto) {
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int n = inteiro.match(texto).hasMatch() ? texto.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(texto);
    return n;
}

} // namespace Kordane
