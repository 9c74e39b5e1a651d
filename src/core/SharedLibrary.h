#pragma once

#include <string>

// A shared library loaded the first time a command needs it, not when the
// program starts. yaz (MARC-8) and raptor (RDF/XML) bring TLS and HTTP
// libraries along whose start-up alone would cost every run of kzvtool and
// of the editor about 9 MB, for conversions most runs never make.
class SharedLibrary
{
public:
    // Loads the library by its soname, once; Error() says why when it fails.
    // It stays loaded until the process ends: what it and the libraries it
    // brought set up (exit handlers, caches) belongs to the process then.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Loaded() const { return handle != nullptr; }
    const std::string& Error() const { return error; }

    // A function of the library as the type of its declaration (F is
    // decltype(function)); null, with Error() set, when it has none of that
    // name.
    template <typename F>
    F* Function(const char* name)
    {
        return reinterpret_cast<F*>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    void* handle = nullptr;
    std::string error;
};

// A member that holds a library's function, for a struct that also holds
// the SharedLibrary named Library:
//     struct Raptor { SharedLibrary Library{"libraptor2.so.0"}; KZV_LIBRARY_FUNCTION(raptor_new_parser) };
#define KZV_LIBRARY_FUNCTION(name) decltype(&::name) name = Library.Function<decltype(::name)>(#name);
