#pragma once

// What the sales screen's files (UVendas.cpp, PNL_Fechamento.cpp, EntradaItens.cpp) share:
// constants, the reading of typed values and the small builders of controls.
#include "Money.h"
#include "NumberFormat.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <optional>
#include <stdexcept>

namespace Pellion::TelaVendas {


inline const QString kCaixaLivre = QStringLiteral("CAIXA LIVRE");
inline const QString kNadaEncontrado = QStringLiteral("Nada foi encontrado...");
inline const QString kZero = QStringLiteral("0,00");
inline const QString kNavy = QStringLiteral("#0b2a5b");
inline const QColor kEntradaAberta(0xFC, 0xFC, 0xFC);
inline const QColor kEntradaFechada(0xE0, 0xE0, 0xE0);

// How long the barcode field must stay unchanged before the pick grid of a barcode
// shared by several products comes up: a scanner sends its keys much faster, so a
// shared barcode that begins a longer one does not interrupt the scan.
constexpr int kPausaLeitorMs = 80;

// A number typed or shown with the decimal comma.
inline Money valorDe(const QString& texto) {
    const std::optional<Money> valor = parseDecimalBr(texto);
    if (!valor)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor válido.").arg(texto).toStdString());
    return *valor;
}

// The sale number as the status text shows it: at least five digits ("%5.5d").
inline QString numeroVenda(qint64 numero) { return QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')); }

inline bool ehEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// A customer or payment-method code as typed: digits only (spaces around them
// aside); anything else finds nothing.
inline std::optional<qint64> codigoDigitado(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return t.toLongLong();
}

// A code field left empty or at its prompt "0".
inline bool semCodigo(const QLineEdit* campo) {
    const QString t = campo->text().trimmed();
    return t.isEmpty() || campo->text() == QLatin1String("0");
}

inline QLabel* legenda(const QString& texto, QWidget* parent, const QString& nome) {
    auto* label = new QLabel(texto, parent);
    label->setObjectName(nome);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold;").arg(kNavy));
    return label;
}

inline QLineEdit* campo(QWidget* parent, const QString& nome, const QString& texto, int tamanhoFonte) {
    auto* edit = new QLineEdit(texto, parent);
    edit->setObjectName(nome);
    edit->setFrame(false);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: #1b1b1b;"
                                       " font-size: %1px; font-weight: bold; }"
                                       "QLineEdit:disabled { color: #8a8a8a; }")
                            .arg(tamanhoFonte));
    return edit;
}

inline QPushButton* botao(const QString& texto, QWidget* parent, const QString& nome) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setDefault(false);
    // Like the original's speed buttons: clicking one leaves the focus where it is.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

inline void foca(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}

} // namespace Pellion::TelaVendas
