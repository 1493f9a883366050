// The folder minidumps are written to.
#pragma once
#include <jni.h>

#include <string>

namespace rastel {

// The Java system property "java.io.tmpdir", read at the first call of the
// process; "/tmp" when it cannot be read or is empty. Later calls return the
// same folder. A Java error left by a failed lookup stays pending.
const std::string& getdumpfolder(JNIEnv* env);

}  // namespace rastel
