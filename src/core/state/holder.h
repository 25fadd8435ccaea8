#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orv {

// Waits for `signal` of `obj`; also ends (returning false) when `obj` is destroyed first, which
// a plain co_await on a signal never notices.
template <typename T, typename Signal> QCoro::Task<bool> nextSignal(T* obj, Signal signal) {
    QTimer relay;
    relay.setSingleShot(true);
    bool fired = false;
    QObject::connect(obj, signal, &relay, [&fired, &relay] {
        fired = true;
        relay.start(0);
    });
    QObject::connect(obj, &QObject::destroyed, &relay, [&relay] {
        // Objects that outlive the application (statics) die with no event loop left to resume in.
        if (QCoreApplication::instance()) relay.start(0);
    });
    relay.start(std::chrono::hours(24));
    co_await relay;
    co_return fired;
}

// Base of every state holder: knows who watches it and tells them when it changes.
class HolderBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int watchers() const { return m_watchers; }
    // Discards the value: a watched holder loads again at once, an unwatched one at its next use.
    virtual void invalidate() = 0;

signals:
    void changed();

protected:
    // First watcher arrived: load if there is nothing yet.
    virtual void onWatched() {}

private:
    friend class Watch;
    int m_watchers = 0;
};

// A screen's (or view-model's) hold on a holder for as long as it lives.
class Watch {
public:
    Watch() = default;
    explicit Watch(HolderBase* holder);
    ~Watch();
    Watch(Watch&& other) noexcept;
    Watch& operator=(Watch&& other) noexcept;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    void release();
    QPointer<HolderBase> m_holder;
};

// What a loading holder shows: nothing yet, a value, or an error; `loading` may be true
// alongside an earlier value while a fresh one is on its way.
template <typename T> struct AsyncValue {
    std::optional<T> value;
    std::exception_ptr error;
    QString errorMessage;
    bool loading = false;

    bool hasValue() const { return value.has_value(); }
    bool hasError() const { return error != nullptr; }
    // A spinner only while nothing was shown yet; a reload keeps the old value on screen.
    bool firstLoad() const { return loading && !value; }
    QString errorText() const { return hasError() ? errorMessage : QString(); }
};

QString describeLoadError(std::exception_ptr error);

// Runs one asynchronous load per (re)build. A failed load keeps its error until invalidated or
// refreshed; nothing is retried by itself. `cached`, when given, is delivered first (the
// stream kind: the last known data shows at once, then the fresh answer replaces it).
template <typename T> class FutureHolder : public HolderBase {
public:
    using Loader = std::function<QCoro::Task<T>()>;
    using Cached = std::function<std::optional<T>()>;

    explicit FutureHolder(Loader loader, Cached cached = {}, QObject* parent = nullptr)
        : HolderBase(parent), m_loader(std::move(loader)), m_cached(std::move(cached)) {}

    // The current state; starts a load when nothing has been loaded yet.
    const AsyncValue<T>& state() {
        if (!m_started) start();
        return m_state;
    }
    const AsyncValue<T>& peek() const { return m_state; }

    void invalidate() override {
        ++m_generation;
        m_started = false;
        m_state = AsyncValue<T>{};
        if (watchers() > 0) start();
        else emit changed();
    }

    // Loads again and ends when the fresh value (or error) is in. Pull-to-refresh waits on it.
    QCoro::Task<void> refresh() {
        invalidate();
        if (!m_started) start();
        co_await waitForLoad();
    }

    // Ends when the load under way (if any) has ended.
    QCoro::Task<void> waitForLoad() {
        QPointer<FutureHolder> self(this);
        while (self && self->m_state.loading)
            if (!co_await nextSignal(self.data(), &HolderBase::changed)) co_return;
    }

protected:
    void onWatched() override {
        if (!m_started) start();
    }

private:
    void start() {
        m_started = true;
        const quint64 generation = ++m_generation;
        m_state.loading = true;
        if (m_cached) {
            try {
                if (auto cached = m_cached()) m_state.value = std::move(cached);
            } catch (...) {
                // The cache is a head start only; the load below decides.
            }
        }
        emit changed();
        run(generation);
    }

    void run(quint64 generation) {
        QPointer<FutureHolder> self(this);
        [](QPointer<FutureHolder> holder, Loader loader, quint64 gen) -> QCoro::Task<void> {
            std::optional<T> value;
            std::exception_ptr error;
            try {
                value.emplace(co_await loader());
            } catch (...) {
                error = std::current_exception();
            }
            if (!holder || holder->m_generation != gen) co_return; // invalidated meanwhile
            holder->m_state.loading = false;
            if (value) {
                holder->m_state.value = std::move(value);
                holder->m_state.error = nullptr;
                holder->m_state.errorMessage.clear();
            } else {
                holder->m_state.error = error;
                holder->m_state.errorMessage = describeLoadError(error);
            }
            emit holder->changed();
        }(self, m_loader, generation);
    }

    Loader m_loader;
    Cached m_cached;
    AsyncValue<T> m_state;
    bool m_started = false;
    quint64 m_generation = 0;
};

// One holder per argument value, each loaded and invalidated on its own, or all together.
template <typename K, typename T> class Family {
public:
    using Factory = std::function<std::unique_ptr<FutureHolder<T>>(const K&)>;
    explicit Family(Factory factory) : m_factory(std::move(factory)) {}

    FutureHolder<T>& get(const K& key) {
        auto it = m_items.find(key);
        if (it == m_items.end()) it = m_items.emplace(key, m_factory(key)).first;
        return *it->second;
    }
    bool contains(const K& key) const { return m_items.count(key) > 0; }
    void invalidateAll() {
        for (auto& [key, holder] : m_items) holder->invalidate();
    }

private:
    Factory m_factory;
    std::map<K, std::unique_ptr<FutureHolder<T>>> m_items;
};

} // namespace orv
