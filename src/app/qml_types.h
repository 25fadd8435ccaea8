#pragma once

namespace orv {
class KestroApp;
// Makes the view-models and the app root known to QML (module "Orvanta").
void registerQmlTypes(KestroApp* app);
// Loads the Outfit and Material Icons fonts from the resources and makes Outfit the default.
void loadFonts();
} // namespace orv
