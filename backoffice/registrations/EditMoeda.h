#pragma once

#include <QLineEdit>

namespace Kordane {

// The back office's money edits (the original's currency edits): right-aligned, and
// "0,00" when cleared.
class EditMoeda : public QLineEdit {
    Q_OBJECT
public:
    explicit EditMoeda(QWidget* parent = nullptr) : QLineEdit(QStringLiteral("0,00"), parent) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
};

} // namespace Kordane
