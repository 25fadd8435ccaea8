#pragma once

#include "core/storage/preferences.h"

#include <QTemporaryDir>
#include <memory>

namespace orv::test {

// A real preferences store in a fresh temporary folder, removed afterwards.
struct TempStore {
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs = Preferences::open(dir.filePath(QStringLiteral("preferences.sqlite")));

    Preferences& operator*() { return *prefs; }
    Preferences* operator->() { return prefs.get(); }
    // Closes and opens the file again, as a restart would.
    void reopen() {
        prefs.reset();
        prefs = Preferences::open(dir.filePath(QStringLiteral("preferences.sqlite")));
    }
};

} // namespace orv::test
