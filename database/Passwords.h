#pragma once

#include "DbConnection.h"

#include <QString>
#include <optional>

// How a user's password is kept in usuario.SENHA_USU and how a typed password is
// checked: an Argon2id hash (libsodium's self-describing text) of the password
// with the blanks at both ends removed and its letters in lower case.
namespace Passwords {

// Must run once before any other call (both programs call it at start).
bool initialize();

// The text a password is hashed from: trimmed of blanks and control characters at
// both ends, letters folded to lower case.
QString normalized(const QString& typed);

// The value to store for a typed password (a fresh random salt every time).
QString makeHash(const QString& typed);

// The same hash of a password taken exactly as typed: no blanks removed, no
// letters folded (the supervisor password of the withdrawals is kept this way).
QString makeExactHash(const QString& password);
// Checks a password exactly as typed against a stored hash; false when the stored
// value is not in the hash form.
bool matchesExactHash(const QString& typed, const QString& hash);

// True when the stored value is in the hash form (an older database kept plain
// passwords of up to 6 characters).
bool isHash(const QString& stored);

// Checks a typed password against the stored value alone, without touching the row.
bool matches(const QString& typed, const QString& stored);

// Checks a typed password against one usuario row (it needs COD_USU and SENHA_USU).
// A plain password of an older database that matches is replaced by its hash in
// that row. When that write fails the password still passes, and the upgrade is
// tried again at the next check.
bool check(Db::Connection& connection, const QString& typed, const Db::Row& usuario);

// The first usuario row (in order of COD_USU) whose name is the typed one (trimmed,
// in any letter case) and whose password passes; none when no row passes.
std::optional<Db::Row> findUser(Db::Connection& connection, const QString& name, const QString& typed);

} // namespace Passwords
