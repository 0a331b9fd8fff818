/*
 * Keeps a date as masked text and converts it to and from QDate on demand, so the text is the only
 * state of the value. comCalendario wraps the edit and a button in one widget, and a day clicked
 * in the popup comes back through setData.
 */
#include "EditData.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>

namespace Kordane {

namespace {

const QString kFormato = QStringLiteral("dd/MM/yyyy");

} // namespace

EditData::EditData(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("99/99/9999; ")); }

bool EditData::vazia() const {
    // text() leaves the mask's blanks out but keeps its separators, so an untouched edit reads
    // "//" and the slashes must go before the test.
    QString digitos = text();
    return digitos.remove(u'/').trimmed().isEmpty();
}

QDate EditData::data() const { return vazia() ? QDate() : QDate::fromString(text(), kFormato); }

void EditData::setData(QDate dia) {
    if (dia.isValid())
        setText(dia.toString(kFormato));
    else
        clear();
}

QWidget* EditData::comCalendario(const QString& nomeBotao) {
    auto* caixa = new QWidget(parentWidget());
    auto* linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(2);
    // The container took the edit's old parent above; after this line parentWidget() is the
    // container itself.
    setParent(caixa);
    linha->addWidget(this, 1);
    calendario_ = new QToolButton(caixa);
    calendario_->setObjectName(nomeBotao);
    calendario_->setText(QStringLiteral("..."));
    calendario_->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(calendario_);
    connect(calendario_, &QToolButton::clicked, this, &EditData::AbreCalendario);
    return caixa;
}

void EditData::AbreCalendario() {
    if (!isEnabled() || isReadOnly())
        return;
    auto* popup = new QCalendarWidget(window());
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const QDate atual = data();
    popup->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    connect(popup, &QCalendarWidget::clicked, this, [this, popup](QDate dia) {
        setData(dia);
        popup->close();
    });
    popup->move(calendario_->mapToGlobal(QPoint(0, calendario_->height())));
    popup->show();
}

} // namespace Kordane
