#pragma once

#include <QHash>
#include <QString>
#include <QCoro/QCoroTask>
#include <optional>
#include <stdexcept>

namespace orv {

class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Secure credential storage of strings by key. Reads of a missing key give none; a storage
// that cannot be used throws SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
};

// Keeps values in memory for this run only: what the app uses where no keyring answers, so a
// session token is never written anywhere in the clear.
class MemorySecureStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    QHash<QString, QString> m_values;
};

// The platform keychain (Secret Service, macOS Keychain, Windows Credential Store, Android
// Keystore) through QtKeychain, never with its plain-text fallback. When no keychain service
// answers, it switches to memory for the rest of the run.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Orvanta"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    bool usingMemory() const { return m_memoryOnly; }

private:
    QString m_service;
    bool m_memoryOnly = false;
    MemorySecureStore m_memory;
};

} // namespace orv
