#pragma once

namespace orv {

class Container;
class Navigator;

// How view-models created by QML find the app's services: the composition root (start-up, or a
// test) installs its container here before any screen is made.
class AppServices {
public:
    static Container& container();
    static bool ready();
    static void install(Container* container);
    // Pages, sheets and confirmations, for the whole run.
    static Navigator& navigator();
};

} // namespace orv
