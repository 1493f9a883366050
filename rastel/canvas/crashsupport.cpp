// Placeholder until crash dumps are built: contexts work without them, and a
// hardware fault reaches the native frame's catch-all.
#include "rastel/canvas/crashsupport.h"

namespace rastel {

void installcrashhandler(JNIEnv*) {}
void uninstallcrashhandler() {}

}  // namespace rastel
