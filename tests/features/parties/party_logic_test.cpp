/*
 * Table-driven checks of the party helpers: the tile map built for a list row, the search test,
 * the form's title and type, the JSON body and the form check. The local party() helper turns a
 * JSON literal into a Party through Party::fromJson, so each case reads as the server would send
 * it.
 */
#include "features/parties/party_logic.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {
// Parses the literal and builds the Party in one step.
Party party(const char* json) { return Party::fromJson(Json::parse(json)); }
} // namespace

TEST(PartyTile, BalanceWordingAndSubtitle) {
    // Each row gives the input JSON and the expected tile. The subtitle joins phone and city with
    // a middle dot and otherwise shows the code. The balance carries the currency prefix, two
    // decimals and a thousands separator. A positive balance sets owing, with the note "You owe"
    // for a supplier and "Owes you" otherwise. Zero or negative balances, and a missing balance,
    // leave owing false and the note empty.
    struct Case {
        const char* json;
        const char* subtitle;
        const char* balance;
        bool owing;
        const char* note;
    } cases[] = {
        {R"({"id":1,"name":"Amina","phone":"0722 111","city":"Nakuru","balance":1500})", "0722 111 \u00B7 Nakuru", "KES 1,500.00", true, "Owes you"},
        {R"({"id":2,"name":"Baraka","city":"Thika","balance":0})", "Thika", "KES 0.00", false, ""},
        {R"({"id":3,"name":"Unga Ltd","code":"S-3","type":{"name":"Supplier","key":"supplier"},"balance":250})", "S-3", "KES 250.00", true, "You owe"},
        {R"({"id":4,"name":"Both Ways","type":{"name":"Both","key":"both"},"balance":10})", "", "KES 10.00", true, "Owes you"},
        {R"({"id":5,"name":"New","phone":""})", "", "", false, ""},
        {R"({"id":6,"name":"Owed","balance":-40})", "", "-KES 40.00", false, ""},
    };
    for (const Case& c : cases) {
        // The currency is passed in, so "KES" is the prefix on every balance below.
        const QVariantMap tile = partyTile(party(c.json), "KES");
        // Tags any failure in this iteration with the JSON of its case.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(tile["subtitle"].toString(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(tile["owing"].toBool(), c.owing);
        EXPECT_EQ(tile["note"].toString(), c.note);
        EXPECT_EQ(tile["balance"].toString(), QString::fromUtf8(c.balance));
    }
}

TEST(PartySearch, NameIgnoringCaseOrPhone) {
    const Party amina = party(R"({"id":1,"name":"Amina Wanjiru","phone":"0722 123 456"})");
    EXPECT_TRUE(partyPasses(amina, ""));
    // The caller lowers the query; the name still matches because the name side is compared
    // without case.
    EXPECT_TRUE(partyPasses(amina, QString("AMINA").toLower()));
    EXPECT_TRUE(partyPasses(amina, "0722"));
    // "wanj" sits inside the surname, so the name match is a substring test.
    EXPECT_TRUE(partyPasses(amina, "wanj"));
    EXPECT_FALSE(partyPasses(amina, "0733"));
    // A party with no phone never passes a phone query.
    EXPECT_FALSE(partyPasses(party(R"({"id":2,"name":"No Phone"})"), "0722"));
}

TEST(PartyForm, TitleTypeBodyAndCheck) {
    EXPECT_EQ(partyFormTitle(std::nullopt, "customer"), "New customer");
    EXPECT_EQ(partyFormTitle(std::nullopt, "supplier"), "New supplier");
    // A "both" opener still titles the form as a new customer.
    EXPECT_EQ(partyFormTitle(std::nullopt, "both"), "New customer");
    EXPECT_EQ(partyFormTitle(party(R"({"id":1,"name":"Amina"})"), "customer"), "Edit Amina");
    // A party without a type keeps the one its opener gave.
    EXPECT_EQ(partyFormType(party(R"({"id":1,"name":"Amina"})"), "supplier"), "supplier");
    // The party's own type beats the opener's type.
    EXPECT_EQ(partyFormType(party(R"({"id":1,"name":"A","type":{"name":"Both","key":"both"}})"), "customer"), "both");
    EXPECT_EQ(partyFormType(std::nullopt, "customer"), "customer");

    // Fields are given in body order: name, type, phone, email, city, address, notes. Every value
    // is trimmed, so notes of only spaces become "".
    const PartyFields fields{"  Amina  ", "customer", " 0722 ", "", "Nakuru ", "", "  "};
    EXPECT_EQ(partyBody(fields).dump(),
              R"({"name":"Amina","type":"customer","phone":"0722","email":"","city":"Nakuru","address":"","notes":""})");
    PartyFields blank = fields;
    blank.name = "   ";
    // A name of only spaces counts as no name.
    EXPECT_EQ(partyProblem(blank), "Enter a name.");
    EXPECT_EQ(partyProblem(fields), std::nullopt);
}
