#pragma once

#include "DbQuery.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>

class QWidget;

namespace Kordane {

// The plain routines the back office's windows share: clearing and enabling a
// window's inputs, closing the window's own datasets, the confirmed delete of one
// row, and the punctuation of CPF and CNPJ numbers for searches. They work on any
// window given to them, by walking the widgets the window holds (whatever panel
// they sit on) and acting on those of the kinds below. They keep no state.

// A query or table a window owns. Made as a child object of the window, so that
// FecharTabelas finds it; the data module's datasets are not of this kind.
class DatasetDaJanela : public QObject, public Db::Query {
    Q_OBJECT
public:
    DatasetDaJanela(QObject* janela, Db::Connection& connection, const QString& sql = QString())
        : QObject(janela), Db::Query(connection, sql) {}
};

// The Brazilian states, as the windows' lists of a state offer them (UF codes).
const QStringList& EstadosBrasileiros();

// Closes every dataset the window owns (DatasetDaJanela children).
void FecharTabelas(QWidget* janela);

// Clears the window's inputs by kind:
// - line edits (masked ones too), plain and rich text edits: text cleared;
// - combo boxes: editable ones lose their text, the others their choice;
// - check boxes: unticked;
// - currency edits: "0,00";
// - list boxes (QListWidget): items removed.
// Date edits, spin boxes, radio groups, labels and grids are left as they are, as
// are the inner line edits of combo, spin and date boxes.
void Limpaedit(QWidget* janela);

// Enables or disables the window's line edits, currency edits, combo boxes, check
// boxes, text edits, date edits and radio groups. Grids, list boxes, spin boxes and
// buttons are not touched.
void EDedit(QWidget* janela, bool habilita);

// Asks "Confirma a Exclusão?" (No preselected) and deletes the rows of the table
// whose key column equals the key, the key passed as a parameter. Table and column
// come from the calling code and must be plain identifiers. True when the delete
// ran, or when the key is empty (nothing is deleted then); false on any other
// answer than Yes and on any database error, which is not shown.
bool Excluir(const QString& tabela, const QString& campo, const QString& codigo);

// The text without the characters . - / ) ( and ,; everything else stays in order.
QString EliminaCaracter(const QString& texto);
// The punctuated CPF (11 characters left) or CNPJ (14), or an empty text.
QString FormataCNPJ(const QString& texto);
// The punctuated CPF (11 characters left), or an empty text.
QString FormataCPF(const QString& texto);

// A file dialog's filter written as "caption|*.a;*.b" as a Qt file dialog takes it:
// the caption, then the patterns in both letter cases, since file names here tell
// them apart ("caption (*.a *.b *.A *.B)").
QString FiltroDoDialogo(const QString& filtro);

// The text without the blanks and control characters around it (those up to
// U+0020, as the original's Trim; a no-break space stays).
QString Trim(const QString& texto);

// A text that could not be read as the value a field holds; its message, in
// Portuguese, names the text once ("'12A' não é um número inteiro válido").
class EConvertError : public std::runtime_error {
public:
    enum class Tipo { Inteiro, Numero, Data };
    explicit EConvertError(const QString& texto, Tipo tipo = Tipo::Inteiro);
    const QString& text() const { return text_; }

private:
    QString text_;
};
// A text read as a whole number the way the windows read their code fields: an
// optional sign and decimal digits within the 32-bit range, nothing else.
int StrToInt(const QString& texto); // throws EConvertError

} // namespace Kordane
