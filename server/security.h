#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace orvs {

// Argon2id (libsodium, interactive limits) in its self-describing string form.
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

// 32 random bytes as hex (tokens, CSRF tokens, object ids).
std::string randomHex(size_t bytes = 32);
// A 6-digit code from the secure random source.
std::string randomCode();
// Tokens and codes are stored only as their BLAKE2b digest.
std::string digest(const std::string& secret);

// Short-lived CSRF tokens handed out by GET /v1/auth/csrf; each can be used once.
class CsrfTokens {
public:
    std::string issue();
    bool consume(const std::string& token);

private:
    std::mutex m_mutex;
    std::map<std::string, std::chrono::steady_clock::time_point> m_tokens;
};

// Failed sign-ins per account and per address: after `limit` failures within the window,
// further attempts get 429 until the window has passed.
class LoginLimiter {
public:
    // Five failures per account, thirty per address (a shop's tills share one address).
    explicit LoginLimiter(int perAccount = 5, int perAddress = 30, std::chrono::seconds window = std::chrono::seconds(60))
        : m_perAccount(perAccount), m_perAddress(perAddress), m_window(window) {}
    bool blocked(const std::string& account, const std::string& address);
    void failed(const std::string& account, const std::string& address);
    void succeeded(const std::string& account);

private:
    struct Entry {
        int count = 0;
        std::chrono::steady_clock::time_point since;
    };
    bool over(Entry& e, int limit);
    std::mutex m_mutex;
    int m_perAccount;
    int m_perAddress;
    std::chrono::seconds m_window;
    std::map<std::string, Entry> m_entries;
};

} // namespace orvs
