/*
 * Runs SQL on a MySQL server through the C client library and turns results into rows of typed
 * values. Statements normally go through run(), which prepares them, binds parameters and reads
 * the whole result; runText() sends plain text instead. The connection opens when first needed and
 * is replaced when found dead, except inside a transaction: there inTransaction_ outlives the
 * connection, and statements are refused until rollback() clears it. A Cursor has a connection of
 * its own and hands its rows over in portions as they are read from the server.
 */
#include "DbConnection.h"

#include "IniFile.h"
#include "NamedParameters.h"
#include "Paths.h"

#include <mysql.h>

#include <QRegularExpression>
#include <algorithm>
#include <mutex>

#include <poll.h>

namespace Db {

namespace {

// With this many statements kept, prepared() drops the one used longest ago before it adds
// another.
constexpr size_t kStatementCacheSize = 128;
// Bytes first given to a text, blob or decimal column; readRow() fetches a longer value in a
// second step.
constexpr unsigned long kInitialTextBuffer = 256;
constexpr unsigned kBinaryCharset = 63;

// call_once makes the initialisation happen a single time, even when two threads open their first
// connections together.
void ensureClientLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

// Asks Error itself, so that the list of codes that mean a lost connection is kept in one place.
bool connectionLost(unsigned code) { return Error(code, QString(), QString()).connectionLost(); }

// An error of the server or of the client library. The client library's own texts
// are in English: the ones a cashier meets get a Portuguese line first.
Error databaseError(unsigned code, const char* sqlState, const char* text) {
    // The client library's text stays in parentheses after the Portuguese line, and the code and
    // SQLSTATE pass unchanged, so callers can still test for a lost connection.
    QString message = QString::fromUtf8(text);
    switch (code) {
    case ErrorCode::ServerGone:
    case ErrorCode::ServerLost:
        message = QStringLiteral("A conexão com o servidor de banco de dados caiu (%1).").arg(message);
        break;
    case ErrorCode::CantConnect:
    case ErrorCode::CantConnectHost:
        message = QStringLiteral("Não foi possível conectar ao servidor de banco de dados (%1).").arg(message);
        break;
    default: break;
    }
    return Error(code, QString::fromUtf8(sqlState), message);
}

// Picks the value type for a column from its declared type. Both protocols use it, so a column has
// the same type whether its statement was prepared or sent as text.
Type fieldType(const MYSQL_FIELD& f) {
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR: return Type::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return Type::Decimal;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return Type::Double;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return Type::Date;
    case MYSQL_TYPE_TIME: return Type::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return Type::DateTime;
    case MYSQL_TYPE_NULL: return Type::Null;
    case MYSQL_TYPE_BIT: return Type::Blob;
    // TEXT and BLOB columns arrive under the same type codes; only the character set number tells
    // them apart, the binary one meaning raw bytes.
    default: return f.charsetnr == kBinaryCharset ? Type::Blob : Type::Text;
    }
}

// A DECIMAL as Money; one with more decimals or digits than Money holds as double.
void appendDecimal(RowBuilder& row, const char* data, unsigned long length) {
    if (auto m = Money::fromDecimalString(std::string_view(data, length)))
        row.money(*m);
    else
        row.real(QString::fromUtf8(data, static_cast<qsizetype>(length)).toDouble());
}

// MySQL's zero date, 0000-00-00, comes out as an invalid QDate.
QDate dateOf(const MYSQL_TIME& t) { return QDate(static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day)); }
QTime timeOf(const MYSQL_TIME& t) {
    // A TIME column can hold negative values and more than a day, such as 25:00:00, which QTime
    // cannot represent; these become an invalid QTime.
    if (t.neg || t.hour > 23)
        return QTime();
    // second_part is in microseconds and QTime takes milliseconds: 123456 becomes 123.
    return QTime(static_cast<int>(t.hour), static_cast<int>(t.minute), static_cast<int>(t.second),
                 static_cast<int>(t.second_part / 1000));
}

// A value of the text protocol, converted by its column's type.
void appendText(RowBuilder& row, Type type, const char* data, unsigned long length) {
    // The text protocol marks an SQL NULL with a null pointer; an empty string has a pointer and
    // length 0.
    if (!data) {
        row.null();
        return;
    }
    const auto size = static_cast<qsizetype>(length);
    switch (type) {
    case Type::Integer: row.integer(QByteArray::fromRawData(data, size).toLongLong()); break;
    case Type::Decimal: appendDecimal(row, data, length); break;
    case Type::Double: row.real(QByteArray::fromRawData(data, size).toDouble()); break;
    case Type::Date: row.date(QDate::fromString(QString::fromUtf8(data, size), QStringLiteral("yyyy-MM-dd"))); break;
    // Eight characters are HH:mm:ss, so "12:34:56.789" is read as 12:34:56; the 19 kept for a
    // DATETIME below likewise end at the seconds.
    case Type::Time: row.time(QTime::fromString(QString::fromUtf8(data, size).left(8), QStringLiteral("HH:mm:ss"))); break;
    case Type::DateTime:
        row.dateTime(QDateTime::fromString(QString::fromUtf8(data, size).left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
    case Type::Blob: row.blob(data, size); break;
    case Type::Null: row.null(); break;
    default: row.text(data, size); break;
    }
}

// Buffers of one result column of a prepared statement.
struct ColumnBuffer {
    // The type decides which member the client library writes to. It keeps the members' addresses
    // once the column is bound, so the struct must stay where it is until the last row is read.
    Type type = Type::Text;
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    // Filled for types of variable length and empty for the others, which is how readRow() knows
    // whether the length needs checking.
    std::vector<char> bytes;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool error = 0;
};

// Buffers of one bound parameter.
struct ParamBuffer {
    // The bind structure holds addresses of these members, and the values are read through them at
    // execution: the buffer must live, unmoved, until then.
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    QByteArray bytes;
    unsigned long length = 0;
    my_bool isNull = 0;
};

// Points b at the member of p that suits the value's type. Numbers, dates and times are copied
// into fixed fields; decimals, texts and blobs go into p.bytes, with the length given separately.
void bindParam(MYSQL_BIND& b, ParamBuffer& p, const Value& v) {
    b = MYSQL_BIND{};
    switch (v.type()) {
    case Type::Null:
        b.buffer_type = MYSQL_TYPE_NULL;
        p.isNull = 1;
        b.is_null = &p.isNull;
        break;
    case Type::Integer:
        p.integer = v.toInt();
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &p.integer;
        break;
    case Type::Double:
        p.real = v.toDouble();
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &p.real;
        break;
    case Type::Decimal:
        // A decimal is sent as its digits, not as a double, so that no cent is lost to binary
        // rounding.
        p.bytes = QByteArray::fromStdString(v.toMoney().toDecimalString());
        p.length = static_cast<unsigned long>(p.bytes.size());
        b.buffer_type = MYSQL_TYPE_NEWDECIMAL;
        b.buffer = p.bytes.data();
        b.buffer_length = p.length;
        b.length = &p.length;
        break;
    case Type::Date:
    case Type::Time:
    case Type::DateTime: {
        // A value with only a date or only a time leaves the other half invalid, and its fields in
        // p.time stay zero.
        const QDate d = v.type() == Type::Time ? QDate() : v.toDate();
        const QTime t = v.type() == Type::Date ? QTime() : v.toTime();
        p.time = MYSQL_TIME{};
        if (d.isValid()) {
            p.time.year = static_cast<unsigned>(d.year());
            p.time.month = static_cast<unsigned>(d.month());
            p.time.day = static_cast<unsigned>(d.day());
        }
        if (t.isValid()) {
            p.time.hour = static_cast<unsigned>(t.hour());
            p.time.minute = static_cast<unsigned>(t.minute());
            p.time.second = static_cast<unsigned>(t.second());
        }
        // second_part is left at 0, so times go out in whole seconds: 14:05:09.700 is sent as
        // 14:05:09.
        p.time.time_type = v.type() == Type::Date   ? MYSQL_TIMESTAMP_DATE
                           : v.type() == Type::Time ? MYSQL_TIMESTAMP_TIME
                                                    : MYSQL_TIMESTAMP_DATETIME;
        b.buffer_type = v.type() == Type::Date   ? MYSQL_TYPE_DATE
                        : v.type() == Type::Time ? MYSQL_TYPE_TIME
                                                 : MYSQL_TYPE_DATETIME;
        b.buffer = &p.time;
        break;
    }
    case Type::Text:
    case Type::Blob:
        p.bytes = v.type() == Type::Text ? v.toString().toUtf8() : v.toBlob();
        p.length = static_cast<unsigned long>(p.bytes.size());
        b.buffer_type = v.type() == Type::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
        b.buffer = p.bytes.data();
        b.buffer_length = p.length;
        b.length = &p.length;
        break;
    }
}

// Prepares the place where the client library will write one column of every fetched row. c must
// already be at its final address, since b keeps pointers into it.
void bindColumn(MYSQL_BIND& b, ColumnBuffer& c, const MYSQL_FIELD& f) {
    b = MYSQL_BIND{};
    c.type = fieldType(f);
    b.is_null = &c.isNull;
    b.error = &c.error;
    b.length = &c.length;
    switch (c.type) {
    case Type::Integer:
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &c.integer;
        // Tells the client library how to read the column's integers: the same bits give different
        // numbers for signed and unsigned columns.
        b.is_unsigned = (f.flags & UNSIGNED_FLAG) ? 1 : 0;
        break;
    case Type::Double:
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &c.real;
        break;
    case Type::Date:
    case Type::Time:
    case Type::DateTime:
        b.buffer_type = c.type == Type::Date ? MYSQL_TYPE_DATE : c.type == Type::Time ? MYSQL_TYPE_TIME : MYSQL_TYPE_DATETIME;
        b.buffer = &c.time;
        b.buffer_length = sizeof(MYSQL_TIME);
        break;
    default:
        // Decimals come here too: they are fetched as text and converted by appendDecimal().
        c.bytes.resize(kInitialTextBuffer);
        b.buffer_type = c.type == Type::Blob ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
        b.buffer = c.bytes.data();
        b.buffer_length = static_cast<unsigned long>(c.bytes.size());
        break;
    }
}

// A column of the fetched row, written into the row being made.
void appendColumn(RowBuilder& row, const ColumnBuffer& c, const char* bytes, unsigned long length) {
    // For a NULL the value buffers may still hold what an earlier row left there, so the flag is
    // tested before anything else.
    if (c.isNull) {
        row.null();
        return;
    }
    switch (c.type) {
    case Type::Integer: row.integer(static_cast<qint64>(c.integer)); break;
    case Type::Double: row.real(c.real); break;
    case Type::Date: row.date(dateOf(c.time)); break;
    case Type::Time: row.time(timeOf(c.time)); break;
    case Type::DateTime: row.dateTime(QDateTime(dateOf(c.time), timeOf(c.time))); break;
    case Type::Decimal: appendDecimal(row, bytes, length); break;
    case Type::Blob: row.blob(bytes, static_cast<qsizetype>(length)); break;
    case Type::Null: row.null(); break;
    default: row.text(bytes, static_cast<qsizetype>(length)); break;
    }
}

// The row just fetched, written into `row` and finished; false when a long value
// could not be read. `whole` is scratch space kept between rows.
bool readRow(MYSQL_STMT* stmt, std::vector<ColumnBuffer>& columns, const std::vector<MYSQL_BIND>& resultBinds,
             const std::shared_ptr<const Columns>& names, RowBuilder& row, std::vector<char>& whole, Row& out) {
    // Takes the columns in order. A value that fits its buffer is used from there; a longer one is
    // fetched again from its start into `whole`. With the first size of 256, a text of 256 bytes
    // fits and one of 1000 takes the second way.
    row.start(static_cast<int>(columns.size()));
    for (unsigned i = 0; i < columns.size(); ++i) {
        ColumnBuffer& c = columns[i];
        if (!c.isNull && !c.bytes.empty() && c.length > c.bytes.size()) {
            // Longer than the first buffer: fetch the whole value.
            whole.resize(c.length);
            // A bind of its own for this one value: growing c.bytes instead would move the memory
            // whose address the statement still uses for the next rows.
            MYSQL_BIND b{};
            b.buffer_type = resultBinds[i].buffer_type;
            b.buffer = whole.data();
            b.buffer_length = c.length;
            unsigned long length = 0;
            b.length = &length;
            if (mysql_stmt_fetch_column(stmt, &b, i, 0) != 0)
                return false;
            appendColumn(row, c, whole.data(), length);
        } else {
            appendColumn(row, c, c.bytes.data(), c.length);
        }
    }
    out = row.finish(names);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

ConnectionSettings ConnectionSettings::fromInstallation() { return fromFile(Paths::installationSettingsFile()); }

// Reads the connection's settings; a key that is absent falls back on the value s already has.
ConnectionSettings ConnectionSettings::fromFile(const QString& settingsFile) {
    ConnectionSettings s;
    const IniFile ini(settingsFile);
    if (!ini.ownerOnly()) {
        // The refusal is not thrown here: it travels in `problem`, and open() throws it when a
        // connection is first wanted. Host and password are not read from the file.
        s.problem = QStringLiteral("O arquivo %1 guarda as senhas da instalação e pode ser lido por outros usuários "
                                   "desta máquina: ele não foi usado. Deixe-o só para o dono (chmod 600 \"%1\").")
                        .arg(settingsFile);
        return s;
    }
    const QString section = QStringLiteral("banco");
    s.host = ini.readString(section, QStringLiteral("Host"), s.host);
    s.port = static_cast<unsigned>(ini.readInteger(section, QStringLiteral("Porta"), static_cast<int>(s.port)));
    s.database = ini.readString(section, QStringLiteral("Banco"), s.database);
    s.user = ini.readString(section, QStringLiteral("Usuario"), s.user);
    s.password = ini.readString(section, QStringLiteral("Senha"), s.password);
    return s;
}

Params::Params(std::initializer_list<std::pair<QString, Value>> values) {
    for (const auto& [name, value] : values)
        set(name, value);
}

// Names are stored in upper case without the leading colon, so ":id" and "Id" are the same
// parameter, ID. Setting a name again replaces its value.
Params& Params::set(const QString& name, Value value) {
    QString key = name.toUpper();
    if (key.startsWith(u':'))
        key.remove(0, 1);
    for (auto& [n, v] : values_) {
        if (n == key) {
            v = std::move(value);
            return *this;
        }
    }
    values_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Expects the name in the form set() stores it. The result points into the list itself and is null
// for an unknown name.
const Value* Params::find(const QString& upperName) const {
    for (const auto& [n, v] : values_)
        if (n == upperName)
            return &v;
    return nullptr;
}

// ---------------------------------------------------------------------------

struct Connection::Statement {
    // Compared before the text, so that a search of the cache rarely has to compare whole
    // statements.
    size_t hash = 0;
    QString sql;
    QStringList names;
    MYSQL_STMT* stmt = nullptr;
    // The entry owns its handle: taking it out of the cache closes the prepared statement.
    ~Statement() {
        if (stmt)
            mysql_stmt_close(stmt);
    }
};

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings)) {}

Connection::~Connection() { close(); }

// Closing first makes the next statement connect with the new settings; an open transaction is
// given up with the old connection.
void Connection::setSettings(const ConnectionSettings& settings) {
    close();
    settings_ = settings;
}

// Does nothing when a connection exists. Otherwise it builds one and stores it in mysql_ only
// after the server has accepted it, so a failed attempt leaves the object closed and ready to try
// again.
void Connection::open() {
    if (mysql_)
        return;
    // No connection but a transaction still marked: it was lost on the way. Connecting now would
    // run the remaining statements without the ones before them.
    if (inTransaction_)
        throw Error(ErrorCode::ServerLost, QStringLiteral("HY000"),
                    QStringLiteral("A conexão com o banco de dados caiu durante a transação."));
    if (!settings_.problem.isEmpty())
        throw Error(settings_.problem);
    if (settings_.host.trimmed().isEmpty())
        throw Error(QStringLiteral("Endereço do servidor de banco de dados não informado."));
    ensureClientLibrary();
    MYSQL* m = mysql_init(nullptr);
    if (!m)
        throw Error(QStringLiteral("Memória insuficiente para a conexão com o banco de dados."));
    unsigned protocol = MYSQL_PROTOCOL_TCP;
    // Options count only when set between mysql_init() and mysql_real_connect().
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    // Makes every text exchanged UTF-8 with up to four bytes a character, which is what toUtf8()
    // and fromUtf8() produce and read here.
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned connectTimeout = settings_.connectTimeoutSeconds;
    unsigned ioTimeout = settings_.readTimeoutSeconds;
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
    mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
    // A reconnection made by the library itself would silently lose the transaction and the
    // prepared statements; ensureUsable() and open() decide about it instead.
    my_bool reconnect = 0;
    mysql_optionsv(m, MYSQL_OPT_RECONNECT, &reconnect);

    // On Unix the client library takes the name "localhost" to mean the local socket; the numeric
    // address goes with the TCP protocol chosen above.
    const QByteArray host = settings_.isLocal() ? QByteArray("127.0.0.1") : settings_.host.trimmed().toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const QByteArray database = settings_.database.toUtf8();
    // CLIENT_FOUND_ROWS makes affectedRows count the rows an UPDATE matched, not those it changed:
    // setting a price to the value it already has reports 1, not 0.
    if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), settings_.port, nullptr,
                            CLIENT_FOUND_ROWS)) {
        // The error's text belongs to the handle, so it is copied before mysql_close() frees it.
        Error e = databaseError(mysql_errno(m), mysql_sqlstate(m), mysql_error(m));
        mysql_close(m);
        throw e;
    }
    mysql_ = m;
}

void Connection::forgetStatements() { statements_.clear(); }

// Unlike close(), leaves inTransaction_ as it is, so that open() can tell a lost transaction from
// a finished one. The statements go first, while their connection still exists.
void Connection::dropConnection() {
    forgetStatements();
    if (mysql_) {
        mysql_close(mysql_);
        mysql_ = nullptr;
    }
}

bool Connection::foundLost() const {
    // Between statements the server sends nothing: anything waiting on an idle
    // connection is its end (the server went away or restarted, or the connection
    // was killed and told so).
    const my_socket fd = mysql_get_socket(mysql_);
    if (fd < 0)
        return true;
    // With a timeout of 0 poll() only looks and does not wait. Any answer but 0, its own failure
    // included, counts as lost.
    pollfd p{static_cast<int>(fd), POLLIN | POLLRDHUP, 0};
    return ::poll(&p, 1, 0) != 0;
}

void Connection::ensureUsable() {
    if (mysql_ && foundLost()) {
        // Nothing of the next statement was sent: outside a transaction it runs on a
        // new connection. Inside one the transaction is gone with the connection, so
        // inTransaction_ stays and open() refuses until it is rolled back.
        dropConnection();
    }
    open();
}

// Ends the connection on purpose: a transaction under way is forgotten too, and a later open() may
// connect again.
void Connection::close() {
    forgetStatements();
    if (mysql_) {
        mysql_close(mysql_);
        mysql_ = nullptr;
    }
    inTransaction_ = false;
}

// Throws the error held by the connection's handle, read before dropConnection() frees it. It
// needs mysql_ set; errors of a prepared statement are read from the statement's handle instead.
void Connection::fail() {
    Error e = databaseError(mysql_errno(mysql_), mysql_sqlstate(mysql_), mysql_error(mysql_));
    // Keep inTransaction_: the statements that follow must not run on a fresh
    // connection as if the transaction were still there.
    if (connectionLost(e.code()))
        dropConnection();
    throw e;
}

// Returns the cached statement for this exact text or prepares a new one. The list runs from the
// longest unused to the latest used: finding A in A, B, C turns it into B, C, A, and B is the next
// to be dropped. The search starts at the end, where repeated statements are found at once.
Connection::Statement& Connection::prepared(const QString& sql) {
    const size_t hash = qHash(sql);
    for (auto it = statements_.end(); it != statements_.begin();) {
        --it;
        if ((*it)->hash == hash && (*it)->sql == sql) {
            if (it + 1 != statements_.end())
                std::rotate(it, it + 1, statements_.end());
            return *statements_.back();
        }
    }
    // The named parameters become the positional ones the server knows; the names are kept in
    // order, to find each value when the statement runs.
    const ParsedStatement parsed = parseNamedParameters(sql);
    auto s = std::make_unique<Statement>();
    s->hash = hash;
    s->sql = sql;
    s->names = parsed.parameterNames;
    s->stmt = mysql_stmt_init(mysql_);
    if (!s->stmt)
        fail();
    const QByteArray text = parsed.sql.toUtf8();
    if (mysql_stmt_prepare(s->stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        // The statement handle holds the error; the connection's may say nothing.
        Error e = databaseError(mysql_stmt_errno(s->stmt), mysql_stmt_sqlstate(s->stmt), mysql_stmt_error(s->stmt));
        // Closes the failed statement before its connection may be dropped; the error was copied
        // above.
        s.reset();
        if (connectionLost(e.code()))
            dropConnection();
        throw e;
    }
    if (statements_.size() >= kStatementCacheSize)
        statements_.erase(statements_.begin());
    statements_.push_back(std::move(s));
    return *statements_.back();
}

// The common path of select() and execute(): find or prepare the statement, bind the parameters,
// execute it and, if there is a result, copy it whole into memory. The connection is then free for
// the next statement.
Connection::Outcome Connection::run(const QString& sql, const Params& params, bool wantRows) {
    ensureUsable();

    Statement* s = nullptr;
    try {
        s = &prepared(sql);
    } catch (const Error& e) {
        // The server cannot prepare some kinds of statement. Those go as text, but only without
        // parameters, because the text protocol has no place for their values.
        if (e.code() == ErrorCode::UnsupportedPrepare && parseNamedParameters(sql).parameterNames.isEmpty())
            return runText(sql, wantRows);
        // Preparing runs nothing: a connection lost meanwhile is made anew and the
        // statement prepared there, outside a transaction.
        if (!e.connectionLost() || inTransaction_)
            throw;
        open();
        s = &prepared(sql);
    }
    // Every parameter must have a value before anything is executed.
    for (const QString& name : s->names)
        if (!params.find(name))
            throw Error(QStringLiteral("O parâmetro %1 não recebeu valor.").arg(name));
    MYSQL_STMT* stmt = s->stmt;
    auto stmtFail = [&]() {
        // The error is copied first: dropConnection() destroys the cached statement, and `stmt` is
        // gone with it.
        Error e = databaseError(mysql_stmt_errno(stmt), mysql_stmt_sqlstate(stmt), mysql_stmt_error(stmt));
        mysql_stmt_free_result(stmt);
        // Sent, and no answer: whether it took effect is unknown, so it is not run again.
        if (connectionLost(e.code()))
            dropConnection();
        throw e;
    };

    const auto n = static_cast<size_t>(s->names.size());
    // Both vectors get their full size at once, because the binds point into the buffers and a
    // growing vector would move them.
    std::vector<MYSQL_BIND> binds(n);
    std::vector<ParamBuffer> buffers(n);
    for (size_t i = 0; i < n; ++i)
        bindParam(binds[i], buffers[i], *params.find(s->names[static_cast<qsizetype>(i)]));
    if (n > 0 && mysql_stmt_bind_param(stmt, binds.data()) != 0)
        stmtFail();
    if (mysql_stmt_execute(stmt) != 0)
        stmtFail();

    Outcome out;
    // Null for a statement that returns no rows, such as an INSERT.
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    if (meta) {
        const unsigned count = mysql_num_fields(meta);
        MYSQL_FIELD* fields = mysql_fetch_fields(meta);
        QStringList names;
        std::vector<MYSQL_BIND> resultBinds(count);
        std::vector<ColumnBuffer> columns(count);
        for (unsigned i = 0; i < count; ++i) {
            names << QString::fromUtf8(fields[i].name, fields[i].name_length);
            bindColumn(resultBinds[i], columns[i], fields[i]);
        }
        // The field descriptions belong to `meta`, so names and types are taken from them before
        // it is freed.
        mysql_free_result(meta);
        // Storing brings all rows to the client, which gives the row count used below to reserve
        // space.
        if (mysql_stmt_bind_result(stmt, resultBinds.data()) != 0 || mysql_stmt_store_result(stmt) != 0)
            stmtFail();
        out.rows.columns = std::make_shared<Columns>(names);
        out.rows.rows.reserve(static_cast<size_t>(mysql_stmt_num_rows(stmt)));
        RowBuilder row;
        std::vector<char> whole;
        for (;;) {
            const int rc = mysql_stmt_fetch(stmt);
            if (rc == MYSQL_NO_DATA)
                break;
            // A value too long for its buffer gives MYSQL_DATA_TRUNCATED, neither of the two codes
            // tested here, and goes on to readRow(), which fetches it whole.
            if (rc == 1)
                stmtFail();
            Row fetched;
            if (!readRow(stmt, columns, resultBinds, out.rows.columns, row, whole, fetched))
                stmtFail();
            out.rows.rows.push_back(std::move(fetched));
        }
        out.rows.warnings = mysql_stmt_warning_count(stmt);
        // Releases the stored rows; the statement itself stays in the cache and can be executed
        // again.
        mysql_stmt_free_result(stmt);
    } else if (wantRows) {
        out.rows.columns = std::make_shared<Columns>(QStringList());
    }
    out.exec.affectedRows = mysql_stmt_affected_rows(stmt);
    // The client library reports "no count" as -1 in an unsigned type, which would read as an
    // enormous number of rows.
    if (out.exec.affectedRows == static_cast<my_ulonglong>(-1))
        out.exec.affectedRows = 0;
    out.exec.insertId = mysql_stmt_insert_id(stmt);
    return out;
}

// Sends one statement without preparing it. The values come back as characters, and appendText()
// converts them by column type.
Connection::Outcome Connection::runText(const QString& sql, bool wantRows) {
    ensureUsable();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail();
    Outcome out;
    // A null result has two meanings: with a field count of 0 the statement simply returns no
    // rows, otherwise there was a result and reading it failed.
    MYSQL_RES* res = mysql_store_result(mysql_);
    if (res) {
        const unsigned count = mysql_num_fields(res);
        MYSQL_FIELD* fields = mysql_fetch_fields(res);
        QStringList names;
        std::vector<Type> types(count);
        for (unsigned i = 0; i < count; ++i) {
            names << QString::fromUtf8(fields[i].name, fields[i].name_length);
            types[i] = fieldType(fields[i]);
        }
        out.rows.columns = std::make_shared<Columns>(names);
        RowBuilder values;
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths are needed because a blob may contain zero bytes, which would cut it
            // short if it were read as a C string.
            unsigned long* lengths = mysql_fetch_lengths(res);
            values.start(static_cast<int>(count));
            for (unsigned i = 0; i < count; ++i)
                appendText(values, types[i], row[i], lengths[i]);
            out.rows.rows.push_back(values.finish(out.rows.columns));
        }
        out.rows.warnings = mysql_warning_count(mysql_);
        mysql_free_result(res);
    } else if (mysql_field_count(mysql_) != 0) {
        fail();
    } else if (wantRows) {
        out.rows.columns = std::make_shared<Columns>(QStringList());
    }
    out.exec.affectedRows = mysql_affected_rows(mysql_);
    if (out.exec.affectedRows == static_cast<my_ulonglong>(-1))
        out.exec.affectedRows = 0;
    out.exec.insertId = mysql_insert_id(mysql_);
    return out;
}

ResultSet Connection::select(const QString& sql, const Params& params) {
    // Inside a transaction a repeat on a new connection would not see the transaction's own
    // changes, so the error goes to the caller.
    if (inTransaction_)
        return run(sql, params, true).rows;
    try {
        return run(sql, params, true).rows;
    } catch (const Error& e) {
        if (!e.connectionLost())
            throw;
    }
    // A read changes nothing: one whose connection was lost on the way runs again on
    // a new connection.
    return run(sql, params, true).rows;
}

// Does not repeat after a lost connection as select() does: the change may already have been made,
// and a second run could make it twice.
ExecResult Connection::execute(const QString& sql, const Params& params) {
    return run(sql, params, false).exec;
}

ExecResult Connection::executeText(const QString& sql) {
    open();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail();
    ExecResult last;
    // Reads every result the text gives, since the connection takes no new command while one is
    // pending. The counts returned are those of the last.
    for (;;) {
        if (MYSQL_RES* res = mysql_store_result(mysql_))
            mysql_free_result(res);
        else if (mysql_field_count(mysql_) != 0)
            fail();
        const my_ulonglong affected = mysql_affected_rows(mysql_);
        last.affectedRows = affected == static_cast<my_ulonglong>(-1) ? 0 : affected;
        last.insertId = mysql_insert_id(mysql_);
        // Below 0 there are no more results, 0 means another is ready, and above 0 the next one
        // failed.
        const int more = mysql_next_result(mysql_);
        if (more < 0)
            return last;
        if (more > 0)
            fail();
    }
}

// Runs the statements one after the other. The first that fails throws: those after it are not
// run, and those before it have already been executed.
void Connection::executeScript(const QString& script) {
    for (const QString& statement : splitStatements(script))
        runText(statement, false);
}

void Connection::begin() {
    if (inTransaction_)
        throw Error(QStringLiteral("Já existe uma transação em andamento."));
    // The mark is set only after the server has accepted the start, so a failure here leaves no
    // transaction to roll back.
    runText(QStringLiteral("START TRANSACTION"), false);
    inTransaction_ = true;
}

void Connection::commit() {
    if (!mysql_)
        throw Error(ErrorCode::ServerLost, QStringLiteral("HY000"),
                    QStringLiteral("A conexão com o banco de dados caiu durante a transação."));
    // Cleared before the attempt: if the connection is lost during the commit, fail() drops it and
    // the next statement may connect again. Whether the commit took effect is then unknown.
    inTransaction_ = false;
    if (mysql_commit(mysql_) != 0)
        fail();
}

// Also the way out after a lost connection: there is nothing left to undo on the server, and
// clearing the mark lets open() connect again. Without a transaction it does nothing.
void Connection::rollback() {
    const bool wasIn = inTransaction_;
    inTransaction_ = false;
    if (mysql_ && wasIn && mysql_rollback(mysql_) != 0)
        fail();
}

// ---------------------------------------------------------------------------

struct Cursor::State {
    // Not shared with other statements, because rows not yet read occupy the connection until the
    // end.
    Connection connection;
    MYSQL_STMT* stmt = nullptr;
    std::vector<MYSQL_BIND> binds;
    std::vector<ColumnBuffer> buffers;
    std::shared_ptr<const Columns> columns;
    RowBuilder row;
    std::vector<char> whole;
    std::vector<MYSQL_BIND> paramBinds;
    std::vector<ParamBuffer> paramBuffers;
    bool started = false;
    // No more rows will be read, because they ran out or because of an error; fetch() then stops
    // and closes the connection.
    bool atEnd = false;

    explicit State(const ConnectionSettings& settings) : connection(settings) {}
    ~State() {
        // Left before its end: the connection goes first, so the rows not read are
        // dropped with it rather than read to the end.
        if (!atEnd)
            connection.close();
        // mysql_close() detaches the statements still open, so after it this only frees the
        // handle.
        if (stmt)
            mysql_stmt_close(stmt);
    }
    [[noreturn]] void fail() {
        Error e(mysql_stmt_errno(stmt), QString::fromUtf8(mysql_stmt_sqlstate(stmt)),
                QString::fromUtf8(mysql_stmt_error(stmt)));
        atEnd = true;
        throw e;
    }
};

// Connects, prepares and binds, and executes at once only with Start::Now; otherwise the first
// fetch() or a call to start() does it. If a step throws, state_ already exists and its destructor
// releases what was opened.
Cursor::Cursor(const ConnectionSettings& settings, const QString& sql, const Params& params, Start start)
    : state_(std::make_unique<State>(settings)) {
    State& s = *state_;
    s.connection.open();
    const ParsedStatement parsed = parseNamedParameters(sql);
    for (const QString& name : parsed.parameterNames)
        if (!params.find(name))
            throw Error(QStringLiteral("O parâmetro %1 não recebeu valor.").arg(name));
    s.stmt = mysql_stmt_init(s.connection.mysql_);
    if (!s.stmt)
        s.connection.fail();
    const QByteArray text = parsed.sql.toUtf8();
    if (mysql_stmt_prepare(s.stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        s.fail();

    const auto n = static_cast<size_t>(parsed.parameterNames.size());
    // Moving a vector hands over its storage without moving the elements, so the addresses given
    // to the statement remain right after the vectors pass to the state below.
    std::vector<MYSQL_BIND> paramBinds(n);
    std::vector<ParamBuffer> paramBuffers(n);
    for (size_t i = 0; i < n; ++i)
        bindParam(paramBinds[i], paramBuffers[i], *params.find(parsed.parameterNames[static_cast<qsizetype>(i)]));
    if (n > 0 && mysql_stmt_bind_param(s.stmt, paramBinds.data()) != 0)
        s.fail();
    // The parameters' values are copied into the statement's buffers when it is bound
    // and sent when it runs: they are kept until then.
    s.paramBinds = std::move(paramBinds);
    s.paramBuffers = std::move(paramBuffers);
    if (start == Start::Now)
        this->start();
}

// The server's number for this connection, the one mysql_kill() takes. To be asked while the
// connection is open: fetch() closes it at the end of the rows.
unsigned long Cursor::connectionId() const { return mysql_thread_id(state_->connection.mysql_); }

void Cursor::start() {
    State& s = *state_;
    if (s.started)
        return;
    // Set before executing, so that a statement that failed is not sent a second time by a later
    // fetch().
    s.started = true;
    if (mysql_stmt_execute(s.stmt) != 0)
        s.fail();

    MYSQL_RES* meta = mysql_stmt_result_metadata(s.stmt);
    if (!meta) {
        s.columns = std::make_shared<Columns>(QStringList());
        s.atEnd = true;
        return;
    }
    const unsigned count = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    QStringList names;
    s.binds.resize(count);
    s.buffers.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        names << QString::fromUtf8(fields[i].name, fields[i].name_length);
        bindColumn(s.binds[i], s.buffers[i], fields[i]);
    }
    mysql_free_result(meta);
    s.columns = std::make_shared<Columns>(names);
    // The result is not stored on the client, unlike in run(): each fetch reads on from the
    // server, so a long result never has to fit in memory.
    if (mysql_stmt_bind_result(s.stmt, s.binds.data()) != 0)
        s.fail();
}

Cursor::~Cursor() = default;

// Null until the statement has been executed, since the columns are known only then.
const std::shared_ptr<const Columns>& Cursor::columns() const { return state_->columns; }

bool Cursor::atEnd() const { return state_->atEnd; }

// Returns up to atMost rows, executing the statement first if needed. The end is noticed only by
// reading past the last row: 200 rows in portions of 100 take a third call, which returns none and
// sets atEnd.
std::vector<Row> Cursor::fetch(int atMost) {
    State& s = *state_;
    start();
    std::vector<Row> rows;
    while (!s.atEnd && static_cast<int>(rows.size()) < atMost) {
        const int rc = mysql_stmt_fetch(s.stmt);
        if (rc == MYSQL_NO_DATA) {
            s.atEnd = true;
            break;
        }
        if (rc == 1)
            s.fail();
        Row fetched;
        if (!readRow(s.stmt, s.buffers, s.binds, s.columns, s.row, s.whole, fetched))
            s.fail();
        rows.push_back(std::move(fetched));
    }
    // Frees the server's connection as soon as the rows end, without waiting for the cursor to be
    // destroyed. The null pointer keeps the destructor from closing the statement twice.
    if (s.atEnd && s.stmt) {
        mysql_stmt_close(s.stmt);
        s.stmt = nullptr;
        s.connection.close();
    }
    return rows;
}

// A connection busy with a statement takes no other command, so the order to end it goes through a
// second one, closed on return. False means that connecting failed or that the server refused.
bool stopConnection(const ConnectionSettings& settings, unsigned long connectionId) {
    try {
        Connection other(settings);
        other.open();
        return mysql_kill(other.mysql_, connectionId) == 0;
    } catch (const Error&) {
        return false;
    }
}

// Parameters can stand for values but not for table or column names, which have to be written into
// the SQL. One letter or underscore and up to 63 more characters make 64, the longest name MySQL
// allows; a backtick is refused, so the name cannot end its own quotes.
QString identifier(const QString& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!valid.match(name).hasMatch())
        throw Error(QStringLiteral("Nome inválido: %1").arg(name));
    return u'`' + name + u'`';
}

} // namespace Db
