#pragma once

#include <QString>

namespace orv {

class Container;

// Screens that need a few steps to reach (a filled cart at the checkout, the receipt, the
// scanner), played once someone is signed in, for screenshots and demos.
// Scenes: checkout, checkout-credit, receipt, scanner.
void playDemoScene(Container& container, const QString& scene);

} // namespace orv
