/*
 * Turns typed passwords into libsodium hashes and checks typed text against stored values. Two
 * paths exist: makeHash and matches fold the text through normalized first, while makeExactHash
 * and matchesExactHash take it as it stands, so a hash made on one path has to be checked on the
 * same one. findUser hands the rows of a name to check, which calls matches and, once the password
 * has passed, replaces a plain stored value with a hash.
 */
#include "Passwords.h"

#include <sodium.h>

namespace Passwords {

namespace {

// Interactive limits: checks run on the window thread, sometimes once for each of
// several users of one name.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// Cuts code units up to 0x20 at both ends, so tabs and line ends go as well as spaces; a no-break
// space (0xA0) stays. Text made only of blanks gives an empty string.
QString trimmedBlanks(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

QString hashOf(const QByteArray& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()), kOpsLimit,
                          kMemLimit) != 0)
        throw Db::Error(QStringLiteral("Memória insuficiente para gerar a senha."));
    return QString::fromLatin1(out);
}

bool verifies(const QString& hash, const QByteArray& password) {
    const QByteArray text = hash.toLatin1();
    return crypto_pwhash_str_verify(text.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

} // namespace

bool initialize() { return sodium_init() >= 0; }

QString normalized(const QString& typed) { return trimmedBlanks(typed).toLower(); }

QString makeHash(const QString& typed) { return hashOf(normalized(typed).toUtf8()); }

QString makeExactHash(const QString& password) { return hashOf(password.toUtf8()); }

bool matchesExactHash(const QString& typed, const QString& hash) {
    return isHash(hash) && verifies(hash, typed.toUtf8());
}

bool isHash(const QString& stored) {
    if (!stored.startsWith(QLatin1String("$argon2id$")) && !stored.startsWith(QLatin1String("$argon2i$")))
        return false;
    const QByteArray text = stored.toLatin1();
    // Only -1 means text that libsodium cannot read as a hash. A result of 1 is a valid hash made
    // with other limits, and it still counts as one.
    return crypto_pwhash_str_needs_rehash(text.constData(), kOpsLimit, kMemLimit) != -1;
}

bool matches(const QString& typed, const QString& stored) {
    const QString password = normalized(typed);
    if (isHash(stored))
        return verifies(stored, password.toUtf8());
    // Both sides are folded alike, so a stored "Abc " passes for a typed "aBC".
    return password == trimmedBlanks(stored).toLower();
}

bool check(Db::Connection& connection, const QString& typed, const Db::Row& usuario) {
    const QString stored = usuario[u"SENHA_USU"].toString();
    if (!matches(typed, stored))
        return false;
    if (!isHash(stored)) {
        try {
            connection.execute(QStringLiteral("update usuario set SENHA_USU = :SENHA where COD_USU = :COD"),
                               {{QStringLiteral("SENHA"), makeHash(typed)},
                                {QStringLiteral("COD"), usuario[u"COD_USU"].toInt()}});
        } catch (const Db::Error&) {
            // The password was right; the row keeps its old form until the next check.
        }
    }
    return true;
}

std::optional<Db::Row> findUser(Db::Connection& connection, const QString& name, const QString& typed) {
    const Db::ResultSet users =
        connection.select(QStringLiteral("select * from usuario where NOME_USU = :NOME order by COD_USU"),
                          {{QStringLiteral("NOME"), trimmedBlanks(name)}});
    // Rows sharing the name are told apart by the password alone. The row returned is the one read
    // before check ran, so its SENHA_USU can still hold the plain value after an upgrade.
    for (const Db::Row& row : users.rows)
        if (check(connection, typed, row))
            return row;
    return std::nullopt;
}

} // namespace Passwords
