/*
 * Runs one download at a time on a worker thread, driving libcurl's multi interface. start()
 * creates the state shared with the worker, run() prepares the file and the options, and perform()
 * moves the bytes while libcurl calls back to write them and report progress. The other threads
 * steer the worker through the atomic action and a wakeup of the multi handle; the file and the
 * counters are the worker's own. The previous worker is joined before a new one takes its place.
 */
#include "HttpDownload.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QFile>

#include <mutex>

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kLowSpeedSeconds = 60; // less than a byte a second for this long ends it
// The longest sleep between two looks at the action; request() normally cuts it short with a
// wakeup.
constexpr int kPollMilliseconds = 200;
// Spaces out the progress signals, which libcurl's callback would otherwise send far more often
// than a window can use.
constexpr qint64 kProgressEveryMs = 100;

void ensureCurl() {
    static std::once_flag once;
    // The global setup must come before other libcurl calls and is not thread-safe in every
    // version, so call_once lets a single thread do it while the others wait.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString errorText(CURLcode code, CURL* easy) {
    switch (code) {
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        // The status is read from the easy handle, so this function must run before the handle is
        // cleaned up.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return QStringLiteral("O servidor de download respondeu com o código HTTP %1.").arg(status);
    }
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("O endereço do servidor de download não foi encontrado.");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("Não foi possível conectar ao servidor de download.");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("O servidor de download não respondeu a tempo.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return QStringLiteral("O endereço de download não é válido (use http ou https).");
    case CURLE_FILESIZE_EXCEEDED: return QStringLiteral("O arquivo a baixar é maior que o permitido.");
    case CURLE_WRITE_ERROR: return QStringLiteral("Não foi possível gravar o arquivo baixado.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("A conexão segura com o servidor de download falhou.");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return QStringLiteral("A conexão com o servidor de download foi interrompida.");
    default:
        return QStringLiteral("Falha no download (%1).").arg(QString::fromUtf8(curl_easy_strerror(code)));
    }
}

} // namespace

// The object and the worker each hold a shared pointer to this state. The multi handle is freed
// when the last of them lets go, so request() can wake it even if the worker has just ended.
struct HttpDownload::Transfer {
    Request request;
    CURLM* multi = nullptr;
    // Holds an Action. It only rises during a transfer, and start() gets a fresh one at None by
    // making a new Transfer.
    std::atomic<int> action{None};

    // Used by the worker only.
    QFile file;
    qint64 offset = 0;   // bytes already in the file when this attempt began
    qint64 written = 0;  // bytes written by this attempt
    bool tooLarge = false;
    // Not reset between attempts, so a second attempt does not announce the connection again.
    bool answered = false;
    QByteArray memory;   // the companion's bytes
    qint64 memoryLimit = 0;
    QElapsedTimer sinceProgress;
    HttpDownload* owner = nullptr;

    ~Transfer() {
        if (multi)
            curl_multi_cleanup(multi);
    }
};

namespace {

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpDownload::Transfer*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    // The limit covers the whole file, including bytes kept from an earlier transfer: with a limit
    // of 1000, an offset of 600 and 300 written, a block of 100 fits and one of 101 is refused.
    if (t->offset + t->written + n > t->request.maxBytes) {
        t->tooLarge = true;
        // Taking fewer bytes than offered makes libcurl end with CURLE_WRITE_ERROR; tooLarge lets
        // run() tell this case from a failed disk write.
        return 0;
    }
    if (t->file.write(data, n) != n)
        return 0;
    t->written += n;
    return static_cast<size_t>(n);
}

size_t writeToMemory(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpDownload::Transfer*>(user);
    const qint64 n = static_cast<qint64>(size * count);
    // Going over the limit fails the companion's transfer alone: run() then leaves the companion
    // empty and the download still counts as completed.
    if (t->memory.size() + n > t->memoryLimit) {
        t->tooLarge = true;
        return 0;
    }
    t->memory.append(data, n);
    return static_cast<size_t>(n);
}

} // namespace

HttpDownload::HttpDownload(QObject* parent) : QObject(parent) {}

HttpDownload::~HttpDownload() {
    // Nothing is reported once the owner is going away.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    // run() treats an abort like a stop, so a transfer cut off here also removes its partial file.
    request(Abort);
    if (worker_.joinable())
        worker_.join();
}

void HttpDownload::request(Action a) {
    if (!transfer_)
        return;
    // The strongest request counts: abort over stop over pause.
    int current = transfer_->action.load();
    // A failed exchange reloads current, so the comparison is made again against the newest
    // action. A pause (1) arriving after a stop (2) never enters the loop.
    while (a > current && !transfer_->action.compare_exchange_weak(current, a)) {
    }
    // The wakeup is a multi call that libcurl allows from another thread while the worker sits in
    // its poll.
    if (transfer_->multi)
        curl_multi_wakeup(transfer_->multi);
}

void HttpDownload::pause() { request(Pause); }
void HttpDownload::stop() { request(Stop); }

bool HttpDownload::start(const Request& r) {
    if (running_)
        return false;
    if (worker_.joinable())
        worker_.join(); // the last transfer has reported its end already
    ensureCurl();
    auto t = std::make_shared<Transfer>();
    t->request = r;
    t->owner = this;
    t->multi = curl_multi_init();
    if (!t->multi)
        return false;
    transfer_ = t;
    // Set before the thread exists: a worker that fails at once clears the flag, and setting it
    // afterwards would leave it true with nothing running.
    running_ = true;
    try {
        // The lambda holds its own copy of the pointer, which keeps the state alive until run()
        // returns. std::thread throws std::system_error when no thread can be created, and the
        // handler then undoes the two assignments above.
        worker_ = std::thread([this, t] { run(t); });
    } catch (const std::system_error&) {
        running_ = false;
        transfer_.reset();
        return false;
    }
    return true;
}

namespace {

// Runs one easy handle on the transfer's multi handle until it ends or an action
// asks it to. CURLE_ABORTED_BY_CALLBACK when an action ended it.
CURLcode perform(HttpDownload::Transfer& t, CURL* easy) {
    curl_multi_add_handle(t.multi, easy);
    CURLcode result = CURLE_OK;
    int still = 1;
    while (still) {
        // Tested before each step, so an action requested before the transfer began ends it
        // without any network traffic.
        if (t.action != 0) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(t.multi, &still) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // The outcome of a handle arrives as a message, not as a return value, and has to be read
        // before the handle is removed. This also runs on the last pass, when still has dropped to
        // 0.
        while (CURLMsg* m = curl_multi_info_read(t.multi, &queued))
            if (m->msg == CURLMSG_DONE && m->easy_handle == easy)
                result = m->data.result;
        if (still)
            curl_multi_poll(t.multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    // Must come before the caller cleans up the easy handle, and leaves the multi handle free for
    // the next attempt or the companion.
    curl_multi_remove_handle(t.multi, easy);
    return result;
}

// Sets what the file and the companion have in common. libcurl copies the URL but keeps the
// pointer to the error buffer, so that buffer must outlive the handle.
void commonOptions(CURL* easy, const QByteArray& url, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Without this libcurl may use signals for timeouts, which does not work in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Together with the next option this limits a stall, not the total time: a slow download may
    // take hours as long as bytes keep coming.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

} // namespace

void HttpDownload::run(std::shared_ptr<Transfer> t) {
    const Request& r = t->request;
    Outcome outcome = Outcome::Failed;
    QString error;
    QByteArray companion;
    const QByteArray url = r.url.toUtf8();

    // The plus sign turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. libcurl calls it for each header line, and the flag reduces that to
    // one signal.
    auto header = +[](char*, size_t size, size_t count, void* user) -> size_t {
        auto* tr = static_cast<Transfer*>(user);
        if (!tr->answered) {
            tr->answered = true;
            emit tr->owner->connected();
        }
        return size * count;
    };
    auto progressOf = +[](void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
        auto* tr = static_cast<Transfer*>(user);
        // The timer is invalid when an attempt begins, so the first call reports at once.
        if (tr->sinceProgress.isValid() && tr->sinceProgress.elapsed() < kProgressEveryMs)
            return 0;
        tr->sinceProgress.start();
        // libcurl counts this attempt's bytes alone, so the offset is added to both figures: 600
        // bytes kept and 400 to come give a total of 1000.
        emit tr->owner->progress(tr->offset + tr->written, total > 0 ? tr->offset + total : -1);
        return 0;
    };

    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool retryFromStart = false;
    // The second pass is reached only after the server refused to resume; other results leave the
    // loop.
    for (int attempt = 0; attempt < 2; ++attempt) {
        t->file.setFileName(r.file);
        const bool append = r.resume && !retryFromStart && t->file.exists() && t->file.size() > 0;
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
        if (!t->file.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            error = QStringLiteral("Não foi possível gravar o arquivo baixado.");
            break;
        }
        t->offset = append ? t->file.size() : 0;
        t->written = 0;
        t->tooLarge = false;
        t->sinceProgress.invalidate();
        CURL* easy = curl_easy_init();
        if (!easy) {
            t->file.close();
            error = QStringLiteral("Falha no download.");
            break;
        }
        commonOptions(easy, url, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(r.bufferSize));
        // Turns down a reply whose announced size is too large before its body arrives.
        // writeToFile covers replies that announce no size and counts the bytes already in the
        // file.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progressOf);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
        if (t->offset > 0)
            curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(t->offset));
        const CURLcode code = perform(*t, easy);
        t->file.close();
        if (code == CURLE_OK) {
            // The last callback may have been skipped by the time limit, so the final figure is
            // sent here, with received equal to total.
            emit progress(t->offset + t->written, t->offset + t->written);
            outcome = Outcome::Completed;
        } else if (code == CURLE_ABORTED_BY_CALLBACK && t->action != None) {
            outcome = t->action == Pause ? Outcome::Paused : Outcome::Stopped;
        } else if (code == CURLE_RANGE_ERROR && t->offset > 0 && !retryFromStart) {
            // The server cannot go on from where the file ends: start again.
            curl_easy_cleanup(easy);
            // Makes append false on the next pass, which truncates the file and asks for all of
            // it.
            retryFromStart = true;
            continue;
        } else {
            error = t->tooLarge ? errorText(CURLE_FILESIZE_EXCEEDED, easy) : errorText(code, easy);
        }
        curl_easy_cleanup(easy);
        break;
    }

    if (outcome == Outcome::Completed && !r.companionUrl.isEmpty()) {
        if (CURL* easy = curl_easy_init()) {
            const QByteArray companionUrl = r.companionUrl.toUtf8();
            commonOptions(easy, companionUrl, errorBuffer);
            // The companion has its own limit and no header or progress callback, so its transfer
            // sends no signals.
            t->memoryLimit = r.companionMaxBytes;
            t->tooLarge = false;
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToMemory);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            const CURLcode code = perform(*t, easy);
            if (code == CURLE_OK)
                companion = t->memory;
            else if (code == CURLE_ABORTED_BY_CALLBACK && t->action != None)
                outcome = Outcome::Stopped; // the file is whole: nothing to go on with
            curl_easy_cleanup(easy);
        }
    }

    if (outcome == Outcome::Stopped || outcome == Outcome::Failed)
        QFile::remove(r.file);
    // Cleared before the signal, so that a receiver of finished can call start() straight away;
    // start() then joins this thread as it ends.
    running_ = false;
    emit finished(outcome, error, companion);
}
