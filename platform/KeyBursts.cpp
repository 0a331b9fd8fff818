#include "KeyBursts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <limits>
#include <vector>

namespace {

constexpr qint64 kSemIntervalo = std::numeric_limits<qint64>::max();

// One key press as it was delivered: the same press goes on to the parents of the
// widget that did not take it, and is not counted again.
struct Tecla {
    const QKeyEvent* evento = nullptr;
    QPointer<QObject> destino;
    int key = 0;
    QString texto;
    quint64 timestamp = 0;
    bool repeticao = false;
    // When it was typed: the window system's time, or (a key the program made, which
    // has none) when it arrived. The two are not compared.
    bool doSistema = false;
    qint64 ms = 0;
    qint64 intervalo = kSemIntervalo; // from the press before it
    bool rajada = false;
};

class Relogio : public QObject {
public:
    Relogio() : QObject(qApp) {
        relogio_.start();
        qApp->installEventFilter(this);
    }

    static Relogio* instancia() {
        static QPointer<Relogio> relogio;
        if (!relogio && qApp)
            relogio = new Relogio;
        return relogio;
    }

    const Tecla* atual(const QKeyEvent* press) const {
        return tem_ && ultima_.evento == press && mesmosDados(press) ? &ultima_ : nullptr;
    }

    void protege(KeyBurstShield* escudo) { escudos_.push_back(escudo); }
    void libera(KeyBurstShield* escudo) { std::erase(escudos_, escudo); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window system hands a key to the window first, which passes the same
        // event on to its focus widget: the widgets' deliveries are the ones counted.
        const QEvent::Type tipo = event->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tipo == QEvent::KeyRelease) {
            // The release of a press that was dropped goes the same way.
            if (descartadas_.contains(tecla->key()) && escudoDe(watched)) {
                descartadas_.remove(tecla->key());
                return true;
            }
            return false;
        }
        const bool nova = !(tem_ && ultima_.evento == tecla && mesmosDados(tecla) && ehAncestral(watched));
        if (!nova)
            return false;
        registra(watched, tecla);
        if (KeyBurstShield* escudo = escudoDe(watched); escudo && escudo->drops(tecla, ultima_.intervalo)) {
            descartadas_.insert(tecla->key());
            return true;
        }
        return false;
    }

private:
    bool mesmosDados(const QKeyEvent* e) const {
        return e->key() == ultima_.key && e->text() == ultima_.texto && e->timestamp() == ultima_.timestamp &&
               e->isAutoRepeat() == ultima_.repeticao;
    }

    // The event goes on to a parent of the widget that had it.
    bool ehAncestral(QObject* watched) const {
        auto* anterior = qobject_cast<QWidget*>(ultima_.destino.data());
        auto* pai = qobject_cast<QWidget*>(watched);
        return anterior && pai && pai != anterior && pai->isAncestorOf(anterior);
    }

    void registra(QObject* watched, const QKeyEvent* e) {
        Tecla t;
        t.evento = e;
        t.destino = watched;
        t.key = e->key();
        t.texto = e->text();
        t.timestamp = e->timestamp();
        t.repeticao = e->isAutoRepeat();
        t.doSistema = e->timestamp() != 0;
        t.ms = t.doSistema ? static_cast<qint64>(e->timestamp()) : relogio_.elapsed();
        if (tem_ && ultima_.doSistema == t.doSistema && t.ms >= ultima_.ms)
            t.intervalo = t.ms - ultima_.ms;
        t.rajada = t.repeticao || t.intervalo < KeyBursts::kIntervaloMs;
        ultima_ = t;
        tem_ = true;
    }

    KeyBurstShield* escudoDe(QObject* watched) const {
        QWidget* janela = static_cast<QWidget*>(watched)->window();
        // The box opened last is the one on top.
        for (auto i = escudos_.rbegin(); i != escudos_.rend(); ++i)
            if ((*i)->window() == janela)
                return *i;
        return nullptr;
    }

    QElapsedTimer relogio_;
    Tecla ultima_;
    bool tem_ = false;
    std::vector<KeyBurstShield*> escudos_;
    QSet<int> descartadas_;
};

} // namespace

namespace KeyBursts {

void watch() { Relogio::instancia(); }

bool inBurst(const QKeyEvent* press) {
    const Relogio* relogio = Relogio::instancia();
    const Tecla* tecla = relogio ? relogio->atual(press) : nullptr;
    return tecla && tecla->rajada;
}

} // namespace KeyBursts

KeyBurstShield::KeyBurstShield(QWidget* window) : window_(window) {
    if (Relogio* relogio = Relogio::instancia())
        relogio->protege(this);
}

KeyBurstShield::~KeyBurstShield() {
    if (Relogio* relogio = Relogio::instancia())
        relogio->libera(this);
}

bool KeyBurstShield::drops(const QKeyEvent* press, qint64 intervaloMs) {
    if (press->isAutoRepeat() || intervaloMs < KeyBursts::kIntervaloMs)
        return true;
    if (abrindo_) {
        if (intervaloMs < KeyBursts::kPausaCaixaMs)
            return true;
        abrindo_ = false;
    }
    return false;
}

ScanGuard::ScanGuard(QLineEdit* campo, Uso uso) : QObject(campo), campo_(campo), uso_(uso) {
    KeyBursts::watch();
    campo->installEventFilter(this);
}

bool ScanGuard::lido(const QKeyEvent* enter) const {
    // The Enter ends a burst typed into what the field holds now (not into what the
    // program wrote since).
    return lido_ || (enter && campo_->isModified() && KeyBursts::inBurst(enter) &&
                     corrida_ + 1 >= KeyBursts::kTeclasDoCodigo);
}

void ScanGuard::esquece() {
    corrida_ = 0;
    lido_ = false;
}

bool ScanGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != campo_)
        return false;
    // Keys typed elsewhere in between: a burst counts from the field's first key.
    if (event->type() == QEvent::FocusIn)
        corrida_ = 0;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(event);
    const QString texto = tecla->text();
    if (texto.isEmpty() || !texto.front().isPrint() || campo_->isReadOnly())
        return false;
    if (!campo_->isModified())
        esquece(); // the text is the program's: nothing typed before counts
    if (!KeyBursts::inBurst(tecla) || corrida_ == 0) {
        corrida_ = 1;
        rajada_ = texto;
        return false;
    }
    ++corrida_;
    if (corrida_ >= KeyBursts::kTeclasDoCodigo)
        lido_ = true;
    // The burst is a scan (this key makes it one): what the field held before its
    // first key goes, the scan stands alone.
    if (uso_ == Uso::CodigoDeBarras && corrida_ == KeyBursts::kTeclasDoCodigo && campo_->text() != rajada_) {
        campo_->setText(rajada_);
        campo_->setModified(true);
    }
    if (corrida_ < KeyBursts::kTeclasDoCodigo)
        rajada_ += texto;
    return false;
}
