/*
 * Drives the party picker and form view-models, and their hand-off to the checkout, against a
 * scripted server. The fixture adds a user, scripts GET /v1/parties, installs the harness
 * container as AppServices, restores auth and signs in, so each view-model made in a test finds a
 * signed-in session. ScreenHost's reply callback answers every page a view-model opens through the
 * navigator, which lets the picker-to-form-to-checkout path run without QML.
 */
#include "app/app_services.h"
#include "features/parties/party_view_models.h"
#include "features/pos/cart.h"
#include "features/pos/checkout_view_model.h"
#include "support/app_harness.h"
#include "support/screen_host.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {

class Parties : public ::testing::Test {
protected:
    AppHarness app;
    void SetUp() override {
        app.business.addUser("cashier@shop.test", "pw", "tok");
        // Two parties; only Amina carries a type, so the edit test below can show what happens
        // when a party has none.
        app.server.on("GET", "/v1/parties", Scripted::envelope({{"items", Json::parse(R"([
            {"id":1,"name":"Amina Wanjiru","phone":"0722 123 456","city":"Nakuru","balance":1500,"type":{"name":"Customer","key":"customer"}},
            {"id":2,"name":"Baraka Otieno","phone":"0733 000 111","balance":0}])")}}));
        // View-models built in the tests reach services through AppServices, so the container is
        // installed before any of them is created.
        AppServices::install(app.container.get());
        await(app.auth().restore());
        app.signIn("cashier@shop.test");
    }
    // Uninstalling keeps later tests from reaching this fixture's container after the harness is
    // destroyed.
    void TearDown() override { AppServices::install(nullptr); }
};

} // namespace

TEST_F(Parties, PickerSearchesCustomersAndChooses) {
    PartyPickerViewModel picker;
    // The picker starts loading when it is constructed; eventually waits for both parties to
    // arrive.
    ASSERT_TRUE(eventually([&] { return picker.parties().size() == 2; }));
    // The picker asks the server for customers only, on the first page of 50.
    EXPECT_EQ(app.server.requests("GET", "/v1/parties").back().query, "type=customer&page=1&perPage=50");
    // Search results are read straight after setSearch, so the filter applies at once; "BARAKA"
    // matches without regard to case.
    picker.setSearch("BARAKA");
    ASSERT_EQ(picker.parties().size(), 1);
    EXPECT_EQ(picker.parties()[0].toMap()["title"], "Baraka Otieno");
    picker.setSearch("0722");
    ASSERT_EQ(picker.parties().size(), 1);
    picker.setSearch("nobody");
    EXPECT_TRUE(picker.parties().isEmpty());

    QSignalSpy closed(&picker, &PartyPickerViewModel::closed);
    // choose takes a party id and closes with the matching Party as its result.
    picker.choose(1);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].value<Party>().name, "Amina Wanjiru");
}

TEST_F(Parties, NewCustomerFromThePickerReturnsStraightToTheCheckout) {
    ScreenHost screens;
    app.server.on("POST", "/v1/parties", Scripted::envelope(Json::parse(R"({"id":7,"name":"Chebet","phone":"0700"})")));
    // The host plays the screens: the picker page runs its "New", whose form page saves.
    screens.reply = [&](const ScreenHost::Shown& s) -> QVariant {
        // The picker's createNew opens the form through the navigator, which calls this reply
        // again with "PartyForm"; the form's result then becomes the picker's result.
        if (s.name == "PartyPickerScreen") {
            PartyPickerViewModel picker;
            QSignalSpy closed(&picker, &PartyPickerViewModel::closed);
            picker.createNew();
            // If closed never fires, an empty QVariant goes back and the checkout receives no
            // customer.
            eventually([&] { return closed.count() == 1; });
            return closed.isEmpty() ? QVariant() : closed[0][0];
        }
        if (s.name == "PartyForm") {
            EXPECT_TRUE(s.fullscreen);
            PartyFormViewModel form;
            // The opener type the picker passed is forwarded, which is why the title reads "New
            // customer".
            form.setProperty("openerType", s.properties["openerType"]);
            form.start();
            EXPECT_EQ(form.title(), "New customer");
            // The spaces around the name are trimmed before the body is sent, as the POST body
            // below shows.
            form.setProperty("name", " Chebet ");
            form.setProperty("phone", "0700");
            QSignalSpy closed(&form, &PartyFormViewModel::closed);
            form.save();
            eventually([&] { return closed.count() == 1; });
            return closed.isEmpty() ? QVariant() : closed[0][0];
        }
        return {};
    };
    CheckoutViewModel checkout;
    EXPECT_EQ(checkout.customerSubtitle(), "Tap to choose a customer");
    // pickCustomer opens the picker, and the party that comes back through the picker becomes the
    // sale's customer.
    checkout.pickCustomer();
    ASSERT_TRUE(eventually([&] { return checkout.customerName() == "Chebet"; }));
    EXPECT_EQ(checkout.customerSubtitle(), "0700");
    // The body takes its type from the picker's opener and sends every unset field as an empty
    // string.
    EXPECT_EQ(app.server.requests("POST", "/v1/parties").back().json().dump(),
              R"({"name":"Chebet","type":"customer","phone":"0700","email":"","city":"","address":"","notes":""})");
    EXPECT_TRUE(checkout.hasCustomer());
    checkout.clearCustomer();
    EXPECT_FALSE(checkout.hasCustomer());
    EXPECT_EQ(checkout.customerName(), "");
}

TEST_F(Parties, FormChecksTheNameAndEditsInPlace) {
    // A form with neither a party nor an opener, started as a new entry.
    PartyFormViewModel blank;
    blank.start();
    blank.setProperty("name", "   ");
    QSignalSpy toasts(&blank, &PartyFormViewModel::toast);
    blank.save();
    // A blank name stops the save with a toast, and busy never turns on.
    EXPECT_EQ(toasts.takeFirst()[0].toString(), "Enter a name.");
    EXPECT_FALSE(blank.busy());

    // An existing party without a type keeps the opener's; its fields start filled.
    Party party = Party::fromJson(Json::parse(R"({"id":2,"name":"Baraka Otieno","phone":"0733 000 111","notes":"Pays Fridays"})"));
    PartyFormViewModel edit;
    // The party and the opener are both set before start, which fills the fields from them.
    edit.setParty(QVariant::fromValue(party));
    edit.setProperty("openerType", "supplier");
    edit.start();
    EXPECT_EQ(edit.title(), "Edit Baraka Otieno");
    EXPECT_EQ(edit.property("type").toString(), "supplier");
    EXPECT_EQ(edit.property("notes").toString(), "Pays Fridays");

    PartyPickerViewModel watching; // a watched list must load again after the save
    ASSERT_TRUE(eventually([&] { return watching.parties().size() == 2; }));
    // The number of loads before the save, so that a fresh load afterwards can be detected.
    const size_t loads = app.server.requests("GET", "/v1/parties").size();
    app.server.on("PUT", "/v1/parties/2", Scripted::envelope(Json::parse(R"({"id":2,"name":"Baraka O."})")));
    QSignalSpy closed(&edit, &PartyFormViewModel::closed);
    edit.setProperty("name", "Baraka O.");
    edit.save();
    ASSERT_TRUE(eventually([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed[0][0].value<Party>().name, "Baraka O.");
    // The party had no type, so the PUT sends the opener's "supplier".
    EXPECT_EQ(app.server.requests("PUT", "/v1/parties/2").back().json()["type"], "supplier");
    // The save makes the watching picker fetch the list again.
    EXPECT_TRUE(eventually([&] { return app.server.requests("GET", "/v1/parties").size() > loads; }));
}

TEST_F(Parties, ClearingTheSaleAsksFirst) {
    ScreenHost screens;
    // Every confirm is answered "no", so the cart must survive the first askClear.
    screens.reply = [](const ScreenHost::Shown&) { return QVariant(false); };
    Product soap = Product::fromJson(Json::parse(R"({"id":1,"name":"Soap","salePrice":100,"isActive":true})"));
    app.container->cart().add(soap, 1);
    CheckoutViewModel checkout;
    QSignalSpy closed(&checkout, &CheckoutViewModel::close);
    checkout.askClear();
    // The confirm dialog is shown under its question text and carries the button label and a
    // destructive flag.
    ASSERT_EQ(screens.count("confirm"), 1u);
    EXPECT_EQ(screens.shown[0].name, "Clear this sale?");
    EXPECT_EQ(screens.shown[0].properties["action"], "Clear");
    EXPECT_TRUE(screens.shown[0].properties["destructive"].toBool());
    EXPECT_TRUE(eventually([&] { return true; }));
    EXPECT_FALSE(app.container->cart().cart().lines.isEmpty());
    // Answering "yes" empties the cart and closes the checkout.
    screens.reply = [](const ScreenHost::Shown&) { return QVariant(true); };
    checkout.askClear();
    ASSERT_TRUE(eventually([&] { return closed.count() == 1; }));
    EXPECT_TRUE(app.container->cart().cart().lines.isEmpty());
}
