/*
 * Keeps one process-wide Container pointer, set by install and read by container(), which throws
 * until it is set, and one Navigator made on first use.
 */
#include "app/app_services.h"

#include "features/common/navigator.h"

#include <stdexcept>

namespace orv {
namespace {
Container* g_container = nullptr;
}

Container& AppServices::container() {
    if (!g_container) throw std::logic_error("the app's container must be installed before screens are made");
    return *g_container;
}

bool AppServices::ready() { return g_container != nullptr; }

void AppServices::install(Container* container) { g_container = container; }

Navigator& AppServices::navigator() {
    static Navigator navigator;
    return navigator;
}

} // namespace orv
