#pragma once

#include <QString>
#include <QStringList>

namespace Db {

// A statement whose named parameters (:COD) have been turned into '?' markers,
// with the parameter names in marker order (upper case; a name may repeat).
struct ParsedStatement {
    QString sql;
    QStringList parameterNames;
};

// Finds the :NAME parameters of a statement. Quoted text, quoted identifiers and
// comments are left alone, as are '::' and ':=', so a time literal such as '12:30'
// or an assignment @x := 1 is never taken for a parameter.
ParsedStatement parseNamedParameters(const QString& sql);

// Splits a script into its statements at the semicolons that end them (outside
// quotes and comments). Empty statements are dropped.
QStringList splitStatements(const QString& script);

} // namespace Db
