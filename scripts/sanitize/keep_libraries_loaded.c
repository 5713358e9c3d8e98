/* Linked into every program of the AddressSanitizer build (scripts/sanitize/Sanitize.cmake).
 *
 * LeakSanitizer looks for leaks when the program exits, and names the library of each frame
 * of an allocation's stack. A library closed before then (SDL closes the GL libraries with
 * the window, Mesa its driver with the display) leaves frames of no module: the leak report
 * says "<unknown module>" and no suppression can match it. This dlclose, exported by the
 * program, is found before the C library's, and keeps every library loaded to the end. */

int dlclose(void* handle);

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
