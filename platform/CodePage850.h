#pragma once

#include <QByteArray>
#include <QString>

// Text in code page 850, the OEM code page of a Brazilian installation: what receipt
// printers and the CSV exports take. A character the code page lacks becomes '?'.
QByteArray toCodePage850(const QString& text);
