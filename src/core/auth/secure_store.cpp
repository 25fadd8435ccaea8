/*
 * Stores credential strings in two ways: a hash map that lasts one run, and the platform keychain
 * through QtKeychain jobs awaited as coroutines. The keychain store starts on the keychain. On the
 * first error that means no service is usable, it sets m_memoryOnly and sends every later call to
 * its embedded memory store for the rest of the object's life. Any other keychain error throws
 * SecureStoreError.
 */
#include "core/auth/secure_store.h"

#include "core/state/holder.h"

#include <qt6keychain/keychain.h>

namespace orv {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key) {
    const auto it = m_values.constFind(key);
    // A missing key gives none, while a key stored with an empty value gives an empty string, not
    // none.
    co_return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value) {
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key) {
    m_values.remove(key);
    co_return;
}

namespace {

// These errors mean no keychain service can be used at all, as opposed to a failure of this one
// entry, and they trigger the switch to memory.
bool noService(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

// Runs a job to its end. The job deletes itself after `finished`.
QCoro::Task<QKeychain::Error> run(QKeychain::Job* job, QString* text = nullptr) {
    // Auto-delete is off so the job still exists after finished, when its error and text are read.
    // deleteLater frees it afterwards.
    job->setAutoDelete(false);
    // Without a keychain the memory store is the fallback, never a plain-text file.
    job->setInsecureFallback(false);
    job->start();
    co_await nextSignal(job, &QKeychain::Job::finished);
    const QKeychain::Error error = job->error();
    if (text)
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) *text = read->textData();
    job->deleteLater();
    co_return error;
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    if (m_memoryOnly) co_return co_await m_memory.read(key);
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QString text;
    const auto error = co_await run(job, &text);
    if (error == QKeychain::NoError) co_return text;
    if (error == QKeychain::EntryNotFound) co_return std::nullopt;
    // After the switch, values written earlier to the keychain are not read again in this run.
    // Reads see only what was written to memory afterwards.
    if (noService(error)) {
        m_memoryOnly = true;
        co_return co_await m_memory.read(key);
    }
    throw SecureStoreError("secure storage cannot be read");
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    if (m_memoryOnly) co_return co_await m_memory.write(key, value);
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto error = co_await run(job);
    if (error == QKeychain::NoError) co_return;
    if (noService(error)) {
        m_memoryOnly = true;
        co_return co_await m_memory.write(key, value);
    }
    throw SecureStoreError("secure storage cannot be written");
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    // The memory copy is removed first even while the keychain is in use, so a value written to
    // memory before the switch never survives a remove.
    co_await m_memory.remove(key);
    if (m_memoryOnly) co_return;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto error = co_await run(job);
    if (error == QKeychain::NoError || error == QKeychain::EntryNotFound) co_return;
    if (noService(error)) {
        m_memoryOnly = true;
        // Without a service there is nothing to delete in the keychain, so the remove counts as
        // done.
        co_return;
    }
    throw SecureStoreError("secure storage cannot be cleared");
}

} // namespace orv
