#include "VersaoExe.h"

#include <QStringList>

namespace Kordane {

#ifndef KORDANE_VERSAO
#define KORDANE_VERSAO ""
#endif

QString VersaoExe() {
    const QStringList partes = QStringLiteral(KORDANE_VERSAO).split(u'.');
    int numeros[4] = {0, 0, 0, 0};
    if (partes.size() > 4 || partes.value(0).isEmpty())
        return QString();
    for (int i = 0; i < partes.size(); ++i) {
        bool ok = false;
        // One part that is no whole number, as in "1.x", voids the whole version.
        numeros[i] = partes[i].toInt(&ok);
        if (!ok)
            return QString();
    }
    return QString::asprintf("%d.%d.%d.%d", numeros[0], numeros[1], numeros[2], numeros[3]);
}

} // namespace Kordane
