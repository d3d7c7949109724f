// Placeholders for the services on the kNotBuiltYet list (services.h). Each one does nothing but say, the
// first time it is used, that its feature is not built yet, so a session shows what it lacks. A scene
// builder provides them explicitly; a feature that lands replaces its placeholder and leaves the list.
#pragma once

namespace qr {

class GameServices;

// Provides a placeholder for every service on the kNotBuiltYet list that has none yet.
void ProvideNotBuiltYetServices(GameServices& services);

}  // namespace qr
