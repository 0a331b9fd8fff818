#pragma once

#include "DbError.h"
#include "DbResult.h"
#include "DbValue.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

struct st_mysql;

namespace Db {

// Where a data module connects. "localhost" stays the logical host (network mode
// compares against it) but is reached over TCP on 127.0.0.1, never through the
// system server's socket.
struct ConnectionSettings {
    QString host = QStringLiteral("localhost");
    unsigned port = 3310;
    QString database = QStringLiteral("rovirozur");
    QString user = QStringLiteral("root");
    QString password;
    unsigned connectTimeoutSeconds = 5;
    unsigned readTimeoutSeconds = 120;

    // Why these settings must not be used (the file they came from can be read by
    // other users, for one); empty when they may. open() refuses them with this text.
    QString problem;

    bool isLocal() const { return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0; }

    // The defaults above, overridden by section [banco] of the installation's
    // settings file (Host, Porta, Banco, Usuario, Senha) where present. That file
    // holds passwords: when others than its owner may read it, the settings carry
    // the problem instead of being used.
    static ConnectionSettings fromInstallation();
    // The same from another settings file (a test or benchmark server's).
    static ConnectionSettings fromFile(const QString& settingsFile);
};

// Named parameters of one statement. Names match without regard to letter case.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, Value>> values);

    Params& set(const QString& name, Value value);
    const Value* find(const QString& upperName) const;
    void clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }

private:
    std::vector<std::pair<QString, Value>> values_; // names kept in upper case
};

// One client connection (MariaDB Connector/C). Every statement goes through
// select() or execute(): named parameters are bound as real parameters of a
// prepared statement, never written into the text. A statement naming a parameter
// that was not given fails before it reaches the server.
//
// A call on a closed connection opens it first, as the original datasets connected
// when they were opened. A connection found lost before a statement is sent (the
// server restarted, the connection was killed) is opened anew and the statement run
// there, outside a transaction only; inside one the statement fails and the
// transaction must be rolled back. A statement whose connection is lost after it was
// sent is not run again, since it may have taken effect (Error::connectionLost()),
// except a select() outside a transaction, which changes nothing.
class Connection {
public:
    explicit Connection(ConnectionSettings settings = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionSettings& settings() const { return settings_; }
    // Closes the connection; the next statement connects with the new settings.
    void setSettings(const ConnectionSettings& settings);

    void open();
    void close();
    bool isOpen() const { return mysql_ != nullptr; }

    ResultSet select(const QString& sql, const Params& params = {});
    ExecResult execute(const QString& sql, const Params& params = {});
    // Runs the statements of a script one after the other (no parameters).
    void executeScript(const QString& script);
    // Runs one statement as it is written, through the text protocol and without
    // parameters (what a support person types); every result it returns, rows
    // included, is read and dropped, so the connection stays usable. Gives the
    // counts of its last result.
    ExecResult executeText(const QString& sql);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

private:
    friend class Cursor;
    friend bool stopConnection(const ConnectionSettings& settings, unsigned long connectionId);
    struct Statement;
    struct Outcome {
        ResultSet rows;
        ExecResult exec;
    };

    Outcome run(const QString& sql, const Params& params, bool wantRows);
    Outcome runText(const QString& sql, bool wantRows);
    Statement& prepared(const QString& sql);
    [[noreturn]] void fail();
    void forgetStatements();
    void dropConnection();
    bool foundLost() const;
    void ensureUsable();

    ConnectionSettings settings_;
    st_mysql* mysql_ = nullptr;
    bool inTransaction_ = false;
    std::vector<std::unique_ptr<Statement>> statements_; // most recently used last
};

// Rolls the transaction back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                connection_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit() {
        connection_.commit();
        done_ = true;
    }

private:
    Connection& connection_;
    bool done_ = false;
};

// The rows of one SELECT read as they arrive from the server, on a connection of its
// own made with the given settings: a long list can show its first rows before the
// last one has arrived, while the statements of the program's own connection go on.
// The reader is expected to go on to the end without long pauses (the server gives up
// on a client that stops reading for its net_write_timeout). Parameters as for
// Connection::select.
class Cursor {
public:
    // When the statement is sent: at once, or by start().
    enum class Start { Now, Later };

    Cursor(const ConnectionSettings& settings, const QString& sql, const Params& params = {},
           Start start = Start::Now);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::shared_ptr<const Columns>& columns() const;
    // The next rows, `atMost` at most; fewer once the end is reached.
    std::vector<Row> fetch(int atMost);
    bool atEnd() const;

    // A cursor made with Start::Later is connected with its statement prepared: start()
    // sends it and returns once the server answers (a statement that must read every
    // row before its first, a sort or a sum, answers then). start() and the first
    // fetch() may run on another thread than the one that made the cursor, one thread
    // at a time; stopConnection() ends them from any thread.
    void start();
    // The server's number of the cursor's connection.
    unsigned long connectionId() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Ends the server's connection of that number (a cursor's, say, whose statement the
// user stopped), through a connection of its own with these settings: what the
// connection was running fails there with Error::connectionLost(). False when the
// server could not be told (it still ends the statement when the cursor goes).
bool stopConnection(const ConnectionSettings& settings, unsigned long connectionId);

// A name that comes from code (a table or column), checked and quoted for use as an
// identifier. Throws Db::Error for anything but letters, digits and '_'.
QString identifier(const QString& name);

} // namespace Db
