#pragma once

// Readable Qt values in GoogleTest's failure messages. Included in every test file
// by the build.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{";
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ",\n  \"" : "\n  \"") << list[i].toStdString() << '"';
    *os << "\n}";
}
