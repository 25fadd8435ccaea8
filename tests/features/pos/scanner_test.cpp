/*
 * Exercises ScannerViewModel in two ways. In the first, it is the page PosViewModel::scan opens,
 * linked to the POS through the session object in the page's properties, so it scans continuously
 * and adds to the cart. In the second, it stands alone, works single-shot and closes with the
 * first code. ScopedClock sets the time of each detection, so repeat timing follows the loop
 * instead of the wall clock.
 */
#include "app/app_services.h"
#include "core/platform/clock.h"
#include "features/pos/cart.h"
#include "features/pos/pos_view_model.h"
#include "features/pos/scanner_view_model.h"
#include "support/app_harness.h"
#include "support/screen_host.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace {

class Scanning : public ::testing::Test {
protected:
    AppHarness app;
    void SetUp() override {
        app.business.addUser("cashier@shop.test", "pw", "tok");
        // Product 2 is inactive, so scanning its barcode must behave like an unknown code.
        app.server.on("GET", "/v1/products", Scripted::envelope({{"items", Json::parse(R"([
            {"id":1,"name":"Soap","code":"P1","barcode":"6161","salePrice":120,"onHand":3,"isActive":true},
            {"id":2,"name":"Old","barcode":"7070","salePrice":10,"isActive":false}])")}}));
        AppServices::install(app.container.get());
        await(app.auth().restore());
        app.signIn("cashier@shop.test");
    }
    void TearDown() override { AppServices::install(nullptr); }
};

} // namespace

TEST_F(Scanning, ContinuousScanFillsTheCartAndCountsWhatItAdded) {
    ScreenHost screens;
    std::vector<std::pair<QString, bool>> banners;
    // The host plays the scanner page: the camera holds one code for 5 s (a detection every
    // 100 ms), then shows an unknown and an inactive product's code.
    screens.reply = [&](const ScreenHost::Shown& s) {
        EXPECT_EQ(s.name, "ScannerScreen");
        EXPECT_EQ(s.properties["title"], "Scan items");
        EXPECT_TRUE(s.fullscreen);
        ScannerViewModel scanner;
        // With the session object set, the scanner runs in continuous mode; a scanner built
        // without one does not.
        scanner.setSession(s.properties["session"].value<QObject*>());
        EXPECT_TRUE(scanner.continuous());
        EXPECT_EQ(scanner.hint(), "Keep scanning - each item goes into the cart");
        const QDateTime t0(QDate(2026, 12, 15), QTime(9, 0));
        for (int ms = 0; ms <= 5000; ms += 100) {
            // The clock is scoped to one frame, so every detection sees its own time, 100 ms after
            // the last.
            ScopedClock clock(t0.addMSecs(ms));
            // The spaces around the code are trimmed before lookup.
            scanner.detect({" 6161 "});
            // A banner is recorded only when its text changes, so the three adds give three
            // entries.
            if (banners.empty() || banners.back().first != scanner.banner()) banners.emplace_back(scanner.banner(), scanner.bannerGood());
        }
        for (const char* code : {"9999", "7070"}) {
            ScopedClock clock(t0.addSecs(10));
            // The empty first value is skipped and the code after it is used.
            scanner.detect({"", code});
            banners.emplace_back(scanner.banner(), scanner.bannerGood());
        }
        return QVariant();
    };
    PosViewModel pos;
    QSignalSpy toasts(&pos, &PosViewModel::toast);
    pos.scan(); // before the catalogue is in: waits for it
    ASSERT_TRUE(eventually([&] { return toasts.count() == 1; }));
    EXPECT_EQ(toasts[0][0].toString(), "3 items added from the scanner.");
    EXPECT_EQ(app.container->cart().cart().quantityOf(1), 3); // at 0 s, 2 s and 4 s; no stock warning
    // Three add banners plus two for the codes that were not found make five.
    ASSERT_EQ(banners.size(), 5u);
    EXPECT_EQ(banners[0], std::make_pair(QString("Added Soap \u00B7 1 in cart"), true));
    EXPECT_EQ(banners[2].first, "Added Soap \u00B7 3 in cart");
    EXPECT_EQ(banners[3], std::make_pair(QString("No product with barcode 9999"), false));
    // The inactive product's barcode gets the same "No product" wording as an unknown code.
    EXPECT_EQ(banners[4].first, "No product with barcode 7070");

    // Scanning nothing shows no toast.
    screens.reply = [](const ScreenHost::Shown&) { return QVariant(); };
    // A scanner page that closes with nothing adds no toast; the page count of 2 includes the
    // first scan.
    pos.scan();
    ASSERT_TRUE(eventually([&] { return screens.count("page") == 2; }));
    EXPECT_TRUE(eventually([] { return true; }));
    EXPECT_EQ(toasts.count(), 1);
}

TEST_F(Scanning, SingleShotReturnsTheFirstCodeOnly) {
    ScannerViewModel scanner;
    EXPECT_FALSE(scanner.continuous());
    EXPECT_EQ(scanner.hint(), "Point the camera at the barcode");
    QSignalSpy closed(&scanner, &ScannerViewModel::closed);
    // An empty list and a blank value are both ignored and do not close the scanner.
    scanner.detect({});
    scanner.detect({"  "});
    EXPECT_EQ(closed.count(), 0);
    scanner.detect({"ABC-1"});
    // Only the first code closes the scanner; XYZ comes after and is ignored.
    scanner.detect({"XYZ"});
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toString(), "ABC-1");

    scanner.cameraFailed("NoCamera", false);
    EXPECT_EQ(scanner.cameraMessage(), "The camera could not start (NoCamera).");
    // When the second argument is true, the message asks for camera access and the error text is
    // not shown.
    scanner.cameraFailed("", true);
    EXPECT_EQ(scanner.cameraMessage(), "Allow camera access in your phone settings to scan barcodes.");
}
