#!/usr/bin/env bash
# Starts a JVM the way the tests and the demo need it: the JNI checker on,
# libjsig preloaded (the JVM's signal chaining, since rastel installs signal
# handlers) after JVM_PRELOAD when that is set, the project's classes and
# JUnit on the class path, and the four libraries named by absolute path in
# system properties.
set -euo pipefail
build=${PROJECT_BUILD_DIR:?}
java_home=${JAVA_HOME_DIR:-$(dirname "$(dirname "$(readlink -f "$(command -v java)")")")}
# JVM_PRELOAD (the sanitizer build's runtime) must come first in the process.
export LD_PRELOAD="${JVM_PRELOAD:+$JVM_PRELOAD:}$java_home/lib/libjsig.so${LD_PRELOAD:+:$LD_PRELOAD}"
exec "$java_home/bin/java" -Xcheck:jni -Djava.awt.headless="${HEADLESS:-false}" \
  -Drastel.lib="$build/rastel/librastel.so" \
  -Dtavrin.lib="$build/tavrin/libtavrin.so" \
  -Dquildx.lib="$build/quildx/libquildx.so" \
  -Dgorvin.lib="$build/gorvin/libgorvin.so" \
  -Dproject.build="$build" \
  -cp "$build/java/classes:/usr/share/java/junit-platform-console-standalone.jar" "$@"
