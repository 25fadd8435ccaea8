/*
 * Wraps libsodium for password hashing, random tokens and codes, and one-way digests, and keeps
 * two mutex-guarded in-memory tables: single-use CSRF tokens with a ten-minute life, and failed
 * sign-in counts keyed by account and by address. Both tables live only in the process, so they
 * start empty on each restart.
 */
#include "security.h"

#include <sodium.h>
#include <stdexcept>

namespace orvs {

std::string hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    // One extra byte for the terminator sodium_bin2hex writes, removed by pop_back; 24 bytes give
    // 48 hex characters.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
    hex.pop_back();
    return hex;
}

std::string randomCode() {
    const unsigned n = randombytes_uniform(1000000);
    char text[8];
    // Zero-padded to six digits, so 42 becomes 000042; the buffer fits six digits plus the
    // terminator.
    std::snprintf(text, sizeof text, "%06u", n);
    return text;
}

std::string digest(const std::string& secret) {
    unsigned char out[32];
    // Unkeyed BLAKE2b with a 32-byte output, so the result is always 64 hex characters.
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

std::string CsrfTokens::issue() {
    const std::string token = randomHex(24);
    std::lock_guard lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_tokens.begin(); it != m_tokens.end();)
        it = it->second < now ? m_tokens.erase(it) : std::next(it);
    // Expired tokens are purged on every issue, which stops tokens that were never consumed from
    // piling up in the map.
    m_tokens[token] = now + std::chrono::minutes(10);
    return token;
}

bool CsrfTokens::consume(const std::string& token) {
    std::lock_guard lock(m_mutex);
    const auto it = m_tokens.find(token);
    if (it == m_tokens.end()) return false;
    const bool valid = it->second >= std::chrono::steady_clock::now();
    // The token is erased whether or not it is still valid, so any second use fails.
    m_tokens.erase(it);
    return valid;
}

bool LoginLimiter::over(Entry& e, int limit) {
    // A window older than m_window is cleared before the count is compared.
    if (std::chrono::steady_clock::now() - e.since > m_window) e = Entry{};
    return e.count >= limit;
}

bool LoginLimiter::blocked(const std::string& account, const std::string& address) {
    std::lock_guard lock(m_mutex);
    // Unseen keys get new entries; when the account is already over its limit, the address entry
    // is not checked.
    return over(m_entries["a:" + account], m_perAccount) || over(m_entries["ip:" + address], m_perAddress);
}

void LoginLimiter::failed(const std::string& account, const std::string& address) {
    std::lock_guard lock(m_mutex);
    for (const std::string& key : {"a:" + account, "ip:" + address}) {
        Entry& e = m_entries[key];
        over(e, 0); // restarts an expired window
        // The window starts at the first failure, so with the defaults five failures spread over
        // more than 60 seconds never block an account.
        if (e.count++ == 0) e.since = std::chrono::steady_clock::now();
    }
}

void LoginLimiter::succeeded(const std::string& account) {
    std::lock_guard lock(m_mutex);
    // Only the account entry is cleared; failures counted against the address stay until its
    // window ends.
    m_entries.erase("a:" + account);
}

} // namespace orvs
