#pragma once

#include "Guarded.h"

#include <QShowEvent>

namespace Kordane {

// A window whose FormShow runs once, the first time it is shown, after the base's own
// handling of the show and inside the handlers' guard, as the original's OnShow did.
// Windows derive from it in place of their Qt base: ComFormShow<QDialog>.
template <class Base>
class ComFormShow : public Base {
public:
    using Base::Base;

protected:
    virtual void FormShow() = 0;

    void showEvent(QShowEvent* event) override {
        Base::showEvent(event);
        if (!mostrado_) {
            mostrado_ = true;
            guarded([this] { FormShow(); });
        }
    }

private:
    bool mostrado_ = false;
};

} // namespace Kordane
