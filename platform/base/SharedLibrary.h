#pragma once
// SharedLibrary: a library of the system opened at run time, for a table of its functions
// that the program fills itself instead of linking the library (so that it and what it
// brings load only when first needed, and not before main).
//
// open() loads it with its symbols kept local to these look-ups; it is never closed (the
// process keeps it, and whatever threads or callbacks it left), so the small value open()
// gives may be dropped once the table is filled. Each failure is logged once under `topic`
// ("Audio", "HTTP", ...), with the library's file name.

namespace pf {

class SharedLibrary {
public:
    // isOpen() false (logged) when the library cannot be loaded.
    static SharedLibrary open(const char* file, const char* topic);
    bool isOpen() const { return handle_ != nullptr; }

    // Sets `function` to the symbol `name`; false (logged) when the library has none.
    template <typename Function>
    bool find(const char* name, Function*& function) const {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    SharedLibrary(void* handle, const char* file, const char* topic)
        : handle_(handle), file_(file), topic_(topic) {}
    void* symbol(const char* name) const;

    void* handle_;
    const char* file_;
    const char* topic_;
};

}  // namespace pf
