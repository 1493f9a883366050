// tavrin is built with hidden visibility; its class interface (the heap, the
// containers, the colour tables, the peer functions) is exported by name so
// that other native libraries, gorvin among them, can link against it.
#pragma once

#define TAVRIN_EXPORT __attribute__((visibility("default")))
