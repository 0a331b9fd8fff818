/*
 * Scans SQL text once from left to right, either to replace named parameters with positional
 * markers or to cut a script into statements. At each position both scans first ask one helper how
 * much quoted text or comment starts there and step over it whole, so a colon or semicolon inside
 * has no effect. A change to the quoting rules therefore alters both.
 */
#include "NamedParameters.h"

namespace Db {

namespace {

// Names may also be numbers (:1, :2), as some of the original's statements have them.
bool isNameStart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Length of the quoted text, comment or identifier that starts at i, or 0 when
// none starts there.
qsizetype skippable(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    // Reads s[i] unchecked, so i must be below the text's length; both callers ask from inside a
    // loop that ensures it.
    const QChar c = s[i];
    if (c == u'\'' || c == u'"' || c == u'`') {
        qsizetype j = i + 1;
        while (j < n) {
            // A backslash hides the next character, so the middle quote of 'a\'b' does not close
            // the text. Between backquotes it is an ordinary character.
            if (s[j] == u'\\' && c != u'`') {
                j += 2;
                continue;
            }
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) { // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // An unclosed quote takes the rest of the text. The length comes from n because a final
        // backslash can carry j past the end.
        return n - i;
    }
    // The two dashes must be followed by a space or the end of the text, so 5--3 stays arithmetic.
    const bool dashComment = c == u'-' && i + 1 < n && s[i + 1] == u'-' && (i + 2 >= n || s[i + 2].isSpace());
    if (c == u'#' || dashComment) {
        qsizetype j = i;
        while (j < n && s[j] != u'\n')
            ++j;
        // The line break is left out of the length, so it still separates the words around a
        // comment that splitStatements drops.
        return j - i;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return (end < 0 ? n : end + 2) - i;
    }
    return 0;
}

} // namespace

ParsedStatement parseNamedParameters(const QString& sql) {
    ParsedStatement out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (const qsizetype skip = skippable(sql, i)) {
            out.sql += QStringView(sql).mid(i, skip);
            i += skip;
            continue;
        }
        const QChar c = sql[i];
        if (c == u':') {
            // Both characters are copied together; otherwise the second colon of a::b would be met
            // next and b taken for a parameter.
            if (i + 1 < n && (sql[i + 1] == u':' || sql[i + 1] == u'=')) {
                out.sql += QStringView(sql).mid(i, 2);
                i += 2;
                continue;
            }
            if (i + 1 < n && isNameStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isNamePart(sql[j]))
                    ++j;
                out.parameterNames << sql.mid(i + 1, j - i - 1).toUpper();
                out.sql += u'?';
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList splitStatements(const QString& script) {
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString t = current.trimmed();
        if (!t.isEmpty())
            statements << t;
        current.clear();
    };
    while (i < n) {
        if (const qsizetype skip = skippable(script, i)) {
            const QChar c = script[i];
            // Comments are dropped; quoted text is kept.
            if (c == u'\'' || c == u'"' || c == u'`')
                current += QStringView(script).mid(i, skip);
            i += skip;
            continue;
        }
        if (script[i] == u';') {
            flush();
        } else {
            current += script[i];
        }
        ++i;
    }
    // The last statement may end without a semicolon.
    flush();
    return statements;
}

} // namespace Db
