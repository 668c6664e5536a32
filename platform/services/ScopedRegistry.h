#pragma once
// A process-wide set of pointers to what the running app was wired with (its services, its
// vendor SDKs), installed for a scope by the composition root or a test and restored to the
// previous set when the scope ends, so tests can nest their own wiring. Main thread only, so it
// needs no lock.
//
// `Set` is a struct of pointers with a `static constexpr const char* kRegistry` that names it in
// the message of a wiring mistake.
#include <cstdio>
#include <cstdlib>

namespace services {

template <class Set>
class ScopedRegistry {
  public:
    explicit ScopedRegistry(Set& set) : previous_(installed_) { installed_ = &set; }
    ~ScopedRegistry() { installed_ = previous_; }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

    // The installed set, or null when none is.
    static Set* Installed() { return installed_; }

    // The installed set's entry, or null when there is no set or the entry was not wired.
    template <class T>
    static T* Find(T* Set::*entry) {
        return installed_ != nullptr ? installed_->*entry : nullptr;
    }

    // The installed set's entry, which must be wired. A missing one is a mistake of the composition
    // root or a test, never a runtime condition, so it stops the program where the mistake shows,
    // naming `what`.
    template <class T>
    static T& Require(T* Set::*entry, const char* what) {
        T* found = Find(entry);
        if (found == nullptr) Unwired(what);
        return *found;
    }

  private:
    [[noreturn]] static void Unwired(const char* what) {
        std::fprintf(stderr, "%s: %s was used but is not wired\n", Set::kRegistry, what);
        std::fflush(stderr);
        std::abort();
    }

    static inline Set* installed_ = nullptr;
    Set* previous_;
};

}  // namespace services
