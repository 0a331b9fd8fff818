/*
 * Creates, upgrades and drops the shop's database, and registers its first administrator. Creation
 * and upgrade run the same schema script, but only creation adds the seed rows. For the
 * administrator, the conversation checks each answer with the same rules that the insert applies
 * again before it writes. Failures reach the caller as Db::Error, with a message in Portuguese.
 */
#include "DatabaseSetup.h"

#include "Passwords.h"

namespace DatabaseSetup {

// The name is compared as a bound value in the server's catalogue, so the connection needs no
// database selected.
bool databaseExists(Db::Connection& server, const QString& name) {
    return !server
                .select(QStringLiteral("select SCHEMA_NAME from information_schema.SCHEMATA where SCHEMA_NAME = :NOME"),
                        {{QStringLiteral("NOME"), name}})
                .empty();
}

void createDatabase(Db::Connection& server, const QString& name) {
    const QString db = Db::identifier(name);
    // USE has to come before the two scripts, which run in whatever database the connection has
    // selected. An existing database is not refused. Nothing is undone if a later script fails.
    server.executeScript(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE "
                                        "utf8mb4_unicode_ci;\nUSE %1;")
                             .arg(db));
    server.executeScript(schemaScript());
    server.executeScript(seedScript());
}

// The connection must already be using the database to upgrade.
void upgradeDatabase(Db::Connection& database) { database.executeScript(schemaScript()); }

void dropDatabase(Db::Connection& server, const QString& name) {
    server.executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Db::identifier(name)));
}

// Looks for the same 'N' that createAdministrator() writes; one row is enough.
bool hasAdministrator(Db::Connection& connection) {
    return !connection
                .select(QStringLiteral("select COD_USU from usuario where OPERADOR_CAIXA = :OP limit 1"),
                        {{QStringLiteral("OP"), QStringLiteral("N")}})
                .empty();
}

// The name is judged first, so a bad name hides a bad password. Its length counts without outer
// spaces.
QString administratorProblem(const QString& name, const QString& password) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("Informe o nome do administrador.");
    if (n.size() > 10)
        return QStringLiteral("O nome do administrador deve ter no máximo 10 caracteres.");
    // Both the empty check and the limit of 6 apply to the normalized password, not to what was
    // typed.
    const QString p = Passwords::normalized(password);
    if (p.isEmpty())
        return QStringLiteral("Informe a senha do administrador.");
    if (p.size() > 6)
        return QStringLiteral("A senha deve ter no máximo 6 caracteres.");
    return QString();
}

qint64 createAdministrator(Db::Connection& connection, const QString& name, const QString& password) {
    // Checked again here for callers that do not come through the conversation; nothing is
    // inserted when it throws.
    const QString problem = administratorProblem(name, password);
    if (!problem.isEmpty())
        throw Db::Error(problem);
    const Db::ExecResult r = connection.execute(
        QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                       "values (:NOME, :SENHA, 1, 'N', 1)"),
        {{QStringLiteral("NOME"), name.trimmed()}, {QStringLiteral("SENHA"), Passwords::makeHash(password)}});
    return static_cast<qint64>(r.insertId);
}

qint64 askForAdministrator(Db::Connection& connection, const Conversation& c) {
    // Turns the end of input into an exception, so the loops below deal only with real answers.
    auto read = [&c](const QString& prompt, bool secret) {
        const std::optional<QString> answer = c.read(prompt, secret);
        if (!answer)
            throw Db::Error(QStringLiteral("Entrada encerrada antes de informar o administrador."));
        return *answer;
    };
    c.say(QStringLiteral("O banco de dados ainda não tem administrador. Informe o primeiro administrador."));
    c.say(QStringLiteral("Na senha, letras maiúsculas e minúsculas não se distinguem."));
    // Counted separately for the name and for the password: a name accepted at the fifth try still
    // leaves five tries for the password.
    constexpr int kTentativas = 5;
    QString name;
    for (int attempt = 0;; ++attempt) {
        if (attempt == kTentativas)
            throw Db::Error(QStringLiteral("Administrador não cadastrado."));
        name = read(QStringLiteral("Nome do administrador (até 10 caracteres): "), false);
        // Any password that can be used tells whether the name can.
        const QString problem = administratorProblem(name, QStringLiteral("1"));
        if (problem.isEmpty())
            break;
        c.complain(problem);
    }
    for (int attempt = 0; attempt < kTentativas; ++attempt) {
        const QString password = read(QStringLiteral("Senha (até 6 caracteres): "), true);
        // The name has already passed, so a problem found here concerns the password.
        QString problem = administratorProblem(name, password);
        if (problem.isEmpty()) {
            // The repetition is asked only for a usable password and compared in normalized form.
            // A mismatch uses up one attempt and starts again from the first password.
            const QString again = read(QStringLiteral("Repita a senha: "), true);
            if (Passwords::normalized(again) != Passwords::normalized(password))
                problem = QStringLiteral("As senhas não conferem. Informe a senha de novo.");
        }
        if (problem.isEmpty()) {
            const qint64 cod = createAdministrator(connection, name, password);
            c.say(QStringLiteral("Administrador %1 cadastrado.").arg(name.trimmed()));
            return cod;
        }
        c.complain(problem);
    }
    throw Db::Error(QStringLiteral("Administrador não cadastrado."));
}

} // namespace DatabaseSetup
