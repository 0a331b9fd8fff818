#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

// A print server (cupsd) of one test's own: its folders in a temporary directory, its
// socket there and nowhere else, the queues the test asks for. While it lives, the
// print clients of this process (ours and Qt's) talk to it, and the user's own print
// settings (LPDEST, PRINTER, lpoptions, client.conf) are out of the way: home() stands
// for the user's home folder. It runs as a child process that ends with the test
// program, however that ends. Build it before anything of the test prints.
//
// Each queue's printer is a file: a job's bytes land whole in it, as the printer
// would receive them.
class PrivateCups {
public:
    struct Queue {
        enum class Kind {
            Raw,        // no driver: the job goes to the printer as it is sent
            TextDriver, // a driver of a text printer: takes plain text, passes it on
        };
        QString name;
        Kind kind = Kind::Raw;
        bool accepting = true;
        bool isDefault = false; // the server's default queue
    };

    explicit PrivateCups(const std::vector<Queue>& queues);
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // False when this machine has no cupsd at all (the test is then skipped).
    bool installed() const { return !cupsd_.isEmpty(); }
    // Empty while the server runs; else why it did not start.
    QString error() const { return error_; }

    // What reached the queue's printer: the first job, once it is whole (empty when
    // none came within the time).
    QByteArray printed(const QString& queue, int timeoutMs = 20000) const;
    // The job options the queue's printer was given, as the print server passes them.
    QString options(const QString& queue) const;
    // Whether the queue's printer got anything at all.
    bool anythingPrinted(const QString& queue) const;

    QString home() const;

private:
    static QString clientFolder();
    QString outputOf(const QString& queue) const;
    bool start(const std::vector<Queue>& queues);
    void setEnvironment(const char* name, const QByteArray& value);

    QString cupsd_;
    QString error_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> process_;
    std::map<QByteArray, std::pair<bool, QByteArray>> savedEnvironment_; // set?, value
};

// In a test: skipped when the machine has no print server at all, failed when it has
// one that does not start.
#define ORVIA_REQUIRE_CUPS(cups)                                                                   \
    do {                                                                                           \
        if (!(cups).installed())                                                                   \
            GTEST_SKIP() << (cups).error().toStdString();                                          \
        ASSERT_TRUE((cups).error().isEmpty()) << (cups).error().toStdString();                     \
    } while (false)
