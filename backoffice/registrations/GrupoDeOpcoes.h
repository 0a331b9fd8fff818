#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace Kordane {

// A framed list of exclusive options (the original's radio group), read and set by
// the index of the chosen option (-1: none).
class GrupoDeOpcoes : public QGroupBox {
    Q_OBJECT
public:
    GrupoDeOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* botao(int index) const;
    int count() const;

signals:
    void itemIndexChanged(int index);

private:
    QButtonGroup* grupo_;
};

} // namespace Kordane
