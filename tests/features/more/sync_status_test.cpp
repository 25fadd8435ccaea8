/*
 * Checks the wording of the sync status texts and the new-password rules. ScopedClock fixes the
 * time the code under test reads as "now", so relative ages such as "2 h ago" come out exact.
 * syncedText turns a last-sync time into an age, syncTitle and syncSubtitle describe a whole
 * SyncState from its queue and offline flag, and queuedSubtitle describes one QueuedChange.
 */
#include "core/platform/clock.h"
#include "features/more/sync_status.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(SyncStatus, SyncedTextBoundaries) {
    const QDateTime now(QDate(2025, 3, 5), QTime(14, 0));
    ScopedClock clock(now);
    // Each pair is a number of seconds before now and the text it must give. The unit steps up at
    // 60 s, 3600 s and 86400 s and always rounds down: 23 h 59 min reads "23 h ago" and 77 h reads
    // "3 d ago".
    const std::pair<qint64, const char*> cases[] = {
        {0, "Synced just now"},          {59, "Synced just now"},         {60, "Synced 1 min ago"},
        {59 * 60, "Synced 59 min ago"},  {60 * 60, "Synced 1 h ago"},     {(23 * 60 + 59) * 60, "Synced 23 h ago"},
        {24 * 3600, "Synced 1 d ago"},   {(24 * 3 + 5) * 3600, "Synced 3 d ago"},
    };
    // Streaming the seconds into the failure message names the case that broke.
    for (const auto& [secondsAgo, text] : cases) EXPECT_EQ(syncedText(now.addSecs(-secondsAgo)), text) << secondsAgo;
    EXPECT_EQ(syncedText(std::nullopt), "Not synced yet");
}

TEST(SyncStatus, TitlesAndSubtitles) {
    ScopedClock clock(QDateTime(QDate(2025, 3, 5), QTime(14, 0)));
    auto change = [](std::optional<QString> error) {
        QueuedChange c;
        c.key = OfflineStore::newKey();
        c.method = "POST";
        c.path = "/v1/sales/pos";
        c.queuedAt = QDateTime(QDate(2025, 3, 5), QTime(13, 55));
        c.error = error;
        return c;
    };
    SyncState s;
    EXPECT_EQ(syncTitle(s), "Everything is sent");
    // One errored change outweighs the three clean ones, so the title counts only the errored
    // change.
    s.queue = {change(QString("Out of stock.")), change({}), change({}), change({})};
    EXPECT_EQ(syncTitle(s), "1 change need your attention");
    // With the errored change gone, the three clean ones are counted as waiting.
    s.queue.removeFirst();
    EXPECT_EQ(syncTitle(s), "3 changes waiting to be sent");
    s.queue.resize(1);
    EXPECT_EQ(syncTitle(s), "1 change waiting to be sent");

    s.offline = true;
    s.lastSync = QDateTime(QDate(2025, 3, 5), QTime(12, 0));
    // The offline text is joined to the synced text by a middle dot; 14:00 minus 12:00 gives "2 h
    // ago".
    EXPECT_EQ(syncSubtitle(s), "Offline - showing what is saved on this phone \u00B7 Synced 2 h ago");
    s.offline = false;
    EXPECT_EQ(syncSubtitle(s), "Synced 2 h ago");
    // The change was queued at 13:55 and the clock reads 14:00, so it is 5 minutes old; an error
    // text replaces the age.
    EXPECT_EQ(queuedSubtitle(change({})), "Saved 5 min ago");
    EXPECT_EQ(queuedSubtitle(change(QString("No."))), "No.");
}

TEST(SyncStatus, PasswordSheetChecks) {
    EXPECT_EQ(checkNewPassword("1234567", "1234567"), QString("Use at least 8 characters."));
    EXPECT_EQ(checkNewPassword("12345678", "12345679"), QString("The new passwords do not match."));
    // Length is counted as typed, so the two spaces make this exactly 8 characters.
    EXPECT_EQ(checkNewPassword(" 234567 ", " 234567 "), std::nullopt); // counted as typed, spaces included
}
