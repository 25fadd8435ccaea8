// Helper of the durability test: queues changes as fast as it can and prints each key once its
// enqueue has returned. The test kills it at random moments.
#include "core/storage/preferences.h"
#include "data/sync/offline_store.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    auto prefs = orv::Preferences::open(QString::fromLocal8Bit(argv[1]));
    orv::OfflineStore store(*prefs, QStringLiteral("counter@shop.test"));
    for (int i = 0;; ++i) {
        orv::QueuedChange change;
        change.key = orv::OfflineStore::newKey();
        change.method = QStringLiteral("POST");
        change.path = QStringLiteral("/v1/sales/pos");
        change.body = orv::Json{{"partyId", nullptr}, {"lines", {{{"productId", i}, {"qty", 1}}}}};
        change.queuedAt = QDateTime::currentDateTime();
        store.enqueue(change);
        std::printf("%s\n", change.key.toLatin1().constData());
        std::fflush(stdout);
    }
}
