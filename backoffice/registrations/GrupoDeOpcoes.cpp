/*
 * Lays radio buttons out in a row and gives each its list position as its id in the button group,
 * so index and id are the same number and the group itself holds the choice.
 */
#include "GrupoDeOpcoes.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace Kordane {

GrupoDeOpcoes::GrupoDeOpcoes(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], this);
        grupo_->addButton(b, i);
        linha->addWidget(b);
    }
    // Moving the choice from 0 to 1 toggles two buttons; the test reports just the 1, and clearing
    // the choice emits nothing.
    connect(grupo_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            emit itemIndexChanged(id);
    });
}

int GrupoDeOpcoes::itemIndex() const { return grupo_->checkedId(); }

void GrupoDeOpcoes::setItemIndex(int index) {
    if (QAbstractButton* b = grupo_->button(index)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* marcado = grupo_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this one call.
        grupo_->setExclusive(false);
        marcado->setChecked(false);
        grupo_->setExclusive(true);
    }
}

QRadioButton* GrupoDeOpcoes::botao(int index) const { return qobject_cast<QRadioButton*>(grupo_->button(index)); }

int GrupoDeOpcoes::count() const { return static_cast<int>(grupo_->buttons().size()); }

} // namespace Kordane
