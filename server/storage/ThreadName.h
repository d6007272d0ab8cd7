#pragma once
// Names for the server's own threads, as `top -H`, `perf` and debuggers show them.

#include <pthread.h>

namespace nestora::server {

/// Names the calling thread (at most 15 characters are kept). Failing to is harmless.
inline void nameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}

}  // namespace nestora::server
