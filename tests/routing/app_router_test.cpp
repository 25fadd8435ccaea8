/*
 * Checks the router's redirect function against a table of auth states and starting paths. Each
 * row expects either the path to be sent to, or nullopt when the path may stay as it is.
 */
#include "routing/app_router.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Builds the user record for a signed-in state. Leaving `company` empty means the user has no
// business; the admin cases below differ only in this and in the last field of CompanyRef.
Me user(bool platformAdmin, std::optional<CompanyRef> company = std::nullopt) {
    Me me;
    me.userName = "u@x.test";
    me.isPlatformAdmin = platformAdmin;
    me.company = company;
    return me;
}
} // namespace

TEST(Redirect, Table) {
    const Session session{"t", "u@x.test"};
    const AuthState restoring = AuthState::restoring();
    const AuthState out = AuthState::signedOut();
    const AuthState owner = AuthState::signedIn(session, user(false, CompanyRef{1, "Duka", false}));
    const AuthState admin = AuthState::signedIn(session, user(true));
    const AuthState adminOutside = AuthState::signedIn(session, user(true, CompanyRef{1, "Duka", false}));
    const AuthState adminInside = AuthState::signedIn(session, user(true, CompanyRef{1, "Duka", true}));
    struct Case {
        const AuthState* state;
        const char* from;
        std::optional<QString> to;
    };
    // In this table, restoring sends every path to /splash except /splash itself, and signed out
    // sends paths to /login. The owner is moved off /login, /splash and /platform to /home. A
    // platform admin with no company, or whose CompanyRef ends in false, is held on /platform; one
    // whose CompanyRef ends in true is moved from /platform to /home.
    const Case cases[] = {
        {&restoring, "/", "/splash"},       {&restoring, "/splash", std::nullopt}, {&restoring, "/home", "/splash"},
        {&out, "/splash", "/login"},        {&out, "/login", std::nullopt},        {&out, "/crm", "/login"},
        {&owner, "/login", "/home"},        {&owner, "/splash", "/home"},          {&owner, "/platform", "/home"},
        {&owner, "/crm", std::nullopt},     {&owner, "/more", std::nullopt},       {&admin, "/crm", "/platform"},
        {&admin, "/platform", std::nullopt}, {&adminOutside, "/home", "/platform"}, {&adminInside, "/platform", "/home"},
        {&adminInside, "/sell", std::nullopt},
    };
    // Every row runs through one EXPECT_EQ, so streaming `c.from` names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(redirect(*c.state, c.from), c.to) << c.from;
}
