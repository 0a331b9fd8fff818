#include "EditMoeda.h"

#include "KeyBursts.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace Kordane {

namespace {

// What a number may hold, as typed.
bool ehDeNumero(QChar c) { return c.isDigit() || c == u',' || c == u'.' || c == u'-'; }

qint64 potenciaDeDez(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Money maiorDaColuna(int precisao, int escala) {
    // 10^(precisao - escala) - 10^-escala, in the four decimals of Money.
    const qint64 inteiros = potenciaDeDez(precisao - escala);
    return Money::fromRaw(inteiros * Money::Scale - potenciaDeDez(Money::Decimals - escala));
}

QString mostraMaior(Money maior, int casas) {
    const qint64 passo = potenciaDeDez(Money::Decimals - std::clamp(casas, 0, Money::Decimals));
    return formatDecimal(Money::fromRaw(maior.raw() - maior.raw() % passo), casas, true);
}

EditMoeda::EditMoeda(QWidget* parent, int casas, bool agrupado)
    : QLineEdit(QStringLiteral("0,00"), parent), casas_(casas), agrupado_(agrupado) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void EditMoeda::setQuantidade() {
    if (!leitor_)
        leitor_ = new ScanGuard(this, ScanGuard::Uso::Quantidade);
}

bool EditMoeda::lidoPeloLeitor() const { return leitor_ && leitor_->lido(); }

QString EditMoeda::problema() const {
    const QString nome = nomeCampo_.isEmpty() ? objectName() : nomeCampo_;
    if (lidoPeloLeitor())
        return QStringLiteral("Um código de barras foi lido no campo %1!\nDigite a quantidade.").arg(nome);
    const QString t = Trim(text());
    if (t.isEmpty())
        return QString();
    QString numero = t;
    if (ehAgrupado(numero))
        numero.remove(u'.');
    const std::optional<Money> v = parseDecimalBr(numero);
    if (!v) {
        // "1.5": the full stop typed as the decimal separator.
        static const QRegularExpression ponto(QStringLiteral("^-?\\d*\\.\\d+$"));
        if (ponto.match(t).hasMatch())
            return QStringLiteral("No campo %1 o separador decimal é a vírgula: digite %2.")
                .arg(nome, QString(t).replace(u'.', u','));
        return QStringLiteral("O campo %1 não tem um número válido: '%2'.").arg(nome, text());
    }
    if (maior_ && v->abs() > *maior_)
        return QStringLiteral("O campo %1 aceita no máximo %2!").arg(nome, mostraMaior(*maior_, casas_));
    return QString();
}

bool EditMoeda::confere(std::initializer_list<EditMoeda*> campos) {
    for (EditMoeda* campo : campos) {
        const QString mensagem = campo->problema();
        if (!mensagem.isEmpty()) {
            campo->recusa(mensagem);
            return false;
        }
    }
    return true;
}

void EditMoeda::recusa(const QString& mensagem) {
    // A scanned code is no value at all: the field goes back to what it held.
    if (lidoPeloLeitor()) {
        setText(textoAoEntrar_);
        leitor_->esquece();
        emit leituraDesfeita();
    }
    showWarning(mensagem);
    volta();
}

void EditMoeda::volta() {
    // Back from the message, not a new entry into the field: the window's rules for
    // entering it (a quantity made 1) leave what is there to be mended.
    setFocus(Qt::ActiveWindowFocusReason);
    selectAll();
}

void EditMoeda::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    const bool semModificador = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!isReadOnly() && semModificador && t.size() == 1 && t[0].isPrint() && !ehDeNumero(t[0])) {
        // Letters and other signs are no number.
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditMoeda::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        textoAoEntrar_ = text();
        if (leitor_)
            leitor_->esquece(); // a new entry: nothing scanned into it yet
    }
    // Its own check of the leaving comes before the filters the window put on it.
    if (!nomeCampo_.isEmpty())
        installEventFilter(this);
}

bool EditMoeda::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::FocusOut)
        saida(static_cast<const QFocusEvent*>(event));
    return QLineEdit::eventFilter(watched, event);
}

void EditMoeda::saida(const QFocusEvent* event) {
    // A message box or a popup taking the focus for a while is not leaving the field.
    if (nomeCampo_.isEmpty() || isReadOnly() || event->reason() == Qt::ActiveWindowFocusReason ||
        event->reason() == Qt::PopupFocusReason)
        return;
    const QString mensagem = problema();
    if (mensagem.isEmpty())
        return;
    const bool lido = lidoPeloLeitor();
    const QString digitado = text();
    if (lido) {
        setText(textoAoEntrar_); // no total is ever made of a barcode
        emit leituraDesfeita();
    }
    // Once the focus change is over: no message box inside it.
    QTimer::singleShot(0, this, [this, mensagem, lido, digitado] {
        // Only while the field still matters, and not when the user is back in it (a
        // save that refused it put the focus there already).
        QWidget* modal = QApplication::activeModalWidget();
        if (!isVisible() || !isEnabled() || isReadOnly() || !window()->isVisible() || window()->focusWidget() == this ||
            (modal && modal != window()))
            return;
        // What was typed, to be mended (the window may have reformatted it meanwhile).
        if (!lido)
            setText(digitado);
        else
            leitor_->esquece();
        showWarning(mensagem);
        volta();
    });
}

} // namespace Kordane
