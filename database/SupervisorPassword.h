#pragma once

#include <QString>

// The supervisor password that a cash withdrawal asks for. It is kept as a password
// hash of the text exactly as typed (Passwords::makeExactHash: blanks and letter case
// count) under [Dados] KeyM of Supervisao.ini in the install folder. While that file
// holds none, the installation's default counts: [Supervisao] SenhaPadrao of the
// installation's settings file, also a hash, asked when the installation is made
// (orvia-db start). There is no built-in password: with neither, no withdrawal can be
// made and the password cannot be changed.
namespace SupervisorPassword {

// The hash in force: Supervisao.ini's, else the installation's default; empty when
// neither holds a value in the hash form.
QString current();
// The installation's default alone; empty when it holds no hash.
QString installationDefault();

// The typed text against a hash from current(); false for an empty hash.
bool matches(const QString& typed, const QString& hash);

// Writes the hash of the password into Supervisao.ini (made when missing) through a
// temporary file, the file readable and writable by its owner only. False, with the
// reason, when it cannot be written: what the file held stays.
bool store(const QString& password, QString* error = nullptr);
// The same for the installation's default, in the installation's settings file.
bool storeInstallationDefault(const QString& password, QString* error = nullptr);

} // namespace SupervisorPassword
