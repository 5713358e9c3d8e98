/*
 * Turns a key code into a short fixed name by using the enum value as an index into a table.
 */
#include "platform/core/KeyCode.h"

namespace pf {

const char* keyCodeName(KeyCode code) {
    // The order must match the enum: A is value 12 and DIGIT_0 is 38, so a key inserted in the
    // enum needs its name at the same place here.
    static const char* const names[] = {
        "NONE",       "BACK",        "MENU",     "ESCAPE",     "ENTER",   "SPACE",     "BACKSPACE", "TAB",
        "LEFT_ARROW", "RIGHT_ARROW", "UP_ARROW", "DOWN_ARROW", "A",       "B",         "C",         "D",
        "E",          "F",           "G",        "H",          "I",       "J",         "K",         "L",
        "M",          "N",           "O",        "P",          "Q",       "R",         "S",         "T",
        "U",          "V",           "W",        "X",          "Y",       "Z",         "0",         "1",
        "2",          "3",           "4",        "5",          "6",       "7",         "8",         "9",
        "F1",         "F2",          "F3",       "F4",         "F5",      "F6",        "F7",        "F8",
        "F9",         "F10",         "F11",      "F12",        "PAGE_UP", "PAGE_DOWN", "HOME",      "END",
        "SHIFT",      "CTRL"};
    // As unsigned, a negative value becomes a huge index, so this one test catches both ends and
    // gives "?".
    auto i = static_cast<unsigned>(code);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace pf
